// The personal idioms panel against the fake server: the list and a failed load, the review
// button's count, adding (blank fields refused, the fields after an add), deleting, and the cards
// handed to the review.
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "vocab/personal_idioms_panel.h"
#include "words_fixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace wordstest;

namespace {

// Builds one idiom as the server would send it, with a fixed Persian meaning. The id and the word
// are QJsonValue, so a test can also send a number as the word, as deleteAfterConfirmation does
// with 42.
QJsonObject idiomItem(const QJsonValue &id, const QJsonValue &word, const QJsonObject &more = {})
{
    QJsonObject o { { "id", id }, { "word_de", word }, { "translation_fa", "معنی" } };
    // These entries go in last, and insert replaces a key that is already there, so more can
    // override a default as well as add fields such as level or strength.
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Reads the idioms from the labels in the panel rather than from its state, so a comparison also
// shows that the widgets have followed the data. With no such label the result is an empty list.
QStringList idiomsShown(const PersonalIdiomsPanel *panel)
{
    QStringList out;
    for (const QLabel *l : panel->findChildren<QLabel *>(QStringLiteral("idiomWordShown")))
        out << l->text();
    return out;
}

} // namespace

// Each test has its own WordsFixture and scripts the list replies before the panel opens, because
// the panel loads by itself. Answers arrive through the event loop, so results are awaited with
// the QTRY macros before plain checks read what depends on them.
class PersonalIdiomsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listAndCounts_data();
    void listAndCounts();
    void failedLoadShowsAnEmptyList();
    void addRefusesBlankFields();
    void addClearsTheFieldsAndReloads();
    void deleteAfterConfirmation();
    void reviewCards();
};

void PersonalIdiomsTest::listAndCounts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("review");
    QTest::addColumn<QString>("heading");
    // The review text is left empty because there is no button at a count of 0, and the test then
    // skips that comparison.
    QTest::newRow("none") << "en" << 0 << QString() << "My idioms (0)";
    // The count must appear in Persian digits in both texts: 12 written as "12" would fail this
    // row.
    QTest::newRow("12 in Persian") << "fa" << 12 << QStringLiteral("مرور اصطلاحات من (۱۲)")
                                   << QStringLiteral("اصطلاحات من (۱۲)");
    QTest::newRow("12 in German") << "de" << 12 << "Meine Redewendungen üben (12)"
                                  << "Meine Redewendungen (12)";
}

void PersonalIdiomsTest::listAndCounts()
{
    QFETCH(QString, lang);
    QFETCH(int, count);
    QFETCH(QString, review);
    QFETCH(QString, heading);
    WordsFixture f;
    f.signIn();
    // The language is set before the panel is built, so its texts are made in that language from
    // the start.
    setUiLanguageCode(lang);
    QJsonArray items;
    // A count of 12 gives "Redewendung 1" to "Redewendung 12"; with 0 the loop does not run and
    // the server sends an empty array.
    for (int i = 1; i <= count; ++i)
        items.append(idiomItem(i, QStringLiteral("Redewendung %1").arg(i)));
    f.server.on(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", items } }));
    PersonalIdiomsPanel panel({});
    panel.resize(600, 800);
    panel.show();
    // idioms() tests false until the load has ended. The heading is awaited separately, as the
    // widgets may appear later than the data.
    QTRY_VERIFY(panel.state()->idioms());
    QTRY_VERIFY(panel.findChild<QLabel *>(QStringLiteral("idiomsHeading")));
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("idiomsHeading"))->text(), heading);
    // Comparing two booleans checks both directions: a missing button at 12 fails, and so does a
    // button at 0.
    QCOMPARE(panel.reviewButton() != nullptr, count > 0);
    if (panel.reviewButton())
        QCOMPARE(panel.reviewButton()->shownText(), review);
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("idiomsEmpty")) != nullptr, count == 0);
    QCOMPARE(idiomsShown(&panel).size(), count);
}

// A failed load must end as a loaded, empty list and not stay in the loading state, with the
// server's message as a toast.
void PersonalIdiomsTest::failedLoadShowsAnEmptyList()
{
    WordsFixture f;
    f.signIn();
    f.server.on(QStringLiteral("idiom_custom_list"), Reply::fail(QStringLiteral("Kaputt"), 500));
    auto *panel = new PersonalIdiomsPanel({});
    f.open(panel);
    QTRY_VERIFY(panel->state()->idioms());
    QVERIFY(panel->state()->idioms()->isEmpty());
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Kaputt")));
    QTRY_VERIFY(panel->findChild<QLabel *>(QStringLiteral("idiomsEmpty")));
    QVERIFY(!panel->reviewButton());
}

void PersonalIdiomsTest::addRefusesBlankFields()
{
    WordsFixture f;
    f.signIn();
    f.server.on(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray {} } }));
    auto *panel = new PersonalIdiomsPanel({});
    f.open(panel);
    QTRY_VERIFY(panel->state()->idioms());
    QTRY_VERIFY(panel->field(QStringLiteral("idiomWord")));
    panel->field(QStringLiteral("idiomWord"))->setText(QStringLiteral("Tomaten auf den Augen"));
    // The word is valid and the meaning is two spaces, so the add is refused only if the meaning
    // is judged without its blanks.
    panel->field(QStringLiteral("idiomMeaning"))->setText(QStringLiteral("  "));
    qvtest::tap(panel->addButton());
    // The toast shows that the tap has been handled, so the count of 0 below is not simply read
    // too early.
    QTRY_VERIFY(f.toasts().contains(QStringLiteral("Enter the idiom and its meaning.")));
    QCOMPARE(f.server.count(QStringLiteral("idiom_custom_add")), 0);
}

void PersonalIdiomsTest::addClearsTheFieldsAndReloads()
{
    WordsFixture f;
    f.signIn();
    // The first reply serves the opening of the panel and the second the reload after the add. The
    // idiom expected on screen comes from that second reply, not from the typed text.
    f.server.enqueue(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray {} } }));
    f.server.enqueue(QStringLiteral("idiom_custom_list"),
        Reply::ok(QJsonObject { { "items", QJsonArray { idiomItem(5, QStringLiteral("Tomaten auf den Augen")) } } }));
    auto *panel = new PersonalIdiomsPanel({});
    f.open(panel);
    QTRY_VERIFY(panel->state()->idioms());
    QTRY_VERIFY(panel->field(QStringLiteral("idiomWord")));
    panel->field(QStringLiteral("idiomWord"))->setText(QStringLiteral(" Tomaten auf den Augen "));
    panel->field(QStringLiteral("idiomMeaning"))->setText(QStringLiteral("چیزی را ندیدن"));
    panel->field(QStringLiteral("idiomExample"))->setText(QStringLiteral("Hast du Tomaten auf den Augen?"));
    qvtest::tap(panel->addButton());
    QTRY_COMPARE(f.server.count(QStringLiteral("idiom_custom_add")), 1);
    // The whole body is compared, so an extra or missing key fails too. The word was typed with a
    // blank on each side and must be sent without them.
    QCOMPARE(f.server.last(QStringLiteral("idiom_custom_add")).json(),
        (QJsonObject { { "word_de", "Tomaten auf den Augen" }, { "translation_fa", "چیزی را ندیدن" },
            { "example_de", "Hast du Tomaten auf den Augen?" } }));
    QTRY_COMPARE(idiomsShown(panel), QStringList { QStringLiteral("Tomaten auf den Augen") });
    QTRY_VERIFY(!panel->state()->busy());
    QVERIFY(f.toasts().contains(QStringLiteral("Added.")));
    // The field is looked up anew on each try and tested for null, so the check holds even if the
    // reload replaces the inputs.
    QTRY_VERIFY(
        panel->field(QStringLiteral("idiomWord")) && panel->field(QStringLiteral("idiomWord"))->text().isEmpty());
    QVERIFY(panel->field(QStringLiteral("idiomMeaning"))->text().isEmpty());
    QVERIFY(panel->field(QStringLiteral("idiomExample"))->text().isEmpty());
    QCOMPARE(f.server.count(QStringLiteral("idiom_custom_list")), 2);
}

void PersonalIdiomsTest::deleteAfterConfirmation()
{
    WordsFixture f;
    f.signIn();
    f.server.enqueue(
        QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray { idiomItem(5, 42) } } }));
    f.server.enqueue(QStringLiteral("idiom_custom_list"), Reply::ok(QJsonObject { { "items", QJsonArray {} } }));
    auto *panel = new PersonalIdiomsPanel({});
    f.open(panel);
    // A number sent as the idiom shows as its digits.
    QTRY_COMPARE(idiomsShown(panel), QStringList { QStringLiteral("42") });
    qvtest::tap(panel->findChild<QWidget *>(QStringLiteral("idiomDelete")));
    ModalOverlay *overlay = nullptr;
    // The overlay opens some time after the tap. The emptiness test comes first because first()
    // must not be called on an empty list.
    QTRY_VERIFY(!ModalOverlay::openOn(&f.window).isEmpty() && (overlay = ModalOverlay::openOn(&f.window).first()));
    qvtest::tap(overlay->findChild<AppButton *>(QStringLiteral("confirm")));
    QTRY_COMPARE(f.server.count(QStringLiteral("idiom_custom_delete")), 1);
    // The request names the idiom by its id 5, not by the 42 shown as its word.
    QCOMPARE(f.server.last(QStringLiteral("idiom_custom_delete")).json(), (QJsonObject { { "id", 5 } }));
    QTRY_VERIFY(idiomsShown(panel).isEmpty());
}

void PersonalIdiomsTest::reviewCards()
{
    WordsFixture f;
    f.signIn();
    // Three entries arrive, but the last is a bare string and not an object. It must be dropped,
    // which leaves the 2 in the button's text and two cards in the review.
    f.server.on(QStringLiteral("idiom_custom_list"),
        Reply::ok(QJsonObject { { "items",
            QJsonArray { idiomItem(5, QStringLiteral("eins")),
                idiomItem(6, QStringLiteral("zwei"), { { "level", "B1" }, { "strength", 3 } }),
                QStringLiteral("x") } } }));
    QList<VocabWord> handed;
    QString title;
    auto *panel = new PersonalIdiomsPanel([&](QList<VocabWord> cards, QString t) -> QCoro::Task<void> {
        handed = cards;
        title = t;
        co_return;
    });
    f.open(panel);
    QTRY_VERIFY(panel->reviewButton());
    QCOMPARE(panel->reviewButton()->shownText(), QStringLiteral("Review my idioms (2)"));
    qvtest::tap(panel->reviewButton());
    QTRY_COMPARE(handed.size(), 2);
    QCOMPARE(title, QStringLiteral("My idioms"));
    QCOMPARE(handed.at(0).id, qint64(5));
    // The first idiom came without level and strength and is handed over with A1 and 0, while the
    // second keeps its own B1 and 3.
    QCOMPARE(handed.at(0).level, QStringLiteral("A1"));
    QCOMPARE(handed.at(0).strength, qint64(0));
    QCOMPARE(handed.at(1).level, QStringLiteral("B1"));
    QCOMPARE(handed.at(1).strength, qint64(3));
}

QV_TEST(PersonalIdiomsTest)
#include "personal_idioms_test.moc"
