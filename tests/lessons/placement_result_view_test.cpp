/*
 * Checks the placement result view and the helpers that supply its texts and colours, first each
 * helper alone and then the built widgets. Small builders make JSON records, the data slots turn
 * them into rows, and the test slots compare what the helpers return or what the child widgets
 * show. Widgets are found by object name, and most expected wordings come from textFor, so the
 * tests follow the text table and not fixed sentences. The UI language is shared state that is set
 * before each test run and reset after it.
 */
#include "core/ui_language_state.h"
#include "db/db_fixture.h"
#include "lessons/placement/placement_result_view.h"
#include "state/app_state.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Without the joiners and isolates, so either spelling of a Persian text compares equal.
QString resultPlain(QString text)
{
    // The marks U+200E and U+200F go as well. The text is taken by value, so the caller's string
    // stays as it was. When an expected text may hold such characters, it has to pass through here
    // too, or the two sides differ in characters nobody can see.
    for (const QChar c : { QChar(0x200C), QChar(0x2066), QChar(0x2069), QChar(0x200E), QChar(0x200F) })
        text.remove(c);
    return text;
}

// Nothing is calculated here: pct and passed are stored as given, so a caller has to keep them in
// line with the counts, such as 2 of 3 with 67. A total of 0 stands for a level without answers.
QJsonObject levelStat(const QString &level, int correct, int total, int pct, bool passed)
{
    return QJsonObject { { "level", level }, { "correct", correct }, { "total", total }, { "pct", pct },
        { "passed", passed } };
}

// correct is fixed at 0 and the label repeats the aspect, so in these records only total and pct
// tell the sections apart. A total of 0 makes a section without answers.
QJsonObject aspectStat(const QString &aspect, int total, int pct)
{
    return QJsonObject { { "aspect", aspect }, { "label", aspect }, { "correct", 0 }, { "total", total },
        { "pct", pct } };
}

// choice and right are zero-based indexes into eins, zwei, drei, and -1 is used as the choice of a
// skipped question. isCorrect is stored separately and not derived from the two indexes, so a row
// can make them disagree. The id is repeated in the prompts, so each text shows which entry it
// came from.
QJsonObject reviewEntry(qint64 id, int choice, int right, bool isCorrect, bool skipped = false)
{
    return QJsonObject { { "question_id", id }, { "level", "A2" }, { "aspect", "vocab" },
        { "prompt_de", QStringLiteral("Frage %1").arg(id) }, { "prompt_en", QStringLiteral("Question %1").arg(id) },
        { "prompt_fa", QStringLiteral("سؤال %1").arg(id) }, { "options", QJsonArray { "eins", "zwei", "drei" } },
        { "your_choice", choice }, { "correct_index", right }, { "is_correct", isCorrect }, { "skipped", skipped },
        { "explanation_fa", "توضیح" }, { "explanation_en", "Because." }, { "explanation_de", "Weil." } };
}

// The figures are chosen to reach several branches at once: A1 and A2 passed and B1 failed, B2 has
// no answers, the sections at 90 and 50 give one strong and one weak suggestion, and one of the
// two questions is answered correctly. Several tests count on these numbers, so a change here
// moves their expected values too.
QJsonObject resultRecord()
{
    return QJsonObject { { "lang", "en" }, { "level", "B1" },
        { "level_stats",
            QJsonArray { levelStat("A1", 3, 3, 100, true), levelStat("A2", 2, 3, 67, true),
                levelStat("B1", 1, 3, 33, false), levelStat("B2", 0, 0, 0, false) } },
        { "aspect_stats",
            QJsonArray { aspectStat("structure", 4, 90), aspectStat("vocab", 3, 70), aspectStat("reading", 2, 50) } },
        { "exam_estimate", QJsonObject { { "ielts", "4.0 - 5.0" }, { "toefl", "42 - 71" } } },
        { "questions", QJsonArray { reviewEntry(1, 1, 1, true), reviewEntry(2, 0, 2, false) } } };
}

QString labelText(const QWidget *root, const char *name)
{
    const auto *l = root->findChild<QLabel *>(QLatin1String(name));
    return l ? resultPlain(l->text()) : QStringLiteral("<none>");
}

QStringList figureTexts(const QWidget *card)
{
    // The texts keep the order in which findChildren returns the labels, so comparing with a list
    // checks the order of the rows as well as their number.
    QStringList out;
    for (const QLabel *l : card->findChildren<QLabel *>(QStringLiteral("placementFigure")))
        out << resultPlain(l->text());
    return out;
}

} // namespace

// Qt Test finds the slots through the meta-object and takes the rows for a slot from the one with
// the same name plus _data, so both names have to change together. As the class is declared in a
// .cpp file, its moc output has to be included at the end.
class PlacementResultViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each row but after the data slot has filled the table. A data slot
    // that builds expected texts therefore has to set the language itself.
    void init() { setUiLanguageCode(QStringLiteral("en")); }
    // Runs after each row, also after a failed one, so a row that switched to Persian or German
    // does not pass its language on to the next test.
    void cleanup() { UiLanguageState::instance().resetForTest(); }
    void aspectLabel_data();
    void aspectLabel();
    void pctText_data();
    void pctText();
    void dateText_data();
    void dateText();
    void bandColor_data();
    void bandColor();
    void explanation_data();
    void explanation();
    void suggestions_data();
    void suggestions();
    void cardsOfARecord();
    void recordWithoutLevelOrBands();
    void packOfferOnlyWhenAsked_data();
    void packOfferOnlyWhenAsked();
    void takenTime_data();
    void takenTime();
    void reviewHeaderAndToggle();
    void reviewItems_data();
    void reviewItems();
    void reviewTranslation();
};

void PlacementResultViewTest::aspectLabel_data()
{
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("key"); // empty: the aspect itself
    QTest::newRow("structure") << "structure"
                               << "w_placement_aspect_structure";
    QTest::newRow("vocab") << "vocab"
                           << "w_placement_aspect_vocab";
    QTest::newRow("reading") << "reading"
                             << "w_placement_aspect_reading";
    QTest::newRow("other") << "listening"
                           << "";
}

void PlacementResultViewTest::aspectLabel()
{
    QFETCH(QString, aspect);
    QFETCH(QString, key);
    // An aspect without a key is expected back unchanged: "listening" gives "listening".
    QCOMPARE(placementAspectLabel(aspect), key.isEmpty() ? aspect : textFor(key));
    // The comparison above would also hold if both sides gave back the bare key, so this asks for
    // a real text behind it.
    if (!key.isEmpty())
        QVERIFY(textFor(key) != key);
}

void PlacementResultViewTest::pctText_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonValue>("pct");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en" << QJsonValue(67) << "67%";
    QTest::newRow("de") << "de" << QJsonValue(5) << "5%";
    // Persian changes both the digits and the percent sign. The comparison does not go through
    // resultPlain, so a direction mark around the number would fail the row.
    QTest::newRow("fa") << "fa" << QJsonValue(67) << "۶۷٪";
    QTest::newRow("none is 0") << "en" << QJsonValue() << "0%";
    // A number stored as text is read like a number, so "40" gives the same result as 40 would.
    QTest::newRow("numeric text") << "en" << QJsonValue("40") << "40%";
}

void PlacementResultViewTest::pctText()
{
    QFETCH(QString, ui);
    QFETCH(QJsonValue, pct);
    QFETCH(QString, expected);
    setUiLanguageCode(ui);
    QCOMPARE(placementPctText(pct), expected);
}

void PlacementResultViewTest::dateText_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("expected");
    const QDateTime utc(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    // The stored time is read as UTC but shown as a local date, so the expected date is worked out
    // for the zone of the machine. Noon UTC on 2026-03-05 is already 2026-03-06 in a zone twelve
    // or more hours ahead, where a fixed text would fail.
    const QString local = utc.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    QTest::newRow("date and time") << "en"
                                   << "2026-03-05 12:00:00" << local;
    // Only the digits change for Persian: year, month and day stay those of the same Gregorian
    // date.
    QTest::newRow("Persian digits") << "fa"
                                    << "2026-03-05 12:00:00" << toPersianDigits(local);
    // Text that is not a date gives an empty result and is not shown as it stands.
    QTest::newRow("unparseable") << "en"
                                 << "yesterday"
                                 << "";
    QTest::newRow("empty") << "en"
                           << ""
                           << "";
}

void PlacementResultViewTest::dateText()
{
    QFETCH(QString, ui);
    QFETCH(QString, taken);
    QFETCH(QString, expected);
    setUiLanguageCode(ui);
    QCOMPARE(placementDateText(taken), expected);
}

void PlacementResultViewTest::bandColor_data()
{
    QTest::addColumn<int>("pct");
    QTest::addColumn<QString>("colour");
    // Each value from which a band starts belongs to that band: 85 still gives #58cc02 while 84
    // gives #a3e635, and 25 gives #fb923c while 24 gives #fb7185.
    QTest::newRow("100") << 100 << "#58cc02";
    QTest::newRow("85") << 85 << "#58cc02";
    QTest::newRow("84") << 84 << "#a3e635";
    QTest::newRow("65") << 65 << "#a3e635";
    QTest::newRow("64") << 64 << "#d97706";
    QTest::newRow("45") << 45 << "#d97706";
    QTest::newRow("25") << 25 << "#fb923c";
    QTest::newRow("24") << 24 << "#fb7185";
    QTest::newRow("0") << 0 << "#fb7185";
}

// The table holds the plain band colours. The expected side goes through readableInk as well, so
// the rows need no separate values for each theme.
void PlacementResultViewTest::bandColor()
{
    QFETCH(int, pct);
    QFETCH(QString, colour);
    // Band colours used as text are deepened on the light theme until they read at 4.5:1.
    QCOMPARE(placementBandColor(pct).name(), readableInk(QColor(colour)).name());
}

void PlacementResultViewTest::explanation_data()
{
    // The expected texts are made here, in the UI language of the test.
    setUiLanguageCode(QStringLiteral("en"));
    QTest::addColumn<QJsonArray>("stats");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("learnLang");
    QTest::addColumn<QString>("expected");
    const QString passed = textFor(QStringLiteral("w_placement_passed"));
    const QString failed = textFor(QStringLiteral("w_placement_failed"));
    // The reason used when at least one level was passed before the walk ended: it names the last
    // passed level and the resulting one. The 60 is a fixed part of both reasons and does not come
    // from the figures of a row.
    const auto up = [](const QString &last, const QString &result) {
        return textFor(QStringLiteral("w_placement_reason_up"),
            { { QStringLiteral("pct"), 60 }, { QStringLiteral("level"), last }, { QStringLiteral("result"), result } });
    };
    // The reason used when the first level with answers was failed, so there is no passed level to
    // name.
    const auto none = [](const QString &result) {
        return textFor(QStringLiteral("w_placement_reason_none"),
            { { QStringLiteral("pct"), 60 }, { QStringLiteral("result"), result } });
    };
    // A1 and A2 are passed and B1 ends the walk, so A2 is the last passed level and B1 the result.
    // %1 stands in the pattern twice, and one argument fills both places.
    QTest::newRow("two passed, one failed")
        << QJsonArray { levelStat("A1", 3, 3, 100, true), levelStat("A2", 2, 3, 67, true),
               levelStat("B1", 1, 3, 33, false) }
        << "B1"
        << "de"
        << QStringLiteral("A1: 3 of 3 (100%) — %1 | A2: 2 of 3 (67%) — %1 | B1: 1 of 3 (33%) — %2. ").arg(passed, failed)
            + up("A2", "B1");
    // A level without answers is left out and does not end the walk.
    QTest::newRow("a level without answers")
        << QJsonArray { levelStat("A1", 0, 0, 0, false), levelStat("A2", 3, 3, 100, true),
               levelStat("B1", 0, 0, 0, false) }
        << "B1"
        << "de" << QStringLiteral("A2: 3 of 3 (100%) — %1. ").arg(passed) + up("A2", "B1");
    // The failed A1 ends the walk at once. A2 is still listed with its 100%, but passing it does
    // not count, so the reason names no passed level. The arguments are swapped here because the
    // failed level comes first in the pattern.
    QTest::newRow("first shown level failed")
        << QJsonArray { levelStat("A1", 1, 3, 33, false), levelStat("A2", 3, 3, 100, true) } << "A1"
        << "de" << QStringLiteral("A1: 1 of 3 (33%) — %1 | A2: 3 of 3 (100%) — %2. ").arg(failed, passed) + none("A1");
    // The learning language changes the names of the levels, not the calculation: A1 becomes HSK 1
    // and A2 becomes HSK 2, in the list as well as in the reason.
    QTest::newRow("Chinese level names") << QJsonArray { levelStat("A1", 3, 3, 100, true) } << "A2"
                                         << "zh"
                                         << QStringLiteral("HSK 1: 3 of 3 (100%) — %1. ").arg(passed)
            + up("HSK 1", "HSK 2");
}

void PlacementResultViewTest::explanation()
{
    QFETCH(QJsonArray, stats);
    QFETCH(QString, level);
    QFETCH(QString, learnLang);
    QFETCH(QString, expected);
    // The record carries only the two fields the explanation is built from, so this also shows
    // that it does not need the rest of a result.
    const QJsonObject record { { "level", level }, { "level_stats", stats } };
    QCOMPARE(placementExplanationText(record, learnLang), expected);
}

void PlacementResultViewTest::suggestions_data()
{
    // The expected texts are made here, in the UI language of the test.
    setUiLanguageCode(QStringLiteral("en"));
    QTest::addColumn<QJsonArray>("aspects");
    QTest::addColumn<QString>("strong"); // aspect and pct, empty: none
    QTest::addColumn<QString>("weak");
    // The strong suggestion names the highest section and the weak one the lowest, here 90 and 50.
    QTest::newRow("90, 70, 50") << QJsonArray { aspectStat("structure", 3, 90), aspectStat("vocab", 2, 70),
        aspectStat("reading", 2, 50) }
                                << "structure 90"
                                << "reading 50";
    // The lowest section, 80, is too high to be called weak, while 50 in the row above is low
    // enough. The values are stored out of order, so the result cannot depend on their position.
    QTest::newRow("90, 85, 80: nothing weak")
        << QJsonArray { aspectStat("structure", 3, 80), aspectStat("vocab", 2, 90), aspectStat("reading", 2, 85) }
        << "vocab 90"
        << "";
    // A single section is the highest and the lowest at the same time. Its 40 is low enough for
    // the weak suggestion, and the strong one is given even for such a low value.
    QTest::newRow("one section names it twice") << QJsonArray { aspectStat("vocab", 2, 40) } << "vocab 40"
                                                << "vocab 40";
    // The two sections with a total of 0 also have pct 0. If they were not dropped first, one of
    // them would be named as the weak section.
    QTest::newRow("sections without answers are left out")
        << QJsonArray { aspectStat("structure", 0, 0), aspectStat("vocab", 2, 95), aspectStat("reading", 0, 0) }
        << "vocab 95"
        << "";
    // With three times 50, the first section counts as the strong one and the last as the weak
    // one. A sort that does not keep equal values in order could swap them.
    QTest::newRow("equal values keep their order")
        << QJsonArray { aspectStat("structure", 3, 50), aspectStat("vocab", 2, 50), aspectStat("reading", 2, 50) }
        << "structure 50"
        << "reading 50";
    QTest::newRow("no answers") << QJsonArray { aspectStat("structure", 0, 0) } << ""
                                << "";
}

void PlacementResultViewTest::suggestions()
{
    QFETCH(QJsonArray, aspects);
    QFETCH(QString, strong);
    QFETCH(QString, weak);
    // Turns a short form such as "structure 90" into the full sentence, with the aspect label and
    // the percentage written as the helpers write them. The form needs both parts, as p.at(1) has
    // no element for an empty text, so the calls below are skipped when a row expects no
    // suggestion.
    const auto text = [](const QString &key, const QString &spec) {
        const QStringList p = spec.split(QLatin1Char(' '));
        return textFor(key,
            { { QStringLiteral("aspect"), placementAspectLabel(p.at(0)) },
                { QStringLiteral("pct"), placementPctText(p.at(1).toInt()) } });
    };
    QStringList expected;
    if (!strong.isEmpty())
        expected << text(QStringLiteral("w_placement_sugg_strong"), strong);
    if (!weak.isEmpty())
        expected << text(QStringLiteral("w_placement_sugg_weak"), weak);
    QCOMPARE(placementSuggestions(QJsonObject { { "aspect_stats", aspects } }), expected);
}

void PlacementResultViewTest::cardsOfARecord()
{
    // Declared before the view, so it is destroyed after it and is there for the view's whole
    // life.
    qvtest::TempSupportDir dir;
    PlacementResultView view(resultRecord(), std::nullopt, false, {});
    QCOMPARE(view.level(), QStringLiteral("B1"));
    QCOMPARE(labelText(&view, "placementLevelName"), QStringLiteral("B1"));
    QCOMPARE(labelText(&view, "placementLevelDesc"), resultPlain(textFor(QStringLiteral("w_level_desc_B1"))));
    QVERIFY(!view.findChild<QWidget *>(QStringLiteral("placementTakenOn")));
    QVERIFY(!view.findChild<QWidget *>(QStringLiteral("placementDownload")));
    QVERIFY(view.findChild<AppButton *>(QStringLiteral("placementHome")));
    // The exam bands of the record.
    QVERIFY(view.findChild<QWidget *>(QStringLiteral("placementExamCard")));
    QCOMPARE(labelText(&view, "placementBand_ielts"), QStringLiteral("4.0 - 5.0"));
    QCOMPARE(labelText(&view, "placementBand_toefl"), QStringLiteral("42 - 71"));
    // The reasons: the level without answers is left out.
    auto *why = view.findChild<QWidget *>(QStringLiteral("placementWhyCard"));
    // A failed QVERIFY leaves the test function, so the pointer can be used below without another
    // check.
    QVERIFY(why);
    const QString passed = textFor(QStringLiteral("w_placement_passed"));
    const QString failed = textFor(QStringLiteral("w_placement_failed"));
    QCOMPARE(figureTexts(why),
        (QStringList { QStringLiteral("3 of 3 (100%) ") + passed, QStringLiteral("2 of 3 (67%) ") + passed,
            QStringLiteral("1 of 3 (33%) ") + failed }));
    QCOMPARE(labelText(why, "placementExplanationText"),
        resultPlain(placementExplanationText(resultRecord(), QStringLiteral("de"))));
    // The sections in their band colours, and both suggestions.
    auto *abilities = view.findChild<QWidget *>(QStringLiteral("placementAbilitiesCard"));
    QVERIFY(abilities);
    QCOMPARE(figureTexts(abilities), (QStringList { "90%", "70%", "50%" }));
    const QList<QLabel *> figures = abilities->findChildren<QLabel *>(QStringLiteral("placementFigure"));
    // The first section has 90%, which lies in the top band, so its figure has to carry the colour
    // that the bandColor rows give for 85 and above.
    QCOMPARE(figures.at(0)->palette().color(QPalette::WindowText).name(), readableInk(QColor(0x58CC02)).name());
    QCOMPARE(abilities->findChildren<QLabel *>(QStringLiteral("placementSuggestion")).size(), 2);
    // The review starts closed.
    QVERIFY(view.findChild<QWidget *>(QStringLiteral("placementReviewClosed")));
    QVERIFY(!view.findChild<PlacementReviewItem *>());
}

void PlacementResultViewTest::recordWithoutLevelOrBands()
{
    qvtest::TempSupportDir dir;
    for (const QJsonValue &exam : { QJsonValue(), QJsonValue(QJsonValue::Null) }) {
        QJsonObject record { { "level_stats", QJsonArray { levelStat("A1", 0, 3, 0, false) } } };
        if (!exam.isUndefined())
            record.insert("exam_estimate", exam);
        PlacementResultView view(record, std::nullopt, false, {});
        // The record names no level, and the view is expected to report and show A1.
        QCOMPARE(view.level(), QStringLiteral("A1"));
        QCOMPARE(labelText(&view, "placementLevelName"), QStringLiteral("A1"));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("placementExamCard")));
        // Without a questions array the title counts 0 of 0, and the view is still built.
        QCOMPARE(labelText(&view, "placementReviewTitle"),
            resultPlain(textFor(QStringLiteral("w_placement_review_questions")) + QStringLiteral(" (0 ")
                + textFor(QStringLiteral("w_placement_correct_label")) + QLatin1Char(' ')
                + textFor(QStringLiteral("w_home_of")) + QStringLiteral(" 0)")));
    }
}

void PlacementResultViewTest::packOfferOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("offer");
    QTest::addColumn<QString>("downloaded"); // empty: none
    QTest::addColumn<bool>("shown");
    QTest::newRow("offered, not downloaded") << true << "" << true;
    // Only a pack of the record's own level, B1, takes the offer away. A downloaded A1 pack leaves
    // the button in place.
    QTest::newRow("offered, another level downloaded") << true << "A1" << true;
    QTest::newRow("offered, downloaded") << true << "B1" << false;
    QTest::newRow("not offered") << false << "" << false;
}

void PlacementResultViewTest::packOfferOnlyWhenAsked()
{
    QFETCH(bool, offer);
    QFETCH(QString, downloaded);
    QFETCH(bool, shown);
    dbtest::OpenDb db;
    // The pack has to be in the table before the view is built, because the button is looked for
    // straight after construction. The row's text is bound as the level, while version and count
    // stay fixed.
    if (!downloaded.isEmpty())
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO packs (level, version, count) VALUES (?, '1', 0)"), { downloaded });
    PlacementResultView view(resultRecord(), std::nullopt, offer, {});
    auto *button = view.findChild<AppButton *>(QStringLiteral("placementDownload"));
    QCOMPARE(bool(button), shown);
    // The rows that expect no button end here, since the checks below need one.
    if (!button)
        return;
    QCOMPARE(button->shownText(),
        textFor(QStringLiteral("placement_download"), { { QStringLiteral("level"), QStringLiteral("B1") } }));
    // Laid out, the long label gets its whole width, not the width of the shorter home button.
    view.resize(680, 1400);
    view.show();
    // Showing a window takes effect through the event loop, so the test waits until the button is
    // visible and has a width before it measures it.
    QTRY_VERIFY(button->isVisible() && button->width() > 0);
    QCOMPARE(button->width(), button->sizeHint().width());
}

void PlacementResultViewTest::takenTime_data()
{
    // The expected texts are made here, in the UI language of the test.
    setUiLanguageCode(QStringLiteral("en"));
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("date");
    // The expected date comes from placementDateText, which dateText checks against its own
    // values, so this test only covers how the view joins the label and the date.
    QTest::newRow("readable") << "2026-03-05 12:00:00" << placementDateText(QStringLiteral("2026-03-05 12:00:00"));
    QTest::newRow("unreadable: the label and a blank") << "soon"
                                                       << "";
}

void PlacementResultViewTest::takenTime()
{
    QFETCH(QString, taken);
    QFETCH(QString, date);
    qvtest::TempSupportDir dir;
    // The text is passed as a filled optional, and that alone brings up the line: "soon" still
    // shows the label, whereas std::nullopt in cardsOfARecord shows no line.
    PlacementResultView view(resultRecord(), taken, false, {});
    QCOMPARE(labelText(&view, "placementTakenOn"),
        resultPlain(textFor(QStringLiteral("w_placement_taken_on"))) + QLatin1Char(' ') + date);
}

void PlacementResultViewTest::reviewHeaderAndToggle()
{
    qvtest::TempSupportDir dir;
    // The callback holds a reference to this counter, so it is declared ahead of the host and the
    // views and outlives them.
    int toggles = 0;
    PlacementReviewControls controls;
    controls.onToggleReview = [&toggles] { ++toggles; };
    QWidget host;
    auto *col = new QVBoxLayout(&host);
    // Adding the view to the layout makes it a child of the host, which deletes it, so it is
    // created with new and not deleted here.
    auto *view = new PlacementResultView(resultRecord(), std::nullopt, false, controls);
    col->addWidget(view);
    host.resize(520, 1400);
    host.show();
    // One of the two questions in the record has is_correct set, which makes the title read 1 of
    // 2.
    QCOMPARE(labelText(view, "placementReviewTitle"),
        resultPlain(textFor(QStringLiteral("w_placement_review_questions")) + QStringLiteral(" (1 ")
            + textFor(QStringLiteral("w_placement_correct_label")) + QLatin1Char(' ')
            + textFor(QStringLiteral("w_home_of")) + QStringLiteral(" 2)")));
    auto *header = view->findChild<QWidget *>(QStringLiteral("placementReviewHeader"));
    QVERIFY(header);
    qvtest::tap(header);
    QTRY_COMPARE(toggles, 1);

    // The open state is handed in through the controls when a view is built, so a second view is
    // made for it. The first one only reports the tap through its callback.
    controls.expanded = true;
    PlacementResultView open(resultRecord(), std::nullopt, false, controls);
    QVERIFY(open.findChild<QWidget *>(QStringLiteral("placementReviewOpen")));
    QCOMPARE(open.findChildren<PlacementReviewItem *>().size(), 2);
    // Leading parts come first.
    auto *chip = new QLabel(QStringLiteral("lead"));
    // Once the chip is in the view's layout it belongs to the view and is deleted with it.
    PlacementResultView led(resultRecord(), std::nullopt, false, {}, { chip });
    QCOMPARE(led.layout()->itemAt(0)->widget(), chip);
}

void PlacementResultViewTest::reviewItems_data()
{
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QJsonObject>("entry");
    QTest::addColumn<QString>("right"); // the option shown as right, empty: none
    QTest::addColumn<QString>("wrong"); // the option struck through, empty: none
    QTest::addColumn<QString>("mark");
    QTest::newRow("right") << "en" << reviewEntry(1, 1, 1, true) << "zwei"
                           << ""
                           << "placementRightMark";
    // Choice 0 is "eins" and the right index 2 is "drei", so both options are shown, each in its
    // own role.
    QTest::newRow("wrong") << "en" << reviewEntry(2, 0, 2, false) << "drei"
                           << "eins"
                           << "placementWrongMark";
    // A skipped entry also has is_correct false, yet it gets the skip mark and not the wrong one.
    // With a choice of -1 there is no option to strike through.
    QTest::newRow("skipped: only the right option") << "en" << reviewEntry(3, -1, 0, false, true) << "eins"
                                                    << ""
                                                    << "placementSkipMark";
    // The stored is_correct decides the mark, not a comparison of the two indexes. Both are 1
    // here, so "zwei" appears as the right option and also struck through.
    QTest::newRow("choice equals the right index but is_correct is not true")
        << "en" << reviewEntry(4, 1, 1, false) << "zwei"
        << "zwei"
        << "placementWrongMark";
    // Index 7 lies outside the three options, so no right option is shown, while the chosen "eins"
    // still is.
    QTest::newRow("right index outside the options") << "en" << reviewEntry(5, 0, 7, false) << ""
                                                     << "eins"
                                                     << "placementWrongMark";
    // The three option lists are spelled differently (zwei, two, Zwei), so the shown text tells
    // which list was read.
    QJsonObject withEn = reviewEntry(6, 0, 1, false);
    withEn.insert("options_en", QJsonArray { "one", "two", "three" });
    withEn.insert("options_de", QJsonArray { "Eins", "Zwei", "Drei" });
    QTest::newRow("English options for the English UI") << "en" << withEn << "two"
                                                        << "one"
                                                        << "placementWrongMark";
    QTest::newRow("German options for the German UI") << "de" << withEn << "Zwei"
                                                      << "Eins"
                                                      << "placementWrongMark";
    // The entry has English and German lists, but the Persian UI takes neither and stays with the
    // plain options.
    QTest::newRow("the Persian UI reads options") << "fa" << withEn << "zwei"
                                                  << "eins"
                                                  << "placementWrongMark";
    // An entry the question reader refuses (a number for a text) still shows its options.
    QJsonObject unreadable = reviewEntry(7, 0, 1, false);
    // Replaces the English prompt with a number under the same key. The test slot looks at this
    // field to decide whether an explanation should be there.
    unreadable.insert("prompt_en", 12);
    QTest::newRow("no question") << "en" << unreadable << "zwei"
                                 << "eins"
                                 << "placementWrongMark";
}

void PlacementResultViewTest::reviewItems()
{
    QFETCH(QString, ui);
    QFETCH(QJsonObject, entry);
    QFETCH(QString, right);
    QFETCH(QString, wrong);
    QFETCH(QString, mark);
    setUiLanguageCode(ui);
    PlacementReviewItem item(entry, {});
    QCOMPARE(item.questionId(), entry.value("question_id").toInteger());
    QCOMPARE(item.rightShown(), right);
    QCOMPARE(item.wrongShown(), wrong);
    // A chip exists only if there is an option to put in it, so a row with an empty text expects
    // no chip at all and not an empty one.
    QCOMPARE(bool(item.findChild<QWidget *>(QStringLiteral("placementRightChip"))), !right.isEmpty());
    QCOMPARE(bool(item.findChild<QWidget *>(QStringLiteral("placementWrongChip"))), !wrong.isEmpty());
    QVERIFY(item.findChild<QWidget *>(mark));
    // The prompt is the German one in each UI language, which is why the next check wants it left
    // to right even under the Persian UI.
    QCOMPARE(labelText(&item, "placementReviewPrompt"), entry.value("prompt_de").toString());
    QCOMPARE(item.findChild<QLabel *>(QStringLiteral("placementReviewPrompt"))->layoutDirection(), Qt::LeftToRight);
    if (!wrong.isEmpty()) {
        const QWidget *chip = item.findChild<QWidget *>(QStringLiteral("placementWrongChip"));
        QVERIFY(chip->findChild<QLabel *>()->font().strikeOut());
    }
    // The explanation depends on the question being readable, while the prompt and the chips above
    // are expected in both cases.
    const bool readable = entry.value("prompt_en").isString();
    QCOMPARE(bool(item.findChild<QLabel *>(QStringLiteral("placementExplanation"))), readable);
}

void PlacementResultViewTest::reviewTranslation()
{
    // Starts at 0, which is not the id of the entry used below, so a value of 2 can only come from
    // the callback.
    qint64 toggled = 0;
    PlacementReviewControls controls;
    controls.onToggleTranslation = [&toggled](qint64 id) { toggled = id; };
    // Hidden: the link offers the translation.
    {
        PlacementReviewItem item(reviewEntry(2, 0, 2, false), controls);
        auto *link = item.findChild<AppButton *>(QStringLiteral("placementTranslateLink"));
        QVERIFY(link);
        QCOMPARE(link->shownText(), textFor(QStringLiteral("w_quizplayer_translate")));
        QVERIFY(!item.findChild<QLabel *>(QStringLiteral("placementTranslation")));
        // The callback has to run before click() returns, since the id is compared right after it
        // without waiting.
        link->click();
        QCOMPARE(toggled, qint64(2));
    }
    // Shown: the translation in the UI language, and the link back to the original.
    controls.translationsShown.insert(2);
    // With id 2 in translationsShown, the item shows prompt_en for English and prompt_fa for
    // Persian. The expected text is read as UTF-8 because the Persian one does not fit Latin-1;
    // the language codes are plain ASCII.
    for (const auto &[ui, text] : { std::pair { "en", "Question 2" }, std::pair { "fa", "سؤال 2" } }) {
        setUiLanguageCode(QLatin1String(ui));
        PlacementReviewItem item(reviewEntry(2, 0, 2, false), controls);
        QCOMPARE(labelText(&item, "placementTranslation"), QString::fromUtf8(text));
        QCOMPARE(item.findChild<AppButton *>(QStringLiteral("placementTranslateLink"))->shownText(),
            textFor(QStringLiteral("w_quizplayer_show_original")));
    }
    // German has no translation: no link.
    setUiLanguageCode(QStringLiteral("de"));
    // The controls still hold id 2 as shown, so the link has to be missing even when a translation
    // was asked for. The prompt is already German.
    PlacementReviewItem german(reviewEntry(2, 0, 2, false), controls);
    QVERIFY(!german.findChild<AppButton *>(QStringLiteral("placementTranslateLink")));
}

QV_TEST(PlacementResultViewTest)
#include "placement_result_view_test.moc"
