/*
 * Checks the rules behind the practice hub as plain functions, without a page, a server or a
 * database. The tests are table driven: a slot ending in _data adds columns and rows, and the slot
 * of the same name fetches them by column name and compares one or more results. Small builders
 * make topics and subtopics from bare counts, so a row shows exactly the numbers that decide its
 * outcome. Many rows sit on a boundary, and a changed limit or fallback should show up as one
 * named row.
 */
#include "quiz/practice/hub_page_state.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/practice/topic_filter.h"
#include "quiz/practice/topic_practice_start.h"
#include "support/qv_test.h"

#include <QJsonDocument>

// Qt Test keeps the cells of a table in QVariant, so both types must be declared to the meta type
// system before addColumn uses them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(PracticeCategory)
Q_DECLARE_METATYPE(SubcategoryStat)

namespace {

// The counts are neighbouring parameters of one type, so swapping ok and wrong compiles without a
// word. The English name stays unset and the Persian one is the same for all topics, which leaves
// the German name to tell them apart.
PracticeCategory rulesTopic(qint64 id, qint64 n, qint64 ok, qint64 wrong, QString de = QStringLiteral("Thema"))
{
    PracticeCategory t;
    t.id = id;
    t.n = n;
    t.ok = ok;
    t.wrong = wrong;
    t.nameDe = std::move(de);
    t.nameFa = QStringLiteral("موضوع");
    return t;
}

// Here done is given separately from ok, because the two can differ for a subtopic and the filters
// must read the right one.
SubcategoryStat rulesSub(QString name, qint64 n, qint64 done, qint64 ok, qint64 wrong)
{
    SubcategoryStat s;
    s.name = std::move(name);
    s.n = n;
    s.done = done;
    s.ok = ok;
    s.wrong = wrong;
    return s;
}

// Keeps the order of the list, so one comparison covers both which topics are shown and how they
// are sorted.
QList<qint64> idsIn(const QList<PracticeCategory> &topics)
{
    QList<qint64> out;
    for (const PracticeCategory &t : topics)
        out << t.id;
    return out;
}

} // namespace

class PracticeRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void icon_data();
    void icon();
    void hexColor_data();
    void hexColor();
    void mapName_data();
    void mapName();
    void filters_data();
    void filters();
    void sorts_data();
    void sorts();
    void search_data();
    void search();
    void startChoices_data();
    void startChoices();
    void weakest_data();
    void weakest();
};

void PracticeRulesTest::icon_data()
{
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("icon");
    // The leading "zh-" is dropped before the lookup, as "en-" is in the next row.
    QTest::newRow("zh-grammar") << "zh-grammar"
                                << "account_tree";
    QTest::newRow("en-time") << "en-time"
                             << "schedule";
    // The rest of the slug must match as a whole. A search for "grammar" inside it would wrongly
    // give account_tree instead of the default "school".
    QTest::newRow("grammar-basics is no grammar") << "grammar-basics"
                                                  << "school";
    QTest::newRow("de- prefix is not removed") << "de-vocab"
                                               << "school";
    QTest::newRow("gender") << "gender"
                            << "label";
    QTest::newRow("bild") << "bild"
                          << "image";
    QTest::newRow("none") << "<none>"
                          << "school";
}

void PracticeRulesTest::icon()
{
    QFETCH(QString, slug);
    QFETCH(QString, icon);
    QCOMPARE(categoryIcon(slug == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(slug)), icon);
}

void PracticeRulesTest::hexColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // In the short form the digits are doubled: 0, a, 0 become 00, aa, 00. The leading ff in the
    // expected text is full opacity.
    QTest::newRow("#0a0") << "#0a0"
                          << "#ff00aa00";
    QTest::newRow("#F59E0B") << "#F59E0B"
                             << "#fff59e0b";
    // Surrounding blanks and both # signs are removed before the digits are counted.
    QTest::newRow("blanks and two #") << " ##abcdef "
                                      << "#ffabcdef";
    QTest::newRow("#12345") << "#12345"
                            << "fallback";
    QTest::newRow("zzzzzz") << "zzzzzz"
                            << "fallback";
    // Six characters long, and a lenient number parser would accept the sign, but a plus is not a
    // hex digit.
    QTest::newRow("signed") << "+12345"
                            << "fallback";
    QTest::newRow("none") << "<none>"
                          << "fallback";
}

void PracticeRulesTest::hexColor()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // None of the rows expects this colour as a parsed result, so getting it back can only mean
    // that the text was refused.
    const QColor fallback(1, 2, 3);
    const QColor got
        = parseHexColor(text == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(text), fallback);
    // The name is compared in the HexArgb form, which puts alpha first and uses lower case. That
    // is why "#F59E0B" is expected as "#fff59e0b".
    if (expected == QLatin1String("fallback"))
        QCOMPARE(got, fallback);
    else
        QCOMPARE(got.name(QColor::HexArgb), expected);
}

void PracticeRulesTest::mapName_data()
{
    QTest::addColumn<QString>("json");
    // The language travels as an int, a type that Qt Test knows already, and is cast back in the
    // test.
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("expected");
    const QString full = R"({"name_fa":"فا","name_en":"En","name_de":"De"})";
    QTest::newRow("fa") << full << int(Lang::fa) << "فا";
    QTest::newRow("en") << full << int(Lang::en) << "En";
    QTest::newRow("de") << full << int(Lang::de) << "De";
    // For English, a German name that is present wins over the Persian one even when it is empty.
    // In the next row the key is missing, and the Persian name is used.
    QTest::newRow("en empty, de present but empty")
        << R"({"name_fa":"فا","name_en":"","name_de":""})" << int(Lang::en) << "";
    QTest::newRow("en empty, de missing") << R"({"name_fa":"فا","name_en":""})" << int(Lang::en) << "فا";
    // In German an empty name does fall back to Persian, unlike the empty German name met on the
    // way from English above.
    QTest::newRow("de empty falls back to fa") << R"({"name_fa":"فا","name_de":""})" << int(Lang::de) << "فا";
    // Persian is the end of the chain: a missing name gives an empty string, although an English
    // one is there.
    QTest::newRow("fa missing") << R"({"name_en":"En"})" << int(Lang::fa) << "";
}

void PracticeRulesTest::mapName()
{
    QFETCH(QString, json);
    QFETCH(int, lang);
    QFETCH(QString, expected);
    QCOMPARE(categoryName(QJsonDocument::fromJson(json.toUtf8()).object(), Lang(lang)), expected);
}

void PracticeRulesTest::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<PracticeCategory>("topic");
    QTest::addColumn<bool>("topicPasses");
    QTest::addColumn<SubcategoryStat>("sub");
    QTest::addColumn<bool>("subPasses");
    // hardest: at least 5 answers and less than 70 % right.
    QTest::newRow("hardest 3 right 1 wrong (4 answers)")
        << "hardest" << rulesTopic(1, 10, 3, 1) << false << rulesSub("s", 10, 3, 3, 1) << false;
    // 3 of 5 answers is 0.6, which meets both conditions: enough answers and a share below 0.7.
    QTest::newRow("hardest 3 right 2 wrong (0.6)")
        << "hardest" << rulesTopic(1, 10, 3, 2) << true << rulesSub("s", 10, 3, 3, 2) << true;
    // 7 of 10 lies exactly on the limit, and the comparison is strict, so it does not pass.
    QTest::newRow("hardest 0.7 is not") << "hardest" << rulesTopic(1, 20, 7, 3) << false << rulesSub("s", 20, 7, 7, 3)
                                        << false;
    // Comparing 0 mastered with 0 questions would hold, so an empty topic has to be ruled out
    // explicitly.
    QTest::newRow("done with n = 0 never")
        << "done" << rulesTopic(1, 0, 0, 0) << false << rulesSub("s", 0, 0, 0, 0) << false;
    // All mastered, two also in the mistakes: the subtopic counts done, the topic (ok) does not.
    QTest::newRow("done: subtopic by done, topic by ok")
        << "done" << rulesTopic(1, 5, 3, 2) << false << rulesSub("s", 5, 5, 3, 2) << true;
    // One wrong answer is enough to count as started, even with nothing mastered.
    QTest::newRow("started") << "started" << rulesTopic(1, 5, 0, 1) << true << rulesSub("s", 5, 0, 0, 1) << true;
    QTest::newRow("new") << "new" << rulesTopic(1, 5, 0, 0) << true << rulesSub("s", 5, 0, 0, 0) << true;
    QTest::newRow("new after an answer") << "new" << rulesTopic(1, 5, 1, 0) << false << rulesSub("s", 5, 1, 1, 0)
                                         << false;
    QTest::newRow("mistakes") << "mistakes" << rulesTopic(1, 5, 4, 0) << false << rulesSub("s", 5, 4, 4, 0) << false;
    // An unknown name must not hide anything, not even a topic without questions.
    QTest::newRow("unknown filter passes")
        << "zzz" << rulesTopic(1, 0, 0, 0) << true << rulesSub("s", 0, 0, 0, 0) << true;
}

void PracticeRulesTest::filters()
{
    QFETCH(QString, filter);
    QFETCH(PracticeCategory, topic);
    QFETCH(bool, topicPasses);
    QFETCH(SubcategoryStat, sub);
    QFETCH(bool, subPasses);
    // The same filter name goes through both functions, as topics and subtopics are judged from
    // different fields and could drift apart.
    QCOMPARE(topicPassesFilter(topic, filter), topicPasses);
    QCOMPARE(subtopicPassesFilter(sub, filter), subPasses);
}

void PracticeRulesTest::sorts_data()
{
    QTest::addColumn<QString>("sort");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<qint64>>("order");
    // 1: untouched (20 questions); 2: 1 of 4 right; 3: 3 of 4 right; 4: 5 of 5 right (n = 5).
    QTest::newRow("default keeps the list") << "default" << true << QList<qint64> { 1, 2, 3, 4 };
    // The shares of right answers are 0.25 for topic 2, 0.75 for topic 3 and 1 for topic 4. Topic
    // 1 has no answers and thus no share, and is placed just before the complete one.
    QTest::newRow("needs: untouched after every ratio below 1") << "needs" << false << QList<qint64> { 2, 3, 1, 4 };
    QTest::newRow("needs descending") << "needs" << true << QList<qint64> { 1, 4, 3, 2 };
    QTest::newRow("least") << "least" << false << QList<qint64> { 1, 2, 3, 4 };
    QTest::newRow("size descending") << "size" << true << QList<qint64> { 1, 2, 3, 4 };
    // Right answers over all questions are 0, 1/15, 3/10 and 5/5, so the ascending order equals
    // the given one.
    QTest::newRow("progress") << "progress" << false << QList<qint64> { 1, 2, 3, 4 };
    // alpha, beta, Clock, Delta: capitals must not matter. A comparison by character code would
    // put Clock and Delta in front.
    QTest::newRow("name") << "name" << false << QList<qint64> { 4, 2, 1, 3 };
}

void PracticeRulesTest::sorts()
{
    QFETCH(QString, sort);
    QFETCH(bool, descending);
    QFETCH(QList<qint64>, order);
    const QList<PracticeCategory> topics { rulesTopic(1, 20, 0, 0, QStringLiteral("Clock")),
        rulesTopic(2, 15, 1, 3, QStringLiteral("beta")), rulesTopic(3, 10, 3, 1, QStringLiteral("Delta")),
        rulesTopic(4, 5, 5, 0, QStringLiteral("alpha")) };
    // The filter lets everything through and the search text is empty, so the order depends on the
    // sort alone. German is used because the names differ in that language.
    QCOMPARE(idsIn(shownTopics(topics, TopicFilter::all, sort, descending, {}, Lang::de)), order);
}

void PracticeRulesTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QList<qint64>>("topics");
    QTest::addColumn<QStringList>("subs");
    // A text of blanks counts as no search, so everything stays.
    QTest::newRow("empty") << "   " << int(Lang::en) << QList<qint64> { 1, 2 } << QStringList { "خانه", "کار" };
    QTest::newRow("blanks and capitals") << "  VERB " << int(Lang::en) << QList<qint64> { 1 } << QStringList {};
    // The text is found inside "Uhrzeit". The German name is searched whatever the interface
    // language is, and a part of the word is enough.
    QTest::newRow("German name in the English UI") << "zeit" << int(Lang::en) << QList<qint64> { 2 } << QStringList {};
    QTest::newRow("subtopic without English by its Persian name")
        << "خانه" << int(Lang::en) << QList<qint64> {} << QStringList { "خانه" };
    QTest::newRow("subtopic by its English name")
        << "WORK" << int(Lang::en) << QList<qint64> {} << QStringList { "کار" };
}

void PracticeRulesTest::search()
{
    QFETCH(QString, text);
    QFETCH(int, lang);
    QFETCH(QList<qint64>, topics);
    QFETCH(QStringList, subs);
    PracticeCategory verbs = rulesTopic(1, 3, 0, 0, QStringLiteral("Verben"));
    verbs.nameEn = QStringLiteral("Verbs");
    PracticeCategory time = rulesTopic(2, 3, 0, 0, QStringLiteral("Uhrzeit"));
    time.nameEn = QStringLiteral("Time");
    QCOMPARE(
        idsIn(shownTopics({ verbs, time }, TopicFilter::all, TopicSort::byDefault, false, text, Lang(lang))), topics);
    // A subtopic's name is the Persian one. The English name is set on this one only, so the other
    // has to be found without it.
    SubcategoryStat work = rulesSub(QStringLiteral("کار"), 2, 0, 0, 0);
    work.en = QStringLiteral("Work");
    QStringList shown;
    for (const SubcategoryStat &s : shownSubtopics({ rulesSub(QStringLiteral("خانه"), 2, 0, 0, 0), work },
             TopicFilter::all, TopicSort::byDefault, false, text, Lang(lang)))
        shown << s.name;
    QCOMPARE(shown, subs);
}

void PracticeRulesTest::startChoices_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("fresh");
    QTest::addColumn<qint64>("wrong");
    QTest::addColumn<qint64>("correct");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("reset");
    // The chosen mode has no questions, so another is suggested. The right ones are not offered as
    // long as there are wrong ones to repeat.
    QTest::newRow("new: 0 new, 3 wrong, 5 right -> wrong only")
        << "new" << qint64(0) << qint64(3) << qint64(5) << QStringList { "wrong" } << true;
    QTest::newRow("new: no wrong -> correct")
        << "new" << qint64(0) << qint64(0) << qint64(5) << QStringList { "correct" } << true;
    // With nothing to offer, the list is empty and there is nothing to reset either.
    QTest::newRow("all zero: cancel only") << "new" << qint64(0) << qint64(0) << qint64(0) << QStringList {} << false;
    // Here both other modes are offered when they have questions, with the new ones in front.
    QTest::newRow("wrong: new then correct")
        << "wrong" << qint64(2) << qint64(0) << qint64(1) << QStringList { "new", "correct" } << true;
    QTest::newRow("correct: new then wrong")
        << "correct" << qint64(2) << qint64(4) << qint64(0) << QStringList { "new", "wrong" } << true;
}

void PracticeRulesTest::startChoices()
{
    QFETCH(QString, mode);
    QFETCH(qint64, fresh);
    QFETCH(qint64, wrong);
    QFETCH(qint64, correct);
    QFETCH(QStringList, choices);
    QFETCH(bool, reset);
    // The struct is filled in the order correct, fresh, wrong, which is not the order of the
    // columns. All three are numbers, so a swap would compile.
    const PracticeModeCounts counts { correct, fresh, wrong };
    QCOMPARE(practiceStartChoices(mode, counts), choices);
    QCOMPARE(practiceStartOffersReset(counts), reset);
    QCOMPARE(practiceModeCount(mode, counts),
        mode == QLatin1String("wrong")         ? wrong
            : mode == QLatin1String("correct") ? correct
                                               : fresh);
}

void PracticeRulesTest::weakest_data()
{
    QTest::addColumn<QList<PracticeCategory>>("topics");
    QTest::addColumn<qint64>("weakest"); // 0: none
    // 0.8 is still weak enough to be suggested and the next row's 0.85 is not, so the limit lies
    // above 0.8 and at most at 0.85.
    QTest::newRow("4 right of 5 (0.8) is shown") << QList<PracticeCategory> { rulesTopic(1, 9, 4, 1) } << qint64(1);
    QTest::newRow("17 right of 20 (0.85) is not") << QList<PracticeCategory> { rulesTopic(1, 30, 17, 3) } << qint64(0);
    // One right of four is a poor share, but four answers are too few to judge by.
    QTest::newRow("4 answers are too few") << QList<PracticeCategory> { rulesTopic(1, 9, 1, 3) } << qint64(0);
    QTest::newRow("no wrong answer: not a candidate")
        << QList<PracticeCategory> { rulesTopic(1, 9, 5, 0) } << qint64(0);
    // The shares are 0.6 and 0.2. The third topic has no answers, so it must not enter as a share
    // of 0, which would win.
    QTest::newRow("the lowest share wins")
        << QList<PracticeCategory> { rulesTopic(1, 20, 6, 4), rulesTopic(2, 20, 2, 8), rulesTopic(3, 20, 0, 0) }
        << qint64(2);
}

void PracticeRulesTest::weakest()
{
    QFETCH(QList<PracticeCategory>, topics);
    QFETCH(qint64, weakest);
    const std::optional<PracticeCategory> got = weakestTopic(topics);
    // 0 stands for "no topic" here, which works because the ids in the table start at 1.
    QCOMPARE(got ? got->id : qint64(0), weakest);
}

QV_TEST(PracticeRulesTest)
#include "practice_rules_test.moc"
