// The compact conjugation card: sections, the title, tapping forms, the imperative and the
// meaning line by UI language.
#include "support/qv_test.h"
#include "ui/ui_language.h"
#include "verb_fixture.h"
#include "ui/texts/text_lookup.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace verbtest;

namespace {

// Each test builds a conjugation view straight from a fixture entry, with no page, table file or
// database. The fixture's forms spell out infinitive, tense and person, so a text such as
// "machen-perfekt-6" proves which stored form a row shows or speaks. Speech is caught by a log
// object that stands in as the speaker while it lives, so it is created before anything is tapped.
// The UI language is process-wide and is set back to English after each test.
QStringList verbSectionKeys(const VerbConjugationView &view)
{
    QStringList keys;
    for (VerbTenseSection *s : view.sections())
        keys << s->key();
    return keys;
}

// Gives null for a section that the view left out; the callers use the result unchecked and so ask
// only for sections their entry must have.
VerbTenseSection *verbSectionOf(const VerbConjugationView &view, const QString &key)
{
    for (VerbTenseSection *s : view.sections())
        if (s->key() == key)
            return s;
    return nullptr;
}

} // namespace

class VerbViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void compactSections_data();
    void compactSections();
    void reflexiveTitleIsSpokenWhole();
    void formsSpeakAndEmptyOnesDoNot();
    void imperativeRowsEndInBang();
    void meaningLineFollowsUiLanguage_data();
    void meaningLineFollowsUiLanguage();
    void factLineStartsOnTheUiSide_data();
    void factLineStartsOnTheUiSide();
};

void VerbViewsTest::cleanup()
{
    setUiLanguageCode(QStringLiteral("en"));
}

void VerbViewsTest::compactSections_data()
{
    QTest::addColumn<QJsonObject>("verb");
    QTest::addColumn<QStringList>("keys");
    // The order counts too: the lists are compared item by item, with the imperative last.
    const QStringList five { "present", "praeteritum", "perfekt", "futur1", "konjunktiv2" };
    QTest::newRow("with imperative") << verbEntry(QStringLiteral("machen")) << (five + QStringList { "imperativ" });
    // The null string still puts a "du" key with empty text beside filled ihr and Sie forms, while
    // std::nullopt in the next row leaves the imperative object empty. Both must drop the whole
    // section.
    QTest::newRow("empty du") << verbEntry(QStringLiteral("regnen"), false, "A1", "", "", false, QString()) << five;
    QTest::newRow("no imperative") << verbEntry(QStringLiteral("können"), true, "A1", "", "", false, std::nullopt)
                                   << five;
}

void VerbViewsTest::compactSections()
{
    QFETCH(QJsonObject, verb);
    QFETCH(QStringList, keys);
    VerbConjugationView view(verb);
    // Never the Plusquamperfekt or the Konjunktiv I.
    QCOMPARE(verbSectionKeys(view), keys);
    // One row for each of the six persons.
    QCOMPARE(verbSectionOf(view, QStringLiteral("present"))->rows().size(), 6);
}

void VerbViewsTest::reflexiveTitleIsSpokenWhole()
{
    SpokenLog log;
    VerbConjugationView view(verbEntry(QStringLiteral("freuen"), false, "A1", "", "", true));
    QCOMPARE(view.titleButton()->text(), QStringLiteral("sich freuen"));
    view.titleButton()->tap();
    // The title is spoken as shown, in one piece, with the "sich" that the view puts before the
    // infinitive.
    QCOMPARE(log.spoken, QStringList { QStringLiteral("sich freuen") });
    // The forms stay as stored: no "sich" is added to them.
    QCOMPARE(
        verbSectionOf(view, QStringLiteral("present"))->rows().at(0)->shownText(), QStringLiteral("freuen-present-1"));
}

void VerbViewsTest::formsSpeakAndEmptyOnesDoNot()
{
    SpokenLog log;
    // Persons count from 0 here, so 1 blanks the du form. The numbers inside the form texts count
    // from 1, which is why row 5 below speaks "machen-perfekt-6".
    VerbConjugationView view(withForm(verbEntry(QStringLiteral("machen")), QStringLiteral("perfekt"), 1, QString()));
    const QList<VerbFormRow *> rows = verbSectionOf(view, QStringLiteral("perfekt"))->rows();
    QCOMPARE(rows.at(1)->pronoun(), QStringLiteral("du"));
    QCOMPARE(rows.at(1)->shownText(), QStringLiteral("-"));
    QVERIFY(!rows.at(1)->isTappable());
    // A click on the dash must do nothing; the log is still empty before the filled row is tried.
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    QVERIFY(log.spoken.isEmpty());
    QCOMPARE(rows.at(5)->pronoun(), QStringLiteral("sie/Sie"));
    QTest::mouseClick(rows.at(5), Qt::LeftButton);
    QCOMPARE(log.spoken, QStringList { QStringLiteral("machen-perfekt-6") });
}

void VerbViewsTest::imperativeRowsEndInBang()
{
    SpokenLog log;
    // The entry stores "mach", "machen-ihr" and "machen Sie" without the mark, so the view adds
    // it.
    VerbConjugationView view(verbEntry(QStringLiteral("machen")));
    const QList<VerbFormRow *> rows = verbSectionOf(view, QStringLiteral("imperativ"))->rows();
    QStringList shown, pronouns;
    for (VerbFormRow *r : rows) {
        shown << r->shownText();
        pronouns << r->pronoun();
    }
    QCOMPARE(pronouns, (QStringList { "du", "ihr", "Sie" }));
    QCOMPARE(shown, (QStringList { "mach!", "machen-ihr!", "machen Sie!" }));
    rows.at(2)->tap();
    // The mark belongs to the spoken text as well, not just to the shown one.
    QCOMPARE(log.spoken, QStringList { QStringLiteral("machen Sie!") });
}

void VerbViewsTest::meaningLineFollowsUiLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("fa") << "fa"
                        << "ساختن";
    QTest::newRow("en") << "en"
                        << "to make";
    // Unlike the hub cards, which show the English meaning in a German UI, this line stays empty.
    QTest::newRow("de: none") << "de" << QString();
}

void VerbViewsTest::meaningLineFollowsUiLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, meaning);
    setUiLanguageCode(lang);
    VerbConjugationView view(verbEntry(QStringLiteral("machen"), false, "A1", "ساختن", "to make"));
    QCOMPARE(view.meaningLine(), meaning);
}

void VerbViewsTest::factLineStartsOnTheUiSide_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("labelOnTheRight");
    QTest::newRow("Persian") << "fa" << true;
    QTest::newRow("English") << "en" << false;
}

// "فعل کمکی: haben" reads label first in either direction.
void VerbViewsTest::factLineStartsOnTheUiSide()
{
    QFETCH(QString, lang);
    QFETCH(bool, labelOnTheRight);
    setUiLanguageCode(lang);
    QWidget host;
    // The host has no parent page to take its direction from, so it is set by hand to fit the
    // language.
    host.setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new QHBoxLayout(&host);
    QWidget *line = verbFactLine(QStringLiteral("w_verbhub_aux_label"), QStringLiteral("haben"), true);
    layout->addWidget(line);
    host.resize(400, 40);
    host.show();
    // Positions mean something only once the shown window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto *value = line->findChild<QLabel *>(QStringLiteral("verbFactValue"));
    QLabel *label = nullptr;
    // The label is found by its text. textFor runs after the language was set, so it gives the
    // same wording as the line.
    for (QLabel *l : line->findChildren<QLabel *>())
        if (l->text() == textFor(QStringLiteral("w_verbhub_aux_label")))
            label = l;
    QVERIFY(value && label);
    // A larger x lies further right: in Persian the label stands right of "haben", in English left
    // of it.
    QCOMPARE(label->x() > value->x(), labelOnTheRight);
}

QV_TEST(VerbViewsTest)
#include "verb_views_test.moc"
