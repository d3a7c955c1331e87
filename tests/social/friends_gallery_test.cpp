// Screenshots of the friends page (search results, requests and friends) and of a profile seen
// as a friend, as a stranger and as oneself, written to build/screens/friends_<screen>_<lang>.png
// for a look by eye.
#include "social_fixture.h"

#include "social/friends_page_state.h"
#include "social/social_pages.h"
#include "social/user_profile_state.h"
#include "shell/app_theme.h"
#include "support/qv_test.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/elements.h"
#include "ui/theme/palette.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

using namespace socialtest;

class FriendsGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screens_data();
    void screens();
};

// Four screens in three languages give twelve light rows, and two dark Persian rows make fourteen.
// The row name is built from the same two strings, so "profile_self de" can be picked on the
// command line.
void FriendsGalleryTest::screens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *screen : {"friends", "profile_friend", "profile_stranger", "profile_self"})
        for (const char *lang : {"fa", "en", "de"})
            QTest::addRow("%s %s", screen, lang) << QString(screen) << QString(lang) << false;
    QTest::addRow("friends fa dark") << "friends" << "fa" << true;
    QTest::addRow("profile_friend fa dark") << "profile_friend" << "fa" << true;
}

void FriendsGalleryTest::screens()
{
    QFETCH(QString, screen);
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    SocialFixture f(lang);
    QVERIFY(f.started);
    f.signIn(42);
    // The fixture's fresh app state chose its own theme: the window takes the one shown here.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // The application palette outlives this row, so it is kept here and put back at the end; the
    // window's own palette and style sheet go away with the fixture.
    const QPalette appPaletteBefore = QGuiApplication::palette();
    const AppTheme theme = buildAppTheme();
    f.window.setPalette(theme.palette);
    QGuiApplication::setPalette(theme.palette);
    f.window.setStyleSheet(theme.styleSheet);
    installFramedAvatar();
    // With an hour between refreshes no periodic reload can fall into the middle of a screenshot.
    // The interval is a static setting, so it is set before the page exists and goes back to 30
    // seconds at the end.
    FriendsPageState::setRefreshInterval(std::chrono::hours(1));
    ApiClient::instance().setSiteBaseUrl("https://quorivelta.example");
    // Each friend differs in the fields that change a row: a running match with a rating, offline
    // with points and a learning language, online and in a match, and a teacher.
    const QJsonArray friends {
        QJsonObject {{"id", 9}, {"name", "Jonas Becker"}, {"status", "online"}, {"level", "B1"}, {"level_lang", "de"},
                     {"overall_rating", 4.8}, {"active_match_id", 31}},
        QJsonObject {{"id", 10}, {"name", "سارا احمدی"}, {"status", "offline"}, {"level", "A2"}, {"level_lang", "de"}, {"points", 1240},
                     {"learn_lang", "de"}},
        QJsonObject {{"id", 11}, {"name", "Li Na"}, {"status", "online"}, {"level", "B1"}, {"level_lang", "zh"}, {"in_match", true}},
        QJsonObject {{"id", 12}, {"name", "Frau Keller"}, {"status", "offline"}, {"level", "C1"}, {"level_lang", "de"}, {"is_teacher", 1},
                     {"points", 80}}};
    const QJsonArray requests {
        QJsonObject {{"id", 4}, {"from_user_id", 30}, {"from_name", "Mina"}, {"from_level", "A1"}, {"from_level_lang", "de"}},
        QJsonObject {{"id", 5}, {"from_user_id", 31}, {"from_name", "Ali Rezaei"}, {"from_level", "A2"}, {"from_level_lang", "en"}}};
    f.server.on("friends", Reply::ok(QJsonObject {{"friends", friends}, {"requests", requests}}));
    // The answer is the same for whatever is searched, one user for each relation: none, pending
    // and friend. Id 9 is also in the friends list above.
    f.server.on("search_users", Reply::ok(QJsonArray {
        QJsonObject {{"id", 50}, {"name", "Marta"}, {"level", "A2"}, {"level_lang", "de"}, {"relation", "none"}},
        QJsonObject {{"id", 51}, {"name", "Martin"}, {"level", "B2"}, {"level_lang", "de"}, {"relation", "pending"}, {"overall_rating", 4}},
        QJsonObject {{"id", 9}, {"name", "Jonas Becker"}, {"level", "B1"}, {"level_lang", "de"}, {"relation", "friend"}}}));
    const QJsonArray shared {
        QJsonObject {{"id", 5}, {"outcome", "win"}, {"created_at", "2024-03-05 07:09:00"}, {"your_score", 9}, {"their_score", 4}},
        QJsonObject {{"id", 6}, {"outcome", "loss"}, {"created_at", "2024-02-11 21:40:00"}, {"your_score", 3}, {"their_score", 7}},
        QJsonObject {{"id", 7}, {"outcome", "draw"}, {"created_at", "2024-01-02 10:00:00"}, {"your_score", 5}, {"their_score", 5}}};
    QJsonObject user {{"name", "Jonas Becker"}, {"level", "B1"}, {"level_lang", "de"}, {"overall_rating", 5}, {"online", true},
                      {"points", 2310}, {"wins", 41}, {"losses", 17}, {"draws", 6}, {"title", "Deutsch-Fan"}};
    // 9 is the friend's id and 42 the id signed in above, so only the self screen opens the page
    // on the viewer's own id. The branches below add the matching relation, which the shared user
    // record leaves out on purpose of the screen.
    int pageId = 9;
    if (screen == "profile_friend") {
        user.insert("relation", "friend");
    } else if (screen == "profile_stranger") {
        user.insert("relation", "none");
        user.insert("is_blocked_me", true);
    } else {
        user.insert("relation", "self");
        pageId = 42;
    }
    f.server.on("friend_profile", Reply::ok(QJsonObject {{"user", user}, {"matches_together", screen == "profile_stranger" ? QJsonArray {} : shared}}));
    QSize size(820, 1400);
    if (screen == "friends") {
        auto *page = new FriendsPage;
        f.stack->push(page);
        // The list has to be in before the search starts. Both rebuildNow() calls draw the new
        // state at once instead of waiting for the page to do it, first for the list and then for
        // the results of "Mar".
        QTRY_VERIFY(page->state()->data.has_value());
        page->rebuildNow();
        page->searchField()->edit()->setText("Mar");
        QTRY_VERIFY(page->state()->results.has_value());
        page->rebuildNow();
        size = QSize(820, 1500);
    } else {
        auto *page = new UserProfilePage(pageId);
        f.stack->push(page);
        QTRY_VERIFY(page->state()->data.has_value());
        page->rebuildNow();
    }
    f.window.setLayoutDirection(lang == "fa" ? Qt::RightToLeft : Qt::LeftToRight);
    f.window.resize(size);
    // Rebuilding can leave old widgets waiting in deleteLater(), and a plain processEvents() does
    // not run those deletions when called from here. They are sent first, then the layout
    // requests, so the picture shows neither leftovers nor stale geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // For the friend's profile in dark mode the name becomes "friends_profile_friend_dark"; the
    // language is handed over separately.
    const QString path = qvtest::saveScreenshot(&f.window, QString("friends_%1%2").arg(screen, dark ? "_dark" : ""), lang, size);
    // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty picture.
    QVERIFY(QFileInfo(path).size() > 0);
    while (f.stack->count() > 1)
        f.stack->pop();
    FriendsPageState::setRefreshInterval(std::chrono::milliseconds(30000));
    QGuiApplication::setPalette(appPaletteBefore);
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(FriendsGalleryTest)
#include "friends_gallery_test.moc"
