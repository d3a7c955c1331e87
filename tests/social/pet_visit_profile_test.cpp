// The friend's pet card inside the profile page: which profiles load it, a rebuild of the page
// that keeps the card with its pet and the entry being typed, a new language that makes it anew,
// and screenshots of a friend's profile with the pet and its guest book
// (build/screens/pet_visit_profile_<lang>.png) for a look by eye.
#include "social_fixture.h"

#include "pet_screens/pet_screens_pages.h"
#include "pet_screens/pet_visit_card_state.h"
#include "shell/app_theme.h"
#include "social/social_pages.h"
#include "social/user_profile_state.h"
#include "support/qv_test.h"
#include "ui/kit/cards.h"
#include "ui/kit/framed_avatar.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace socialtest;

namespace {

// The entries mix right-to-left and left-to-right text with emoji, and the last one has tags in
// both name and text, so the picture shows how such characters are drawn. A test below counts on
// there being three.
const QJsonArray kVisitGuestbook {
    QJsonObject { { "author_name", "سارا احمدی" }, { "text", "چه پاندای بامزه‌ای! سلام به Mochi 🐼" } },
    QJsonObject { { "author_name", "Lena" }, { "text", "So süß! Viele Grüße aus Berlin." } },
    QJsonObject { { "author_name", "<b>Ali</b>" }, { "text", "<i>Hi Mochi!</i> See you at the park :)" } },
};

QJsonObject friendPetAnswer(const QJsonArray &guestbook = kVisitGuestbook)
{
    const QJsonObject pet { { "name", "Mochi" }, { "stage", 3 }, { "mood", "happy" }, { "mood_pct", 72.6 },
                            { "look", QJsonObject { { "species", "panda" }, { "hat", "party" } } } };
    return QJsonObject { { "pet", pet }, { "owner", QJsonObject { { "name", "Jonas Becker" } } }, { "guestbook", guestbook } };
}

// The base record has no relation, so the caller's extra decides how the viewer stands to this
// user. Keys in extra replace those of the same name.
QJsonObject friendProfileWith(const QJsonObject &extra)
{
    QJsonObject user { { "name", "Jonas Becker" }, { "level", "B1" }, { "level_lang", "de" }, { "overall_rating", 5 },
                       { "online", true }, { "points", 2310 }, { "wins", 41 }, { "losses", 17 }, { "draws", 6 } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    return QJsonObject { { "user", user }, { "matches_together", QJsonArray {} } };
}

// Signs in as user 42 at once, which makes 42 the viewer's own profile and 9 someone else's. Pages
// are popped and their deletions carried out in the destructor's body, while the server and window
// of the base still exist.
struct VisitProfileFixture : SocialFixture {
    explicit VisitProfileFixture(const QString &lang = QStringLiteral("en")) : SocialFixture(lang) { signIn(42); }
    ~VisitProfileFixture()
    {
        while (stack->count() > 1)
            stack->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns null only when neither data nor an error came within five seconds, so callers check
    // the result first. The answer for the pet is not waited for; a test sets it beforehand and
    // polls for the card itself.
    UserProfilePage *openProfile(int id, const QJsonObject &answer)
    {
        server.on("friend_profile", Reply::ok(answer));
        page = new UserProfilePage(id);
        stack->push(page);
        if (!QTest::qWaitFor([this] { return page->state()->data || page->state()->loadError; }, 5000))
            return nullptr;
        page->rebuildNow();
        return page;
    }
    // Searched anew on each call, because the page can replace its card. It is null before a page
    // is open and when the profile has no card.
    PetVisitCard *card() const { return page ? page->findChild<PetVisitCard *>() : nullptr; }
    UserProfilePage *page = nullptr;
};

} // namespace

class PetVisitProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardByRelation_data();
    void cardByRelation();
    void rebuildKeepsTheCard();
    void newLanguageMakesTheCardAnew();
};

// Blocking counts in one direction: the card goes when the viewer blocked the friend, but stays
// when the friend blocked the viewer. The last row gives the relation "friend" on the viewer's own
// id 42, so the id alone has to keep the card away.
void PetVisitProfileTest::cardByRelation_data()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<QJsonObject>("user");
    QTest::addColumn<bool>("card");
    QTest::newRow("friend") << 9 << QJsonObject { { "relation", "friend" } } << true;
    QTest::newRow("friend blocked by me") << 9 << QJsonObject { { "relation", "friend" }, { "is_blocked_by_me", true } } << false;
    QTest::newRow("friend who blocked me") << 9 << QJsonObject { { "relation", "friend" }, { "is_blocked_me", true } } << true;
    QTest::newRow("stranger") << 9 << QJsonObject { { "relation", "none" } } << false;
    QTest::newRow("own profile") << 42 << QJsonObject { { "relation", "friend" } } << false;
}

void PetVisitProfileTest::cardByRelation()
{
    QFETCH(int, pageId);
    QFETCH(QJsonObject, user);
    QFETCH(bool, card);
    VisitProfileFixture f;
    f.server.on("pet_visit", Reply::ok(friendPetAnswer()));
    QVERIFY(f.openProfile(pageId, friendProfileWith(user)));
    if (!card) {
        QVERIFY(!f.card());
        // Without a card there must be no request either; a card that was loaded and merely hidden
        // would be counted here.
        QCOMPARE(f.server.count("pet_visit"), 0);
        return;
    }
    QVERIFY(f.card());
    // The card exists before its answer is in and becomes visible later, hence a plain check for
    // the object and a polling one for visibility.
    QTRY_VERIFY(f.card()->isVisible());
    QCOMPARE(f.server.count("pet_visit"), 1);
    QCOMPARE(f.server.last("pet_visit").queryValue("user"), QString::number(pageId));
    QCOMPARE(f.card()->findChildren<AppCard *>("petGuestbookEntry").size(), 3);
}

void PetVisitProfileTest::rebuildKeepsTheCard()
{
    VisitProfileFixture f;
    f.server.on("pet_visit", Reply::ok(friendPetAnswer()));
    QVERIFY(f.openProfile(9, friendProfileWith({ { "relation", "friend" } })));
    QTRY_VERIFY(f.card() && f.card()->isVisible());
    // Becomes null if the card is deleted, so the checks below can tell a surviving card from a
    // new one that looks the same.
    QPointer<PetVisitCard> first = f.card();
    QTest::keyClicks(first->field(), "Hallo Mochi");
    // A reload of the profile (as after an action) builds the page again.
    f.page->rebuildNow();
    // Carries out pending deletions now. Without this, a card already given to deleteLater() would
    // still seem alive and the test would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first);
    QCOMPARE(f.card(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->field()->text(), QString("Hallo Mochi"));
    // The typed text has to survive in the field and in the state behind it, and the count of 1
    // below shows that the card was not loaded a second time.
    QCOMPARE(first->state()->input(), QString("Hallo Mochi"));
    QCOMPARE(f.page->findChildren<PetVisitCard *>().size(), 1);
    QCOMPARE(f.server.count("pet_visit"), 1);
}

void PetVisitProfileTest::newLanguageMakesTheCardAnew()
{
    VisitProfileFixture f;
    f.server.on("pet_visit", Reply::ok(friendPetAnswer()));
    QVERIFY(f.openProfile(9, friendProfileWith({ { "relation", "friend" } })));
    QTRY_VERIFY(f.card() && f.card()->isVisible());
    setUiLanguageCode("de");
    // A second request is the sign that a new card was made, since a rebuild in the same language
    // sends none. The card is then looked up again, with a null check for the moment between the
    // old one and the new.
    QTRY_COMPARE(f.server.count("pet_visit"), 2);
    QTRY_VERIFY(f.card() && f.card()->isVisible());
    const QString title = f.card()->findChild<ClampedText *>("petVisitTitle")->text();
    QVERIFY2(title.startsWith("Das Haustier von") && title.contains("Jonas Becker"), qPrintable(title));
    // Exactly one card is left, so the one in the old language is gone.
    QCOMPARE(f.page->findChildren<PetVisitCard *>().size(), 1);
}

class PetVisitGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Three light rows and two dark ones. German has no dark picture.
void PetVisitGalleryTest::screens_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : { "fa", "en", "de" })
        QTest::addRow("%s", lang) << QString(lang) << false;
    QTest::addRow("fa dark") << "fa" << true;
    QTest::addRow("en dark") << "en" << true;
}

void PetVisitGalleryTest::screens()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    VisitProfileFixture f(lang);
    QVERIFY(f.started);
    // The fixture's fresh app state chose its own theme: the window takes the one shown here.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    const QPalette appPaletteBefore = QGuiApplication::palette();
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    // This palette belongs to the whole application and not to the fixture, so the one saved above
    // is put back at the end.
    QGuiApplication::setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    installFramedAvatar();
    f.server.on("pet_visit", Reply::ok(friendPetAnswer()));
    QVERIFY(f.openProfile(9, friendProfileWith({ { "relation", "friend" }, { "title", "Deutsch-Fan" } })));
    // The card takes its place in the page only once it is visible, so the window is sized and
    // scrolled after this wait.
    QTRY_VERIFY(f.card() && f.card()->isVisible());
    const QSize size(820, 1000);
    f.window.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    f.window.resize(size);
    // The layout has to settle at the new size before the page is scrolled: positions from the old
    // size would bring the wrong part into view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The profile scrolled down to the pet card.
    auto *scroll = f.page->findChild<QScrollArea *>();
    QVERIFY(scroll);
    // Scrolls just far enough to show the card, with a margin of 20 pixels above and below and
    // none at the sides.
    scroll->ensureWidgetVisible(f.card(), 0, 20);
    QCoreApplication::processEvents();
    const QString path = qvtest::saveScreenshot(&f.window, QString("pet_visit_profile%1").arg(dark ? "_dark" : ""), lang, size);
    QVERIFY(QFileInfo(path).size() > 0);
    QGuiApplication::setPalette(appPaletteBefore);
    setThemeBrightness(ThemeBrightness::light);
}

// Both types are registered from this file, and the single .moc include below covers the two of
// them.
QV_TEST(PetVisitProfileTest)
QV_TEST(PetVisitGalleryTest)
#include "pet_visit_profile_test.moc"
