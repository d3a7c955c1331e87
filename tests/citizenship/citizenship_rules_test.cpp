// The citizenship rules without widgets: the clock text, the level gate, the federal states, the
// question tags and translations, topic titles, history numbers, the hand-in body and the reading
// of a graded result.
#include "citizenship/citizenship_rules.h"
#include "ui/values/localized_field.h"
#include "citizenship_fixture.h"
#include "support/qv_test.h"

using namespace einbtest;

// Most tests call one rule function with plain values. unlockByLevel alone builds an EinbFixture,
// because it needs a signed-in user. Several tests switch the UI language, which is shared by the
// whole program, so cleanup() has to put it back.
class CitizenshipRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void clockText_data();
    void clockText();
    void unlockByLevel_data();
    void unlockByLevel();
    void stateNames_data();
    void stateNames();
    void questionTag_data();
    void questionTag();
    void promptTranslation_data();
    void promptTranslation();
    void topicTitles_data();
    void topicTitles();
    void historyNumbers_data();
    void historyNumbers();
    void answersKeepFirstOrder();
    void submitBody();
    void resultFigures_data();
    void resultFigures();
    void reviewOptions_data();
    void reviewOptions();
    void reviewSelectionAndLookup();
    void startMapChecks_data();
    void startMapChecks();
};

// Qt Test calls this after each test function and each data row. Without it the language set by
// one row would still hold in the next test.
void CitizenshipRulesTest::cleanup() { setUiLanguageCode(QStringLiteral("fa")); }

// Minutes are not split into hours, so 3600 seconds read "60:00". 427 seconds are 7 × 60 + 7 and
// read "07:07", with both parts padded to two digits. Negative values stop at zero, so a clock
// that has run over never shows a minus sign.
void CitizenshipRulesTest::clockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("an hour") << 3600 << "60:00";
    QTest::newRow("seven and seven") << 427 << "07:07";
    QTest::newRow("last minute") << 59 << "00:59";
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("below zero") << -5 << "00:00";
}

void CitizenshipRulesTest::clockText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatClock(seconds), text);
}

// B1 is the lowest level here that unlocks, and an unknown level stays locked instead of being let
// through.
void CitizenshipRulesTest::unlockByLevel_data()
{
    QTest::addColumn<QString>("level"); // empty: a guest
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("guest") << QString() << false;
    QTest::newRow("A1") << "A1" << false;
    QTest::newRow("A2") << "A2" << false;
    QTest::newRow("B1") << "B1" << true;
    QTest::newRow("C1") << "C1" << true;
    QTest::newRow("unknown") << "X" << false;
}

void CitizenshipRulesTest::unlockByLevel()
{
    QFETCH(QString, level);
    QFETCH(bool, unlocked);
    EinbFixture f;
    // An empty level skips the sign-in, which leaves the guest case.
    if (!level.isEmpty())
        f.signIn(level);
    // A guest counts as A1 for the gate but gets B1 as session level. A signed-in user's own level
    // is used for both, so A2 stays A2 and even "X" comes back unchanged.
    QCOMPARE(citizenshipLevel(), level.isEmpty() ? QStringLiteral("A1") : level);
    QCOMPARE(isCitizenshipUnlocked(), unlocked);
    QCOMPARE(citizenshipSessionLevel(), level.isEmpty() ? QStringLiteral("B1") : level);
}

// The German name is the key for the lookup. Persian shows its own name with the German one in
// brackets, English shows the translation, and German shows the key. A name that is not a state
// comes back as it is, not as an empty text.
void CitizenshipRulesTest::stateNames_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fa") << "fa" << "Bayern" << "بایرن (Bayern)";
    QTest::newRow("en") << "en" << "Bayern" << "Bavaria";
    QTest::newRow("de") << "de" << "Bayern" << "Bayern";
    QTest::newRow("en last") << "en" << "Thüringen" << "Thuringia";
    QTest::newRow("not a state") << "fa" << "Atlantis" << "Atlantis";
}

void CitizenshipRulesTest::stateNames()
{
    QFETCH(QString, lang);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    setUiLanguageCode(lang);
    QCOMPARE(bare(stateDisplayName(name)), shown);
    // The list does not depend on the language: its size and its first entries are checked again
    // under each language the rows set.
    QCOMPARE(germanStates().size(), 16);
    QCOMPARE(germanStates().first(), QStringLiteral("Baden-Württemberg"));
    QCOMPARE(germanStates().at(1), QStringLiteral("Bayern"));
}

// The presence of einb_state decides between the two wordings, and einb_num may be a number or a
// text.
void CitizenshipRulesTest::questionTag_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("tag"); // "-": none
    QTest::newRow("general") << "en" << QJsonObject { { "einb_num", 12 } } << "Catalogue no. 12";
    QTest::newRow("state") << "en" << QJsonObject { { "einb_num", "3" }, { "einb_state", "Bayern" } }
                           << "State question 3 · Bayern";
    // The digits follow the UI language, but the state name stays German, unlike in
    // stateDisplayName().
    QTest::newRow("state fa") << "fa" << QJsonObject { { "einb_num", 3 }, { "einb_state", "Bayern" } }
                              << "سؤال ایالتی ۳ · Bayern";
    // Without a number there is no tag at all, even when the state is known.
    QTest::newRow("no number") << "en" << QJsonObject { { "einb_state", "Bayern" } } << "-";
}

void CitizenshipRulesTest::questionTag()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, question);
    QFETCH(QString, tag);
    setUiLanguageCode(lang);
    const std::optional<QString> got = examQuestionTag(question);
    // "-" stands for an empty optional, so one text column can hold both outcomes.
    QCOMPARE(got ? bare(*got) : QStringLiteral("-"), bare(tag));
}

// A translation is given only for a UI language other than German, and only when it has visible
// text.
void CitizenshipRulesTest::promptTranslation_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("translation"); // "-": none
    const QJsonObject q { { "prompt_de", "Wer wählt?" }, { "prompt_fa", "چه کسی رأی می‌دهد؟" }, { "prompt_en", "Who votes?" } };
    QTest::newRow("fa") << "fa" << q << "چه کسی رأی می‌دهد؟";
    QTest::newRow("en") << "en" << q << "Who votes?";
    QTest::newRow("de") << "de" << q << "-";
    // Two spaces count as no translation, so no blank line would be shown.
    QTest::newRow("blank en") << "en" << QJsonObject { { "prompt_en", "  " } } << "-";
    // The English text does not step in for a missing Persian one. Topic titles behave differently
    // and do fall back.
    QTest::newRow("missing fa") << "fa" << QJsonObject { { "prompt_en", "Who?" } } << "-";
}

void CitizenshipRulesTest::promptTranslation()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, question);
    QFETCH(QString, translation);
    setUiLanguageCode(lang);
    const std::optional<QString> got = examPromptTranslation(question);
    QCOMPARE(got ? bare(*got) : QStringLiteral("-"), bare(translation));
}

// name holds the Persian title and is also the fallback, both for an empty name_en and for a
// missing name_de. A topic with a name thus keeps a title in all three languages.
void CitizenshipRulesTest::topicTitles_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("topic");
    QTest::addColumn<QString>("title");
    const QJsonObject t { { "name", "تاریخ" }, { "name_en", "History" }, { "name_de", "Geschichte" } };
    QTest::newRow("fa") << "fa" << t << "تاریخ";
    QTest::newRow("en") << "en" << t << "History";
    QTest::newRow("de") << "de" << t << "Geschichte";
    QTest::newRow("en empty") << "en" << QJsonObject { { "name", "تاریخ" }, { "name_en", "" } } << "تاریخ";
    QTest::newRow("de missing") << "de" << QJsonObject { { "name", "تاریخ" } } << "تاریخ";
}

void CitizenshipRulesTest::topicTitles()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, topic);
    QFETCH(QString, title);
    setUiLanguageCode(lang);
    QCOMPARE(topicTitle(topic), title);
}

// Counts may arrive as numbers or as text, and whatever cannot be read becomes 0. A fraction is
// cut and not rounded: 12.9 gives 12.
void CitizenshipRulesTest::historyNumbers_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("count");
    QTest::newRow("number") << QJsonValue(17) << 17;
    QTest::newRow("text") << QJsonValue("12") << 12;
    QTest::newRow("not a number") << QJsonValue("x") << 0;
    QTest::newRow("missing") << QJsonValue() << 0;
    QTest::newRow("fraction") << QJsonValue(12.9) << 12;
}

void CitizenshipRulesTest::historyNumbers()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, count);
    QCOMPARE(lenientCount(value), count);
    // The text is trimmed and then loses its seconds without rounding, so 10:15:59 becomes 10:15.
    // A date without a time is short enough to stay whole.
    QCOMPARE(historyTimeText(QJsonValue("  2026-03-01 10:15:59  ")), QStringLiteral("2026-03-01 10:15"));
    QCOMPARE(historyTimeText(QJsonValue("2026-03-01")), QStringLiteral("2026-03-01"));
}

void CitizenshipRulesTest::answersKeepFirstOrder()
{
    ChosenAnswers answers;
    answers.choose(3, 2);
    answers.choose(1, 0);
    // Choosing again for question 3 replaces its option 2 with 1 but keeps its place ahead of
    // question 1, and the count stays at 2.
    answers.choose(3, 1);
    QCOMPARE(answers.count(), 2);
    // QJsonObject keeps its keys sorted, which puts "chosen" before "question_id" in the expected
    // text. The order of the array is the order of first choice.
    QCOMPARE(compact(answers.toJson()), QStringLiteral("[{\"chosen\":1,\"question_id\":3},{\"chosen\":0,\"question_id\":1}]"));
    QCOMPARE(answers.chosenFor(3), std::optional<int>(1));
    // An unanswered question gives an empty optional, which keeps it apart from option 0, a real
    // choice.
    QCOMPARE(answers.chosenFor(9), std::nullopt);
}

void CitizenshipRulesTest::submitBody()
{
    ChosenAnswers answers;
    answers.choose(5, 2);
    // The session id is passed on with its own type: 42 stays a number, and "s-1" further down
    // stays a text.
    const QJsonObject numeric = mockSubmitBody(QJsonValue(42), answers, 125);
    QCOMPARE(numeric.value("session_id"), QJsonValue(42));
    QCOMPARE(numeric.value("duration_sec"), QJsonValue(125));
    QCOMPARE(numeric.value("answers").toArray().size(), 1);
    QCOMPARE(mockSubmitBody(QJsonValue("s-1"), answers, 0).value("session_id"), QJsonValue("s-1"));
    // QJsonObject drops a key whose value is undefined. The body must therefore turn a missing id
    // into null, or session_id would not be sent at all.
    const QJsonObject missing = mockSubmitBody(QJsonValue(QJsonValue::Undefined), ChosenAnswers(), 3);
    QVERIFY(missing.contains("session_id"));
    QVERIFY(missing.value("session_id").isNull());
    QCOMPARE(missing.value("answers").toArray().size(), 0);
}

// The rows cover a complete reply and the defaults for absent figures: 17 and 15 for the two
// marks, 0 for the total.
void CitizenshipRulesTest::resultFigures_data()
{
    QTest::addColumn<QJsonObject>("result");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("passMark");
    QTest::addColumn<int>("lidPassMark");
    QTest::newRow("passed")
        << QJsonObject { { "passed", true }, { "correct", 17 }, { "total", 33 }, { "pass_mark", 17 }, { "lid_pass_mark", 15 } }
        << true << 17 << 33 << 17 << 15;
    QTest::newRow("marks missing") << QJsonObject { { "passed", false }, { "correct", "9" }, { "total", "33" } } << false
                                   << 9 << 33 << 17 << 15;
    // Counts are read leniently from text, but passed is not: the text "true" does not count as a
    // pass, even with 20 correct.
    QTest::newRow("passed as text") << QJsonObject { { "passed", "true" }, { "correct", 20 } } << false << 20 << 0 << 17
                                    << 15;
}

void CitizenshipRulesTest::resultFigures()
{
    QFETCH(QJsonObject, result);
    const ExamResultFigures f = examResultFigures(result);
    // QTEST compares with the column of that name in the current row, so no fetch is needed first.
    QTEST(f.passed, "passed");
    QTEST(f.correct, "correct");
    QTEST(f.total, "total");
    QTEST(f.passMark, "passMark");
    QTEST(f.lidPassMark, "lidPassMark");
}

// Right is decided before wrong, so the correct option is marked whether it was chosen, missed or
// skipped.
void CitizenshipRulesTest::reviewOptions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("correctIndex"); // -1: missing
    QTest::addColumn<int>("chosen");       // -1: not answered
    QTest::addColumn<int>("state");
    QTest::newRow("the right one") << 2 << 2 << 0 << int(ExamOptionState::right);
    QTest::newRow("right and chosen") << 2 << 2 << 2 << int(ExamOptionState::right);
    QTest::newRow("chosen wrong") << 0 << 2 << 0 << int(ExamOptionState::wrong);
    QTest::newRow("other") << 1 << 2 << 0 << int(ExamOptionState::idle);
    QTest::newRow("skipped") << 1 << 2 << -1 << int(ExamOptionState::idle);
    // Without a correct index nothing can be judged, so the option stays idle.
    QTest::newRow("no correct index") << 2 << -1 << 1 << int(ExamOptionState::idle);
}

void CitizenshipRulesTest::reviewOptions()
{
    QFETCH(int, position);
    QFETCH(int, correctIndex);
    QFETCH(int, chosen);
    QFETCH(int, state);
    // Turns the -1 of the table into an empty optional; option 0 is a valid position and must pass
    // through.
    const auto opt = [](int v) { return v < 0 ? std::nullopt : std::optional<int>(v); };
    QCOMPARE(int(reviewOptionState(position, opt(correctIndex), opt(chosen))), state);
}

void CitizenshipRulesTest::reviewSelectionAndLookup()
{
    const QJsonObject result { { "review",
        QJsonArray { QJsonObject { { "question_id", 1 }, { "correct", true } }, 7,
            QJsonObject { { "question_id", 2 }, { "correct", false } }, QJsonObject { { "question_id", 3 } } } } };
    // The bare 7 is not an object and is dropped, which leaves three of the four entries.
    QCOMPARE(reviewItems(result, false).size(), 3);
    const QList<QJsonObject> wrong = reviewItems(result, true);
    // The entry for question 3 has no correct key. The filter keeps it, so wrong here means
    // anything not marked as correct.
    QCOMPARE(wrong.size(), 2);
    QCOMPARE(wrong.first().value("question_id").toInt(), 2);
    QVERIFY(reviewItems(QJsonObject(), false).isEmpty());

    // The ids 4 and "4" lead to the same key, and the later question replaces the earlier one.
    const QHash<qint64, QJsonObject> byId = questionsById(
        { QJsonObject { { "id", 4 }, { "prompt_de", "erste" } }, QJsonObject { { "id", "4" }, { "prompt_de", "zweite" } } });
    QCOMPARE(byId.size(), 1);
    QCOMPARE(byId.value(4).value("prompt_de").toString(), QStringLiteral("zweite"));

    QCOMPARE(reviewCorrectIndex(QJsonObject { { "correct_index", "2" } }), std::optional<int>(2));
    QCOMPARE(reviewCorrectIndex(QJsonObject {}), std::nullopt);
    QCOMPARE(reviewCorrectIndex(QJsonObject { { "correct_index", 1 } }), std::optional<int>(1));
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, a believable but false
    // option. Values outside the int range must give no index.
    QCOMPARE(reviewCorrectIndex(QJsonObject { { "correct_index", 4294967297.0 } }), std::nullopt);
    QCOMPARE(reviewCorrectIndex(QJsonObject { { "correct_index", -1e300 } }), std::nullopt);
    setUiLanguageCode(QStringLiteral("de"));
    const QJsonObject item { { "explanation_fa", "فارسی" }, { "explanation_en", "English" }, { "explanation_de", "Deutsch" } };
    QCOMPARE(reviewExplanation(item), std::optional<QString>(QStringLiteral("Deutsch")));
    setUiLanguageCode(QStringLiteral("en"));
    QCOMPARE(reviewExplanation(item), std::optional<QString>(QStringLiteral("English")));
    // An explanation of spaces only counts as none.
    QCOMPARE(reviewExplanation(QJsonObject { { "explanation_en", " " } }), std::nullopt);
    // A language without an explanation field of its own falls back to English.
    setUiLanguageCode(QStringLiteral("zh"));
    QCOMPARE(reviewExplanation(item), std::optional<QString>(QStringLiteral("English")));
}

// Whether a start map is usable and what time limit it has are judged apart: rows that cannot
// start an exam still give the default of 3600 seconds.
void CitizenshipRulesTest::startMapChecks_data()
{
    QTest::addColumn<QJsonValue>("start");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("limit");
    QTest::newRow("full") << QJsonValue(startMap(33)) << true << 3600;
    QTest::newRow("limit as text") << QJsonValue(startMap(2, "1200")) << true << 1200;
    QTest::newRow("limit not a number") << QJsonValue(startMap(2, "soon")) << true << 3600;
    // An undefined limit tests the absent value, as opposed to one that is present but unreadable.
    QTest::newRow("limit missing") << QJsonValue(startMap(2, QJsonValue(QJsonValue::Undefined))) << true << 3600;
    QTest::newRow("no questions") << QJsonValue(QJsonObject { { "session_id", 1 }, { "questions", QJsonArray() } })
                                  << false << 3600;
    QTest::newRow("questions not a list")
        << QJsonValue(QJsonObject { { "questions", QJsonObject { { "id", 1 } } } }) << false << 3600;
    // A list that is not empty is not enough: it needs at least one object to count as questions.
    QTest::newRow("only non-maps") << QJsonValue(QJsonObject { { "questions", QJsonArray { 1, "x" } } }) << false << 3600;
    QTest::newRow("not a map") << QJsonValue(QJsonArray()) << false << 3600;
}

void CitizenshipRulesTest::startMapChecks()
{
    QFETCH(QJsonValue, start);
    QFETCH(bool, usable);
    QFETCH(int, limit);
    QCOMPARE(isUsableStartMap(start), usable);
    // toObject() gives an empty object when the value is an array, so the last row ends at the
    // default limit as well.
    QCOMPARE(examTimeLimit(start.toObject()), limit);
}

QV_TEST(CitizenshipRulesTest)
#include "citizenship_rules_test.moc"
