#include "ui/values/flashcard_rules.h"
#include "support/qv_test.h"

namespace {

VocabWord rulesWord(const QString &word, const QString &article = {}, std::optional<QString> explDe = std::nullopt)
{
    VocabWord w;
    w.id = 1;
    w.wordDe = word;
    w.article = article;
    w.explDe = std::move(explDe);
    return w;
}

std::optional<QString> rulesText(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

} // namespace

class FlashcardRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedMatches_data();
    void typedMatches();
    void normalize_data();
    void normalize();
    void displayWord_data();
    void displayWord();
    void meaningFor_data();
    void meaningFor();
    void swipe_data();
    void swipe();
    void examplesAndCycling();
    void summaryScore_data();
    void summaryScore();
    void dotKinds();
};

void FlashcardRulesTest::typedMatches_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QVariant>("explDe");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    const QVariant none;
    QTest::newRow("hund") << "Hund"
                          << "der" << none << "hund" << true;
    QTest::newRow("upper case with article and mark") << "Hund"
                                                      << "der" << none << "DER HUND!" << true;
    QTest::newRow("indefinite article") << "Hund"
                                        << "der" << none << "ein Hund" << true;
    QTest::newRow("umlaut folded") << "Hund"
                                   << "der" << none << "Hünd" << true;
    QTest::newRow("other word") << "Hund"
                                << "der" << none << "Katze" << false;
    QTest::newRow("article alone") << "Hund"
                                   << "der" << none << "der" << false;
    QTest::newRow("blank") << "Hund"
                           << "der" << none << "   " << false;
    QTest::newRow("punctuation only") << "Hund"
                                      << "der" << none << "?!" << false;
    QTest::newRow("strasse for strasse with eszett") << "Straße"
                                                     << "die" << none << "Strasse" << true;
    QTest::newRow("chinese by its characters") << "你好"
                                               << "" << QVariant("nǐ hǎo — hello") << "你好" << true;
    QTest::newRow("chinese by its reading") << "你好"
                                            << "" << QVariant("ni hao — hello") << "nihao" << true;
    QTest::newRow("chinese reading with spaces") << "你好"
                                                 << "" << QVariant("nihao — hello") << "ni hao" << true;
    QTest::newRow("chinese meaning is no answer") << "你好"
                                                  << "" << QVariant("ni hao — hello") << "hello" << false;
    QTest::newRow("reading only for han words") << "Hallo"
                                                << "" << QVariant("hallo — hi") << "hi" << false;
    QTest::newRow("chinese without explanation") << "你好"
                                                 << "" << none << "nihao" << false;
}

void FlashcardRulesTest::typedMatches()
{
    QFETCH(QString, word);
    QFETCH(QString, article);
    QFETCH(QVariant, explDe);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(typedAnswerMatches(rulesWord(word, article, rulesText(explDe)), typed), matches);
}

void FlashcardRulesTest::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    QTest::newRow("spaces collapse") << "das   große  Haus "
                                     << "grosse haus";
    QTest::newRow("leading space before the article") << "  der Hund"
                                                      << "hund";
    QTest::newRow("one article only") << "der der Hund"
                                      << "der hund";
    QTest::newRow("article needs a space") << "derhund"
                                           << "derhund";
    QTest::newRow("english article") << "The dog."
                                     << "dog";
    QTest::newRow("accents") << "Café crème, señor"
                             << "cafe creme senor";
    QTest::newRow("digits kept") << "Bus 42!"
                                 << "bus 42";
}

void FlashcardRulesTest::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QCOMPARE(normalizeTyped(text), normal);
}

void FlashcardRulesTest::displayWord_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("display");
    QTest::newRow("with article") << "der"
                                  << "Hund"
                                  << "der Hund";
    QTest::newRow("without article") << ""
                                     << "laufen"
                                     << "laufen";
}

void FlashcardRulesTest::displayWord()
{
    QFETCH(QString, article);
    QFETCH(QString, word);
    QFETCH(QString, display);
    QCOMPARE(rulesWord(word, article).displayWord(), display);
}

void FlashcardRulesTest::meaningFor_data()
{
    QTest::addColumn<QVariant>("trFa");
    QTest::addColumn<QVariant>("trEn");
    QTest::addColumn<QVariant>("explDe");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("meaning");
    const QVariant none;
    QTest::newRow("en") << QVariant("سگ") << QVariant("dog") << QVariant("ein Tier") << int(Lang::en) << "dog";
    QTest::newRow("en missing falls back to fa") << QVariant("سگ") << none << none << int(Lang::en) << "سگ";
    QTest::newRow("en empty stays empty") << QVariant("سگ") << QVariant("") << none << int(Lang::en) << "";
    QTest::newRow("de explanation") << QVariant("سگ") << QVariant("dog") << QVariant("ein Tier") << int(Lang::de)
                                    << "ein Tier";
    QTest::newRow("de missing explanation") << QVariant("سگ") << QVariant("dog") << none << int(Lang::de) << "dog";
    QTest::newRow("de only persian") << QVariant("سگ") << none << none << int(Lang::de) << "سگ";
    QTest::newRow("de empty explanation stays")
        << QVariant("سگ") << QVariant("dog") << QVariant("") << int(Lang::de) << "";
    QTest::newRow("fa") << QVariant("سگ") << QVariant("dog") << none << int(Lang::fa) << "سگ";
    QTest::newRow("fa missing") << none << QVariant("dog") << none << int(Lang::fa) << "";
}

void FlashcardRulesTest::meaningFor()
{
    QFETCH(QVariant, trFa);
    QFETCH(QVariant, trEn);
    QFETCH(QVariant, explDe);
    QFETCH(int, lang);
    QFETCH(QString, meaning);
    VocabWord w = rulesWord(QStringLiteral("Hund"), {}, rulesText(explDe));
    w.trFa = rulesText(trFa);
    w.trEn = rulesText(trEn);
    QCOMPARE(w.meaningFor(Lang(lang)), meaning);
}

void FlashcardRulesTest::swipe_data()
{
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<qreal>("againBadge");
    QTest::addColumn<qreal>("goodBadge");
    QTest::addColumn<qreal>("tint");
    QTest::newRow("-100 grades nothing") << -100.0 << "" << 100.0 / 120 << 0.0 << 100.0 / 140 * 0.3;
    QTest::newRow("-111 again") << -111.0 << "again" << 111.0 / 120 << 0.0 << 111.0 / 140 * 0.3;
    QTest::newRow("-20 no badge yet") << -20.0 << "" << 0.0 << 0.0 << 20.0 / 140 * 0.3;
    QTest::newRow("-21 badge shows") << -21.0 << "" << 21.0 / 120 << 0.0 << 21.0 / 140 * 0.3;
    QTest::newRow("-120 opaque badge") << -120.0 << "again" << 1.0 << 0.0 << 120.0 / 140 * 0.3;
    QTest::newRow("-300 capped") << -300.0 << "again" << 1.0 << 0.0 << 0.3;
    QTest::newRow("+110 nothing") << 110.0 << "" << 0.0 << 110.0 / 120 << 110.0 / 140 * 0.3;
    QTest::newRow("+111 good") << 111.0 << "good" << 0.0 << 111.0 / 120 << 111.0 / 140 * 0.3;
    QTest::newRow("rest") << 0.0 << "" << 0.0 << 0.0 << 0.0;
}

void FlashcardRulesTest::swipe()
{
    QFETCH(qreal, offset);
    QFETCH(QString, grade);
    QFETCH(qreal, againBadge);
    QFETCH(qreal, goodBadge);
    QFETCH(qreal, tint);
    QCOMPARE(swipeGradeFor(offset).value_or(QString()), grade);
    QVERIFY(qFuzzyCompare(1 + swipeAgainBadgeOpacity(offset), 1 + againBadge));
    QVERIFY(qFuzzyCompare(1 + swipeGoodBadgeOpacity(offset), 1 + goodBadge));
    QVERIFY(qFuzzyCompare(1 + swipeTintOpacity(offset), 1 + tint));
    QCOMPARE(swipeTintColor(offset), offset >= 0 ? QColor(0x34D399) : QColor(0xFB7185));
}

void FlashcardRulesTest::examplesAndCycling()
{
    VocabWord w = rulesWord(QStringLiteral("Hund"));
    w.exDe = QStringLiteral("Der Hund bellt.");
    w.exFa = QStringLiteral("سگ پارس می‌کند.");
    w.exEn = QStringLiteral("The dog barks.");
    w.examples = { { QStringLiteral("Ein Hund."), QStringLiteral("یک سگ."), QStringLiteral("A dog.") },
        { QString(), QStringLiteral("x") }, {}, { QStringLiteral("Hunde!"), QStringLiteral("سگ‌ها!") } };
    const QList<FlashcardExample> fa = flashcardExamples(w, Lang::fa);
    QCOMPARE(fa.size(), 3);
    QCOMPARE(fa.at(0).translation.value_or(QString()), w.exFa);
    QCOMPARE(fa.at(2).translation.value_or(QString()), QStringLiteral("سگ‌ها!"));
    const QList<FlashcardExample> en = flashcardExamples(w, Lang::en);
    QCOMPARE(en.at(1).translation.value_or(QString()), QStringLiteral("A dog."));
    QVERIFY(!en.at(2).translation); // two texts: no English one
    QVERIFY(!flashcardExamples(w, Lang::de).at(0).translation);
    // Three examples: 1/3 → 2/3 → 3/3 → 1/3.
    int at = 0;
    QList<int> shown;
    for (int i = 0; i < 4; ++i) {
        shown << at + 1;
        at = nextExampleIndex(at, int(fa.size()));
    }
    QCOMPARE(shown, (QList<int> { 1, 2, 3, 1 }));
    QCOMPARE(nextExampleIndex(0, 1), 0);
    QCOMPARE(nextExampleIndex(0, 0), 0);
}

void FlashcardRulesTest::summaryScore_data()
{
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<int>("known");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("retry");
    QTest::newRow("7 of 9 is 78") << QStringList { "good", "easy", "again", "good", "hard", "good", "good", "easy",
        "good" } << 7 << 78 << 2;
    QTest::newRow("none graded") << QStringList {} << 0 << -1 << 0;
    QTest::newRow("half rounds up") << QStringList { "good", "again" } << 1 << 50 << 1;
    QTest::newRow("same word twice counts once") << QStringList { "again", "hard" } << 0 << 0 << 1;
    // The missed word comes back and is then known: still one word, and a missed one.
    QTest::newRow("same word missed then known") << QStringList { "again", "good" } << 0 << 0 << 1;
}

void FlashcardRulesTest::summaryScore()
{
    QFETCH(QStringList, grades);
    QFETCH(int, known);
    QFETCH(int, score);
    QFETCH(int, retry);
    QList<QPair<VocabWord, QString>> log;
    const bool sameWord = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("same"));
    for (int i = 0; i < grades.size(); ++i) {
        VocabWord w = rulesWord(QStringLiteral("W%1").arg(i));
        w.id = sameWord ? 5 : i + 1;
        log.append({ w, grades.at(i) });
    }
    const FlashcardSummary s = flashcardSummary(log);
    QCOMPARE(s.known, known);
    QCOMPARE(s.score.value_or(-1), score);
    QCOMPARE(int(s.retryWords.size()), retry);
}

void FlashcardRulesTest::dotKinds()
{
    VocabWord fresh = rulesWord(QStringLiteral("a"));
    VocabWord due = fresh;
    due.reps = 2;
    QCOMPARE(flashcardDotKind(fresh, 0, 3), FlashcardDotKind::fresh);
    QCOMPARE(flashcardDotKind(due, 1, 3), FlashcardDotKind::due);
    QCOMPARE(flashcardDotKind(fresh, 3, 3), FlashcardDotKind::retry);
}

QV_TEST(FlashcardRulesTest)
#include "flashcard_rules_test.moc"
