// The readers of the progress and history records, the readiness score, the coach text, the
// pure steps of the progress sections, the focus lists and the avatar tables.
#include "home/activity_history_page.h"
#include "home/focus_page.h"
#include "home/progress_page.h"
#include "home/progress_records.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "ui/kit/elements.h"
#include "ui/kit/framed_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

using namespace hometest;

namespace {

// Used for records of odd shape, where the text itself must still be valid JSON: a broken literal
// would give an empty object, and checks for empty results would then pass for the wrong reason.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Each pair is attempts and then rating, so { 5, 92 } means 5 attempts at rating 92. Names run A,
// B, C by position, which lets expected texts name an aspect by its place. The ids from 900 up are
// meant to have no local category, so that the name in the record is used.
QJsonArray aspects(const QList<std::pair<int, double>> &attemptsAndRatings)
{
    QJsonArray out;
    int i = 0;
    for (const auto &[attempts, rating] : attemptsAndRatings) {
        const QString name = QString(QChar(u'A' + i));
        out.append(QJsonObject { { "category_id", 900 + i }, { "name_fa", name }, { "attempts", attempts }, { "rating", rating } });
        ++i;
    }
    return out;
}

// Every text the coach can give for these sentences, one variant each.
QStringList coachChoices(const QList<std::tuple<QString, int, TextArgs>> &sentences)
{
    // One empty text is the starting point that the first sentence is attached to. Starting from
    // an empty list would leave nothing to extend, and the result would stay empty.
    QStringList out { QString() };
    // Each round pairs every text so far with every variant of the next sentence, so the counts
    // multiply: a sentence with 4 variants followed by one with 2 gives 8 texts.
    for (const auto &[base, variants, args] : sentences) {
        QStringList next;
        for (const QString &prefix : out)
            for (int v = 1; v <= variants; ++v) {
                // Variants are numbered from 1 in the text keys, as in
                // "w_progressdetail_coach_best_v1".
                const QString line = textFor(QStringLiteral("w_") + base + QStringLiteral("_v") + QString::number(v), args);
                // The blank goes between sentences, so the first one gets none in front.
                next << (prefix.isEmpty() ? line : prefix + u' ' + line);
            }
        out = next;
    }
    return out;
}

using Sentences = QList<std::tuple<QString, int, TextArgs>>;

} // namespace

// Needed to use the type as a test column. The alias is what makes it possible, since the commas
// in the full template type would be read as separate macro arguments, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Sentences)

class ProgressRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readinessScore_data();
    void readinessScore();
    void readinessVerdict_data();
    void readinessVerdict();
    void coach_data();
    void coach();
    void coachVariantsFollowTheSeed();
    void joinNames_data();
    void joinNames();
    void scoreBand_data();
    void scoreBand();
    void explainer_data();
    void explainer();
    void nextLevelSentence_data();
    void nextLevelSentence();
    void abilities();
    void lowAbilityBar();
    void hardestLevel();
    void subcategoryToggle_data();
    void subcategoryToggle();
    void dayLabel_data();
    void dayLabel();
    void recordShapes();
    void categoryNames_data();
    void categoryNames();
    void focusLists_data();
    void focusLists();
    void historyDatePart_data();
    void historyDatePart();
    void avatarTables_data();
    void avatarTables();
};

// The expected numbers fit these weights: rating 0.45, accuracy 0.40, coverage 0.15. When accuracy
// is not counted, the other two are scaled up to 0.75 and 0.25. Coverage is the share of aspects
// with attempts. A change to any weight has to be carried through every row.
void ProgressRulesTest::readinessScore_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("accuracyCounted");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("verdict");
    // Rating 70 at the target level itself counts as 80. Accuracy is taken from the B1 entry, not
    // from A2, and 2 of 5 aspects were tried, which is 40. So 0.45 * 80 + 0.40 * 60 + 0.15 * 40 =
    // 36 + 24 + 6 = 66.
    QTest::newRow("B1 to B1") << QByteArray(R"({"level":"B1","overall_rating":70,
        "level_breakdown":[{"level":"A2","attempts":9,"accuracy":90},{"level":"B1","attempts":10,"accuracy":60}],
        "aspect_ratings":[{"attempts":3},{"attempts":1},{"attempts":0},{"attempts":0},{}]})")
                              << "B1" << QList<int> { 80, 60, 40 } << true << 66 << "close";
    // Being two levels below the target brings rating 80 down to 20. Two attempts are too few for
    // the 90 percent to count, so accuracy is 0 and left out of the score: 0.75 * 20 + 0.25 * 100
    // = 40.
    QTest::newRow("A2 to B2, accuracy not counted") << QByteArray(R"({"level":"A2","overall_rating":80,
        "level_breakdown":[{"level":"B2","attempts":2,"accuracy":90}],
        "aspect_ratings":[{"attempts":3},{"attempts":1}]})")
                                                   << "B2" << QList<int> { 20, 0, 100 } << false << 40 << "building";
    // Four levels below the target would push the rating factor under zero, so it is held at 0.
    // The missing lists give 0 for the other two factors instead of failing.
    QTest::newRow("A1 to C1 never negative") << QByteArray(R"({"level":"A1","overall_rating":50})") << "C1"
                                             << QList<int> { 0, 0, 0 } << false << 0 << "early";
    // A learner far above the target would exceed 100, so the factor stops there, and the score
    // with it.
    QTest::newRow("C1 to A1 capped") << QByteArray(R"({"level":"C1","overall_rating":95,"aspect_ratings":[{"attempts":1}]})")
                                     << "A1" << QList<int> { 100, 0, 100 } << false << 100 << "ready";
    // Rating 40 counts as 50 when level and target are both A1, and 0.75 * 50 + 0.25 * 100 = 62.5,
    // which has to become 63 and not 62.
    QTest::newRow("no level counts as A1, 62.5 rounds up") << QByteArray(R"({"overall_rating":40,"aspect_ratings":[{"attempts":1}]})")
                                           << "A1" << QList<int> { 50, 0, 100 } << false << 63 << "close";
    // Five attempts without an accuracy value are treated as unknown, not as zero percent. The
    // score is 0.75 * 60 + 0.25 * 100 = 70. Counting a zero at its full weight would give 42.
    QTest::newRow("missing accuracy not counted") << QByteArray(R"({"level":"B1","overall_rating":50,
        "level_breakdown":[{"level":"B1","attempts":5}],"aspect_ratings":[{"attempts":1}]})")
                                                  << "B1" << QList<int> { 60, 0, 100 } << false << 70 << "close";
    // Numbers sent as text are accepted here, unlike in the rating explainer. A text in place of
    // the aspect list counts as no aspects: 0.45 * 80 + 0.40 * 60 + 0 = 60.
    QTest::newRow("numbers as text") << QByteArray(R"({"level":"B1","overall_rating":"70",
        "level_breakdown":[{"level":"B1","attempts":"10","accuracy":"60"}],"aspect_ratings":"nope"})")
                                     << "B1" << QList<int> { 80, 60, 0 } << true << 60 << "close";
}

void ProgressRulesTest::readinessScore()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, target);
    QFETCH(QList<int>, values);
    QFETCH(bool, accuracyCounted);
    QFETCH(int, score);
    QFETCH(QString, verdict);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    const ReadinessResult r = ::readinessScore(QJsonDocument::fromJson(record).object(), target);
    QCOMPARE(r.factors.size(), 3);
    // The order of the factors is part of the contract, since the checks below read them by index.
    QCOMPARE(r.factors.at(0).name, QStringLiteral("rating"));
    QCOMPARE(r.factors.at(1).name, QStringLiteral("accuracy"));
    QCOMPARE(r.factors.at(2).name, QStringLiteral("coverage"));
    // The outer parentheses keep the commas of the list from being taken as further macro
    // arguments.
    QCOMPARE((QList<int> { r.factors.at(0).value, r.factors.at(1).value, r.factors.at(2).value }), values);
    QCOMPARE(r.accuracyCounted, accuracyCounted);
    // The result states this twice, once for the whole and once on the factor, and the two must
    // agree.
    QCOMPARE(r.factors.at(1).counted, accuracyCounted);
    QCOMPARE(r.score, score);
    QCOMPARE(::readinessVerdict(r.score), verdict);
}

// Both sides of each limit are listed: a verdict starts at 35, 60 and 80, with the limit itself
// belonging to the higher one.
void ProgressRulesTest::readinessVerdict_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("34") << 34 << "early";
    QTest::newRow("35") << 35 << "building";
    QTest::newRow("59") << 59 << "building";
    QTest::newRow("60") << 60 << "close";
    QTest::newRow("79") << 79 << "close";
    QTest::newRow("80") << 80 << "ready";
}

void ProgressRulesTest::readinessVerdict()
{
    QFETCH(int, score);
    QFETCH(QString, verdict);
    QCOMPARE(::readinessVerdict(score), verdict);
}

// Each row gives the aspects, the daily points and the sentences expected, in order, with the
// number of variants each sentence has. That number must match the texts that exist, or a valid
// choice would be missing from the allowed set.
void ProgressRulesTest::coach_data()
{
    QTest::addColumn<QJsonArray>("aspectList");
    QTest::addColumn<QJsonArray>("timeline");
    QTest::addColumn<Sentences>("sentences");
    const auto names = [](const QString &text) { return TextArgs { { QStringLiteral("names"), text } }; };
    // A timeline without days does not count as inactive, so these rows expect no such sentence.
    const QJsonArray noDays;
    QTest::newRow("no aspects") << QJsonArray() << noDays
                                << Sentences { { "progressdetail_coach_nodata", 2, names(QString()) } };
    // Four aspects are untried, but the sentence names just the first three. Aspects without
    // attempts count as no data at all.
    QTest::newRow("only untried") << aspects({ { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }) << noDays
                                  << Sentences { { "progressdetail_coach_nodata", 2, names("«A», «B» and «C»") } };
    // All three ratings are high, yet only the best two are named. Nothing is weak or untried, so
    // the balanced sentence follows with the overall rating of 77 that coach() puts in the record.
    QTest::newRow("strong and balanced") << aspects({ { 5, 92 }, { 5, 88 }, { 5, 86 } }) << noDays
                                         << Sentences { { "progressdetail_coach_strong", 4, names("«A» and «B»") },
                                                { "progressdetail_coach_balanced", 2, { { "rating", 77 } } } };
    // A rating of 70 is not enough for the strong sentence, so the highest aspect is named as the
    // best one instead.
    QTest::newRow("best and weak") << aspects({ { 5, 70 }, { 5, 50 } }) << noDays
                                   << Sentences { { "progressdetail_coach_best", 2, { { "name", "«A»" } } },
                                          { "progressdetail_coach_weak", 4, names("«B»") } };
    // The best aspect can be among the weak ones too: A leads with 60 and is still listed last,
    // after 20 and 40.
    QTest::newRow("weak from low to high") << aspects({ { 5, 60 }, { 5, 20 }, { 5, 40 } }) << noDays
                                           << Sentences { { "progressdetail_coach_best", 2, { { "name", "«A»" } } },
                                                  { "progressdetail_coach_weak", 4, names("«B», «C» and «A»") } };
    // With nothing weak, the untried aspects are suggested, and they take the place of the
    // balanced sentence.
    QTest::newRow("try untried") << aspects({ { 5, 70 }, { 0, 0 }, { 0, 0 } }) << noDays
                                 << Sentences { { "progressdetail_coach_best", 2, { { "name", "«A»" } } },
                                        { "progressdetail_coach_try_untried", 2, names("«B» and «C»") } };
    // The last three days have no points, which makes the learner inactive although there was
    // practice before. That sentence comes ahead of the others.
    QJsonArray quiet;
    for (int p : { 9, 9, 0, 0, 0 })
        quiet.append(QJsonObject { { "day", "2024-05-01" }, { "points", p } });
    QTest::newRow("inactive first") << aspects({ { 5, 70 } }) << quiet
                                    << Sentences { { "progressdetail_coach_inactive", 2, {} },
                                           { "progressdetail_coach_best", 2, { { "name", "«A»" } } },
                                           { "progressdetail_coach_balanced", 2, { { "rating", 77 } } } };
    // The days end in 0, 5, 0. One day with points among the last three is enough to keep the
    // inactive sentence away.
    QJsonArray ten;
    for (int p : { 3, 3, 3, 3, 3, 3, 3, 0, 5, 0 })
        ten.append(QJsonObject { { "points", p } });
    QTest::newRow("0, 5, 0 is not inactive") << aspects({ { 5, 70 } }) << ten
                                             << Sentences { { "progressdetail_coach_best", 2, { { "name", "«A»" } } },
                                                    { "progressdetail_coach_balanced", 2, { { "rating", 77 } } } };
}

void ProgressRulesTest::coach()
{
    QFETCH(QJsonArray, aspectList);
    QFETCH(QJsonArray, timeline);
    QFETCH(Sentences, sentences);
    HomeFixture f;
    ProgressPageState state;
    // The overall rating is fixed at 77 for all rows, which is why the balanced sentences above
    // expect that number.
    const QJsonObject record { { "aspect_ratings", aspectList }, { "timeline", timeline }, { "overall_rating", 77 } };
    const QStringList choices = coachChoices(sentences);
    // Every seed gives one of the worded variants of exactly these sentences.
    for (quint32 seed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u }) {
        // Eight seeds sample the random choice in a repeatable way, so a failing text can be
        // produced again.
        state.seedRandom(seed);
        const QString text = state.coachText(record);
        // The whole text has to match, so a sentence too many, one missing or a changed order
        // fails as well as a wrong word.
        QVERIFY2(choices.contains(text), qPrintable(text));
    }
}

// One strong and one weak aspect give two sentences with 4 variants each, 16 texts in all, so two
// equal results are unlikely unless the seed decides the choice.
void ProgressRulesTest::coachVariantsFollowTheSeed()
{
    HomeFixture f;
    ProgressPageState a, b;
    const QJsonObject record { { "aspect_ratings", aspects({ { 5, 92 }, { 5, 50 } }) }, { "overall_rating", 60 } };
    a.seedRandom(42);
    b.seedRandom(42);
    QCOMPARE(a.coachText(record), b.coachText(record));
}

// The last two names are joined by the word for "and", earlier ones by a comma. The Persian row
// expects the Persian comma, so the separator depends on the language as well. No names give an
// empty text.
void ProgressRulesTest::joinNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("joined");
    QTest::newRow("none") << "en" << QStringList() << "";
    QTest::newRow("one") << "en" << QStringList { "«A»" } << "«A»";
    QTest::newRow("two in de") << "de" << QStringList { "«A»", "«B»" } << "«A» und «B»";
    QTest::newRow("three in en") << "en" << QStringList { "«A»", "«B»", "«C»" } << "«A», «B» and «C»";
    QTest::newRow("three in fa") << "fa" << QStringList { "«A»", "«B»", "«C»" } << "«A»، «B» و «C»";
}

void ProgressRulesTest::joinNames()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, names);
    QFETCH(QString, joined);
    setUiLanguageCode(lang);
    QCOMPARE(ProgressPageState::joinNames(names), joined);
    setUiLanguageCode(QStringLiteral("en"));
}

// The lower limits 0.85, 0.65, 0.45 and 0.25 belong to the better band. 0.849 and 0.249 check that
// a value just below a limit is not rounded up into it.
void ProgressRulesTest::scoreBand_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("colour");
    QTest::newRow("0.85") << 0.85 << "#58cc02";
    QTest::newRow("0.849") << 0.849 << "#a3e635";
    QTest::newRow("0.65") << 0.65 << "#a3e635";
    QTest::newRow("0.45") << 0.45 << "#d97706";
    QTest::newRow("0.25") << 0.25 << "#fb923c";
    QTest::newRow("0.249") << 0.249 << "#fb7185";
    // No answers give a ratio that falls into the lowest band, so the division by zero has to be
    // caught before the colour is chosen.
    QTest::newRow("0/0") << answerRatio(0, 0) << "#fb7185";
}

void ProgressRulesTest::scoreBand()
{
    QFETCH(double, fraction);
    QFETCH(QString, colour);
    // QColor::name() gives lower-case hex, so the expected colours are written that way.
    QCOMPARE(scoreBandColour(fraction).name(), colour);
}

// The fill is the rating's place within the band, (rating - floor) / (ceil - floor), held between
// 0 and 1. With 40 to 60, a rating of 55 gives 15 / 20 = 0.75, while 70 stops at 1 and 10 at 0.
void ProgressRulesTest::explainer_data()
{
    QTest::addColumn<QByteArray>("explainer");
    QTest::addColumn<double>("fill");
    QTest::newRow("three quarters") << QByteArray(R"({"band_floor":40,"band_ceil":60,"rating":55})") << 0.75;
    QTest::newRow("full") << QByteArray(R"({"band_floor":40,"band_ceil":60,"rating":70})") << 1.0;
    QTest::newRow("below the band") << QByteArray(R"({"band_floor":40,"band_ceil":60,"rating":10})") << 0.0;
    // A band of no width would divide by zero. The result is 0 even though the rating lies above
    // the band.
    QTest::newRow("floor = ceil") << QByteArray(R"({"band_floor":60,"band_ceil":60,"rating":70})") << 0.0;
    QTest::newRow("defaults 0..100") << QByteArray(R"({"rating":25})") << 0.25;
    // A rating sent as text is not converted here. It counts as 0, which is the floor of the
    // default band.
    QTest::newRow("text rating is 0") << QByteArray(R"({"rating":"55"})") << 0.0;
}

// Checks the calculation first and then the bar in the finished section, so the two cannot drift
// apart.
void ProgressRulesTest::explainer()
{
    QFETCH(QByteArray, explainer);
    QFETCH(double, fill);
    QCOMPARE(ProgressPageState::explainerFill(QJsonDocument::fromJson(explainer).object()), fill);
    HomeFixture f;
    ProgressPageState state;
    QWidget *section = state.ratingExplainerSection(QJsonObject { { "level", "B1" },
        { "rating_explainer", QJsonDocument::fromJson(explainer).object() } });
    auto *bar = section->findChild<ProgressBar *>(QStringLiteral("explainerBar"));
    // Stops the test here if the bar is missing, before the pointer is used.
    QVERIFY(bar);
    QCOMPARE(bar->value(), fill);
    // The section was built without a parent, so the test has to free it.
    delete section;
}

void ProgressRulesTest::nextLevelSentence_data()
{
    QTest::addColumn<QByteArray>("explainer");
    QTest::addColumn<QString>("sentence");
    // An explicit null for the next level means there is none. It wins over the count of 3, which
    // is ignored.
    QTest::newRow("highest level") << QByteArray(R"({"next_level":null,"correct_needed_for_next_level":3})")
                                   << textFor("w_progressdetail_maxlevel_text");
    QTest::newRow("count and next") << QByteArray(R"({"next_level":"B2","correct_needed_for_next_level":12})")
                                    << "12 more correct answers to move up from B1 to B2";
    // Without a count there is nothing to promise, so the sentence is empty and not filled with a
    // zero.
    QTest::newRow("no count") << QByteArray(R"({"next_level":"B2"})") << "";
}

void ProgressRulesTest::nextLevelSentence()
{
    QFETCH(QByteArray, explainer);
    QFETCH(QString, sentence);
    QCOMPARE(ProgressPageState::nextLevelSentence(QJsonDocument::fromJson(explainer).object(), QStringLiteral("B1")), sentence);
}

void ProgressRulesTest::abilities()
{
    HomeFixture f;
    // By position these are A untried, B 40, C 90, D untried, E 70, and F with a negative count
    // and the highest rating. F would come first if attempts were not checked.
    const QJsonArray list = aspects({ { 0, 0 }, { 4, 40 }, { 3, 90 }, { 0, 0 }, { 2, 70 }, { -1, 99 } });
    QStringList order;
    for (const QJsonObject &a : ProgressPageState::orderedAspects(asMapItems(list)))
        order << a.value("name_fa").toString();
    // Practised by rating, then the untried ones in list order; a negative count in neither.
    QCOMPARE(order, (QStringList { "C", "E", "B", "A", "D" }));
    ProgressPageState state;
    QWidget *section = state.abilitiesSection(QJsonObject { { "aspect_ratings", list } });
    QStringList values;
    for (QLabel *l : section->findChildren<QLabel *>(QStringLiteral("abilityValue")))
        values << l->text();
    // Untried aspects show a dash, so a missing rating cannot be mistaken for a rating of 0. There
    // are five values because F is left out here too.
    QCOMPARE(values, (QStringList { "90", "70", "40", "—", "—" }));
    delete section;
}

// A rating of 1 would fill 0.01 of the bar and hardly be seen, so the bar is raised to 0.03. The
// number beside it stays 1, and an untried aspect keeps an empty bar.
void ProgressRulesTest::lowAbilityBar()
{
    HomeFixture f;
    ProgressPageState state;
    QWidget *section = state.abilitiesSection(QJsonObject { { "aspect_ratings", aspects({ { 5, 1 }, { 0, 0 } }) } });
    const auto bars = section->findChildren<ProgressBar *>(QStringLiteral("abilityBar"));
    QCOMPARE(bars.size(), 2);
    QCOMPARE(bars.at(0)->value(), 0.03);
    QCOMPARE(bars.at(1)->value(), 0.0);
    auto *value = section->findChildren<QLabel *>(QStringLiteral("abilityValue")).first();
    QCOMPARE(value->text(), QStringLiteral("1"));
    // The same colour as the lowest band in scoreBand_data().
    QCOMPARE(value->palette().color(QPalette::WindowText).name(), QStringLiteral("#fb7185"));
    delete section;
}

void ProgressRulesTest::hardestLevel()
{
    HomeFixture f;
    // A1 has 75 percent and B1 has 50, so B1 is the hardest. A2 has zero attempts and B2 has no
    // count at all, and neither may win with a missing accuracy read as 0.
    const QList<QJsonObject> breakdown = asMapItems(QJsonDocument::fromJson(R"([{"level":"A1","attempts":4,"correct":3,"accuracy":75},
        {"level":"A2","attempts":0},{"level":"B1","attempts":2,"correct":1,"accuracy":50},{"level":"B2"}])").array());
    // The expected value is wrapped in an optional because QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(ProgressPageState::hardestLevel(breakdown), std::optional<QString>(QStringLiteral("B1")));
    QCOMPARE(ProgressPageState::hardestLevel({}), std::nullopt);
    ProgressPageState state;
    QJsonArray raw;
    for (const QJsonObject &o : breakdown)
        raw.append(o);
    // The section comes as a list of separate widgets without a parent. The checks below rely on
    // the positions: the card is at index 2 and the hint about the hardest level at index 3.
    const QList<QWidget *> items = state.levelBreakdownSection(QJsonObject { { "level_breakdown", raw } });
    QCOMPARE(items.size(), 4);
    auto *card = items.at(2);
    // All four levels get a row, including the two without practice.
    QCOMPARE(card->findChildren<QWidget *>(QStringLiteral("levelRow")).size(), 4);
    // Only levels with an accuracy show a percentage; those without answers say so.
    QCOMPARE(card->findChildren<QLabel *>(QStringLiteral("levelAccuracy")).size(), 2);
    // Index 1 is A2, the first level without attempts.
    QCOMPARE(card->findChildren<QLabel *>(QStringLiteral("levelText")).at(1)->text(), textFor("w_progressdetail_no_practice"));
    QVERIFY(plain(qobject_cast<QLabel *>(items.at(3))->text()).contains(QStringLiteral(" B1 ")));
    // Frees the widgets, which no layout has taken over. The pointers, card among them, must not
    // be used after this.
    qDeleteAll(items);
    // No answers at all: nothing, not even the spacer.
    QVERIFY(state.levelBreakdownSection(QJsonObject { { "level_breakdown", QJsonArray { QJsonObject { { "level", "A1" } } } } }).isEmpty());
}

void ProgressRulesTest::subcategoryToggle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("collapsedRows");
    QTest::addColumn<QString>("button");
    // Six rows are the collapsed limit, so exactly six need no button.
    QTest::newRow("six") << 6 << 6 << QString();
    // The seventh entry is the first one hidden, and the button gives the full count, not the
    // number hidden.
    QTest::newRow("seven") << 7 << 6 << "Show all (7)";
    QTest::newRow("none") << 0 << 0 << QString();
}

// Rebuilds the section after the click, because the expanded state is kept in the page state and
// not in the widgets.
void ProgressRulesTest::subcategoryToggle()
{
    QFETCH(int, count);
    QFETCH(int, collapsedRows);
    QFETCH(QString, button);
    HomeFixture f;
    QJsonArray subs;
    for (int i = 0; i < count; ++i)
        subs.append(QJsonObject { { "subcategory", QString("s%1").arg(i) }, { "accuracy", 50 }, { "total", 4 } });
    const QJsonObject record { { "subcategories", subs } };
    ProgressPageState state;
    std::unique_ptr<QWidget> section(state.subcategorySection(record));
    QCOMPARE(section->findChildren<QWidget *>(QStringLiteral("subcatRow")).size(), collapsedRows);
    QCOMPARE(bool(section->findChild<QWidget *>(QStringLiteral("subcatEmpty"))), count == 0);
    auto *toggle = section->findChild<QPushButton *>(QStringLiteral("subcatToggle"));
    QCOMPARE(bool(toggle), !button.isEmpty());
    // The rows with six entries and with none have no button, so there is nothing more to check
    // for them.
    if (!toggle)
        return;
    QCOMPARE(toggle->text(), button);
    toggle->click();
    QVERIFY(state.subcategoriesExpanded());
    // The new section is built before reset() frees the old one. The toggle pointer belongs to the
    // old section and is dead from here on, so the button is looked up again below.
    section.reset(state.subcategorySection(record));
    QCOMPARE(section->findChildren<QWidget *>(QStringLiteral("subcatRow")).size(), count);
    QCOMPARE(section->findChild<QPushButton *>(QStringLiteral("subcatToggle"))->text(), textFor("w_progressdetail_show_less"));
}

// The label is month and day without leading zeros. Persian changes the digits but keeps the
// Gregorian month and day, unlike the solar date in the list of quizzes. Text that is no date
// comes back unchanged.
void ProgressRulesTest::dayLabel_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << "en" << "2024-05-03" << "5/3";
    QTest::newRow("fa") << "fa" << "2024-05-03" << "۵/۳";
    QTest::newRow("not a date") << "en" << "last week" << "last week";
    QTest::newRow("empty") << "en" << "" << "";
}

void ProgressRulesTest::dayLabel()
{
    QFETCH(QString, lang);
    QFETCH(QString, day);
    QFETCH(QString, label);
    setUiLanguageCode(lang);
    QCOMPARE(ProgressPageState::dayLabel(day), label);
    setUiLanguageCode(QStringLiteral("en"));
}

// Feeds values of the wrong type through the readers and then through the sections, since a page
// must still come up when the server's record is malformed.
void ProgressRulesTest::recordShapes()
{
    HomeFixture f;
    const QJsonObject rec = parse(R"({"timeline":[1,"x",{"day":"2024-05-01","points":"7"},null],
        "aspect_ratings":{"not":"a list"},"level":5,"subcategories":[{"accuracy":"high","total":[1]}],
        "rating_explainer":[1,2]})");
    // Of the four entries just the object is kept. The number, the text and the null are dropped.
    QCOMPARE(record::maps(rec, "timeline").size(), 1);
    // The points are the text "7", and this reader does not convert text, so the result is 0.
    QCOMPARE(record::number(record::maps(rec, "timeline").first(), "points"), 0.0);
    // An object in place of a list gives an empty list, the same as a missing key on the next
    // line.
    QVERIFY(record::maps(rec, "aspect_ratings").isEmpty());
    QVERIFY(record::maps(rec, "missing").isEmpty());
    // In the other direction a number is turned into text.
    QCOMPARE(record::text(rec, "level"), QStringLiteral("5"));
    // A list has no text form, so the given fallback is returned.
    QCOMPARE(record::text(rec, "subcategories", "none"), QStringLiteral("none"));
    // No section fails on it: the explainer that is no map takes no room.
    ProgressPageState state;
    std::unique_ptr<QWidget> ex(state.ratingExplainerSection(rec));
    // The section returns an empty widget and not null, so a caller can add it to a layout without
    // checking.
    QCOMPARE(ex->size(), QSize(0, 0));
    std::unique_ptr<QWidget> ab(state.abilitiesSection(rec));
    QCOMPARE(ab->size(), QSize(0, 0));
    std::unique_ptr<QWidget> tl(state.timelineSection(rec));
    // One usable day is enough for the chart, even though its points read as 0.
    QVERIFY(tl->findChild<QWidget *>(QStringLiteral("timelineChart")));
    std::unique_ptr<QWidget> sub(state.subcategorySection(rec));
    // The accuracy is the word "high", which reads as 0, and the row is still drawn.
    QCOMPARE(sub->findChildren<QLabel *>(QStringLiteral("subcatAccuracy")).first()->text(), QStringLiteral("0%"));
    QVERIFY(!state.coachText(rec).isEmpty());
}

// The local table comes first, by UI language. Category 502 has no English name and falls back to
// the German one. Id 777 is not in the table, so the name sent by the server is used.
void ProgressRulesTest::categoryNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("de") << "de" << qint64(501) << "Verben";
    QTest::newRow("en") << "en" << qint64(501) << "Verbs";
    QTest::newRow("en without English name") << "en" << qint64(502) << "Artikel";
    QTest::newRow("fa") << "fa" << qint64(501) << "فعل";
    QTest::newRow("not local") << "en" << qint64(777) << "سرور";
}

void ProgressRulesTest::categoryNames()
{
    QFETCH(QString, lang);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    HomeFixture f;
    // A plain INSERT fails on an id that is already taken, so 501 and 502 must be free in the
    // fixture's database.
    LocalDb::instance().execute(QStringLiteral("INSERT INTO categories (id, slug, name_fa, name_de, name_en) VALUES "
                                               "(501, 'verbs', 'فعل', 'Verben', 'Verbs'), (502, 'articles', 'حرف', 'Artikel', NULL)"));
    setUiLanguageCode(lang);
    QCOMPARE(categoryNameOr(id, QStringLiteral("سرور")), name);
    QCOMPARE(ProgressPageState::aspectName(QJsonObject { { "category_id", id }, { "name_fa", "سرور" } }), name);
    QCOMPARE(FocusPageState::categoryDisplayName(id, QStringLiteral("سرور")), name);
    const QString solo = soloCategoryName(QJsonObject { { "category_id", id }, { "category_name_fa", "سرور" } });
    // In Persian the quiz list keeps the name from the record and does not look at the local
    // table, hence the different expectation for that language.
    QCOMPARE(solo, lang == QLatin1String("fa") ? QStringLiteral("سرور") : name);
    // A record without a category id cannot be looked up, so its own name stands.
    QCOMPARE(FocusPageState::categoryDisplayName(std::nullopt, QStringLiteral("سرور")), QStringLiteral("سرور"));
}

void ProgressRulesTest::focusLists_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("weak");
    QTest::addColumn<QString>("strongest");
    QTest::addColumn<int>("weakSubs");
    QTest::addColumn<int>("untried");
    QTest::addColumn<bool>("allStrong");
    // Weak means practised and below 65, sorted from the lowest and cut to three. b with 64 is
    // weak too but comes fourth after 10, 30 and 50, so it is dropped.
    QTest::newRow("weak three by rating") << QByteArray(R"({"aspect_ratings":[
        {"name_fa":"a","attempts":1,"rating":10},{"name_fa":"b","attempts":1,"rating":64},{"name_fa":"c","attempts":1,"rating":30},
        {"name_fa":"d","attempts":1,"rating":70},{"name_fa":"e","attempts":1,"rating":50}]})")
                                          << QStringList { "a", "c", "e" } << "d" << 0 << 0 << false;
    // The limit of 65 itself is not weak. b has no attempts, so it counts as untried and does not
    // spoil the all-strong result.
    QTest::newRow("65 is not weak") << QByteArray(R"({"aspect_ratings":[{"name_fa":"a","attempts":2,"rating":65},{"name_fa":"b","attempts":0}]})")
                                    << QStringList() << "a" << 0 << 1 << true;
    // A subcategory is weak from 3 answers on and below 70 percent. Only the first entry passes:
    // the second has 2 answers, the third is exactly at 70, and the last has no accuracy to judge
    // by.
    QTest::newRow("subcategory limits") << QByteArray(R"({"subcategories":[{"total":3,"accuracy":69},{"total":2,"accuracy":10},
        {"total":9,"accuracy":70},{"total":9}]})")
                                        << QStringList() << "" << 1 << 0 << false;
    QTest::newRow("seven weak subcategories, six shown") << QByteArray(R"({"subcategories":[{"total":3,"accuracy":1},{"total":3,"accuracy":1},
        {"total":3,"accuracy":1},{"total":3,"accuracy":1},{"total":3,"accuracy":1},{"total":3,"accuracy":1},{"total":3,"accuracy":1}]})")
                                                         << QStringList() << "" << 6 << 0 << false;
    // The list is built by hand, with a comma in front of every entry except the first.
    QByteArray ten = "{\"aspect_ratings\":[";
    for (int i = 0; i < 10; ++i)
        ten += QByteArray(i ? "," : "") + "{\"attempts\":0}";
    ten += "]}";
    // Four of the ten are returned. All-strong is true although nothing was practised, because it
    // asks for the absence of weak entries and not for good ratings.
    QTest::newRow("ten untried, four shown") << ten << QStringList() << "" << 0 << 4 << true;
}

void ProgressRulesTest::focusLists()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, weak);
    QFETCH(QString, strongest);
    QFETCH(int, weakSubs);
    QFETCH(int, untried);
    QFETCH(bool, allStrong);
    const QJsonObject data = QJsonDocument::fromJson(record).object();
    QStringList names;
    for (const QJsonObject &c : FocusPageState::weakCategories(data))
        names << c.value("name_fa").toString();
    QCOMPARE(names, weak);
    const auto best = FocusPageState::strongestCategory(data);
    // A record without practised categories has no strongest one. The empty optional is turned
    // into an empty text to compare with the column.
    QCOMPARE(best ? best->value("name_fa").toString() : QString(), strongest);
    QCOMPARE(FocusPageState::weakSubcategories(data).size(), weakSubs);
    QCOMPARE(FocusPageState::untriedCategories(data).size(), untried);
    QCOMPARE(FocusPageState::allStrong(data), allStrong);
}

// The text is cut at the first blank and is not parsed as a date, so a stamp with a "T" between
// date and time comes back whole.
void ProgressRulesTest::historyDatePart_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("date");
    QTest::newRow("date and time") << "2024-05-01 18:20:11" << "2024-05-01";
    QTest::newRow("no blank") << "2024-05-01T18:20" << "2024-05-01T18:20";
    QTest::newRow("empty") << "" << "";
}

void ProgressRulesTest::historyDatePart()
{
    QFETCH(QString, createdAt);
    QFETCH(QString, date);
    // The leading :: picks the free function, which this slot's own name would hide.
    QCOMPARE(::historyDatePart(createdAt), date);
}

// The code columns are QVariant so that a missing code can be told from one that is merely
// unknown. Both end in the same fallback emoji and colours.
void ProgressRulesTest::avatarTables_data()
{
    QTest::addColumn<QVariant>("avatar");
    QTest::addColumn<QString>("emoji");
    QTest::addColumn<QVariant>("frame");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("known") << QVariant("fox") << "🦊" << QVariant("sunset") << "#fb923c" << "#f472b6";
    QTest::newRow("unknown") << QVariant("yeti") << "🧑" << QVariant("plaid") << "#88caec" << "#8b5cf6";
    QTest::newRow("missing") << QVariant() << "🧑" << QVariant() << "#88caec" << "#8b5cf6";
}

void ProgressRulesTest::avatarTables()
{
    QFETCH(QVariant, avatar);
    QFETCH(QString, emoji);
    QFETCH(QVariant, frame);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // An invalid variant becomes an empty optional, and any valid one is passed on as text.
    const auto code = [](const QVariant &v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };
    QCOMPARE(avatarEmoji(code(avatar)), emoji);
    const auto [a, b] = frameColors(code(frame));
    QCOMPARE(a.name(), first);
    QCOMPARE(b.name(), second);
    // The widget gets the same raw codes as the tables, so this checks that it falls back in the
    // same way and does not need the caller to clean up unknown codes.
    FramedAvatar drawn(FramedAvatarArgs { code(avatar), code(frame), std::nullopt, 60, std::nullopt });
    QCOMPARE(drawn.emoji(), emoji);
    QCOMPARE(drawn.frame().first.name(), first);
    // The ring is 5.5 wide for a size of 100, a fraction that would be lost if the width were
    // rounded to whole pixels.
    QCOMPARE(FramedAvatar::ringWidth(100), 5.5);
}

QV_TEST(ProgressRulesTest)
#include "progress_rules_test.moc"
