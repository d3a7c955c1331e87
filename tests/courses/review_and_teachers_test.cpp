/*
 * Checks the rules behind the quiz review and the teacher pages, mostly by calling their helper
 * functions with small JSON objects and comparing the text, address or widget they return. The
 * data functions list the cases and the test of the same name runs once per row. Where the
 * language decides the result, the row carries it and the CoursesFixture is built with it before
 * the helper is called. Just one test opens a whole page against the fake server, to check that
 * questions and answers are matched there.
 */
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "courses/quiz_review_page.h"
#include "courses/teacher_pages.h"
#include "courses_fixture.h"
#include "support/qv_test.h"
#include "support/widget_steps.h"
#include "ui/kit/elements.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QScopedPointer>

using namespace coursetest;

namespace {

// The shared question of the answer tests. Options count from 0, so correct_index 1 is "Katze", 0
// is "Hund" and 2 is "Maus".
Question reviewChoice()
{
    return Question::fromJson(QJsonObject { { "id", 17 }, { "q_type", "choice" }, { "prompt_de", "Was?" },
        { "options", QJsonArray { "Hund", "Katze", "Maus" } }, { "correct_index", 1 } });
}

} // namespace

// The quiz review's answer rules and the teachers' bio, rating and links.
class ReviewAndTeachersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected texts of the tables are looked up in English, as the fixtures show them.
    void initTestCase() { setUiLanguageCode(QStringLiteral("en")); }
    void answerText_data();
    void answerText();
    void correctText_data();
    void correctText();
    void answersByIdReadBothKeys();
    void explanation_data();
    void explanation();
    void reviewPageMatchesAnswers();
    void bio_data();
    void bio();
    void socialUrl_data();
    void socialUrl();
    void rating_data();
    void rating();
    void whatsappWithoutDigitsKeepsTheListIcon();
};

void ReviewAndTeachersTest::answerText_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("text");
    // Whether the card also shows the line with the correct answer, next to the learner's own.
    QTest::addColumn<bool>("correctLine");
    // A typed text wins over a chosen index: option 0 would read "Hund", yet "Vogel" is shown.
    QTest::newRow("text beats chosen") << QJsonObject { { "text", "Vogel" }, { "chosen", 0 } } << "Vogel" << true;
    QTest::newRow("chosen option") << QJsonObject { { "chosen", 2 } } << "Maus" << true;
    // The options end at index 2, so 3 names none and is shown as a dash, just like a missing
    // answer.
    QTest::newRow("chosen past the end") << QJsonObject { { "chosen", 3 } } << QStringLiteral("–") << true;
    QTest::newRow("no answer") << QJsonObject {} << QStringLiteral("–") << true;
    // The two skipped rows differ in the correct flag alone and show that this flag decides about
    // the correct line: set, the line is left out, even for a skipped question; absent, it is
    // shown.
    QTest::newRow("skipped and correct") << QJsonObject { { "skipped", true }, { "correct", true } }
                                         << textFor("course_quiz_skipped") << false;
    QTest::newRow("skipped without correct")
        << QJsonObject { { "skipped", true } } << textFor("course_quiz_skipped") << true;
    QTest::newRow("right") << QJsonObject { { "chosen", 1 }, { "correct", true } } << "Katze" << false;
}

void ReviewAndTeachersTest::answerText()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, text);
    QFETCH(bool, correctLine);
    CoursesFixture f;
    QCOMPARE(reviewAnswerText(reviewChoice(), answer), text);
    // The card is created without a parent, so the scoped pointer has to delete it.
    QScopedPointer<QWidget> card(quizReviewCard(reviewChoice(), answer));
    QCOMPARE(card->findChild<QLabel *>("reviewYours")->text(), textFor("course_quiz_yours") + ": " + text);
    QCOMPARE(bool(card->findChild<QLabel *>("reviewCorrect")), correctLine);
    const Palette &pal = appPalette();
    // Skipped is tested before correct: an answer with both flags is expected in the muted colour,
    // not in the success one. Anything neither skipped nor correct, an empty answer included, gets
    // the danger colour.
    const QColor expected = answer.value("skipped").toBool() ? pal.textMuted
        : answer.value("correct").toBool()                   ? pal.success
                                                             : pal.danger2;
    QCOMPARE(card->findChild<QLabel *>("reviewYours")->palette().color(QPalette::WindowText), expected);
}

void ReviewAndTeachersTest::correctText_data()
{
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("text");
    // Accepted answers are separated by a bar, and the first stands for all: "Haus|das Haus" gives
    // "Haus".
    QTest::newRow("fill takes the first accepted")
        << QJsonObject { { "id", 1 }, { "q_type", "fill" }, { "accept_answer", "Haus|das Haus" } } << "Haus";
    // With a single option the valid index is 0. Both 4 and -1 have to give an empty text instead
    // of reading outside the list.
    QTest::newRow("index past the end") << QJsonObject { { "id", 1 }, { "options", QJsonArray { "a" } },
        { "correct_index", 4 } } << "";
    QTest::newRow("negative index") << QJsonObject { { "id", 1 }, { "options", QJsonArray { "a" } },
        { "correct_index", -1 } } << "";
}

void ReviewAndTeachersTest::correctText()
{
    QFETCH(QJsonObject, question);
    QFETCH(QString, text);
    QCOMPARE(reviewCorrectText(Question::fromJson(question)), text);
}

// Answers are keyed by a numeric id, whichever of the two key spellings they use and whether the
// id is a text or a number. The text "17" and the number 17 are thus the same question, and the
// later entry replaces the earlier one.
void ReviewAndTeachersTest::answersByIdReadBothKeys()
{
    const QHash<qint64, QJsonObject> byId
        = answersByQuestionId({ QJsonObject { { "question_id", "17" }, { "chosen", 0 } },
            QJsonObject { { "questionId", 4.0 }, { "chosen", 1 } },
            QJsonObject { { "question_id", 17 }, { "chosen", 2 } }, QJsonObject { { "chosen", 3 } } });
    // A missing key would read as 0 here, so the expected values 2, 1 and 3 are all non-zero and
    // tell a hit from a miss.
    QCOMPARE(byId.value(17).value("chosen").toInt(), 2);
    QCOMPARE(byId.value(4).value("chosen").toInt(), 1);
    // An answer without an id is kept under 0 and not dropped.
    QCOMPARE(byId.value(0).value("chosen").toInt(), 3);
}

void ReviewAndTeachersTest::explanation_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("question");
    QTest::addColumn<QString>("text");
    // For German the Persian explanation comes before the English one. The teacher's bio falls
    // back in another order, so the two can't share one list of languages.
    QTest::newRow("de falls back to Persian first")
        << "de" << QJsonObject { { "id", 1 }, { "explanation_fa", "فا" }, { "explanation_en", "en" } }
        << QStringLiteral("فا");
    QTest::newRow("de with only English") << "de" << QJsonObject { { "id", 1 }, { "explanation_en", "en" } } << "en";
    // A fallback is used when the key is absent, not when its text is empty: the empty German
    // explanation hides the English one.
    QTest::newRow("present empty stays empty")
        << "de" << QJsonObject { { "id", 1 }, { "explanation_de", "" }, { "explanation_en", "en" } } << "";
    QTest::newRow("en own") << "en"
                            << QJsonObject { { "id", 1 }, { "explanation_en", "Because" }, { "explanation_fa", "x" } }
                            << "Because";
    QTest::newRow("none") << "fa" << QJsonObject { { "id", 1 } } << "";
}

void ReviewAndTeachersTest::explanation()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, question);
    QFETCH(QString, text);
    // Sets the language before the explanation is picked; the result depends on it.
    CoursesFixture f(lang);
    QCOMPARE(reviewExplanation(Question::fromJson(question)), text);
}

// Opens the review of homework 9 with two questions and a single answer, and checks that the
// answer lands on the right card and that the unanswered question still gets one.
void ReviewAndTeachersTest::reviewPageMatchesAnswers()
{
    CoursesFixture f;
    f.signIn();
    // An order question brings no options and no index; its correct text is the sentence in
    // prompt_de.
    QJsonObject order { { "id", 18 }, { "q_type", "order" }, { "prompt_de", "Ich gehe nach Hause" } };
    // The answer names its question by the text "17" while the question's id is the number 17, so
    // the page has to match across both types. Question 18 has no answer at all.
    f.server.on("homework_quiz_result",
        Reply::ok(QJsonObject { { "questions",
                                    QJsonArray { QJsonObject { { "id", 17 }, { "prompt_de", "Was?" },
                                                     { "options", QJsonArray { "a", "b" } }, { "correct_index", 1 } },
                                        order } },
            { "answers",
                QJsonArray { QJsonObject { { "question_id", "17" }, { "chosen", 1 }, { "correct", true } } } } }));
    auto *page = f.open(new CourseQuizReviewPage(9));
    QCOMPARE(f.server.last("homework_quiz_result").queryValue("homework_id"), QStringLiteral("9"));
    const QList<QWidget *> cards = page->findChildren<QWidget *>("quizReviewCard");
    QCOMPARE(cards.size(), 2);
    // Cards follow the order of the questions. The first was answered correctly and needs no
    // correct line; the second has no answer and therefore shows one.
    QVERIFY(!cards.at(0)->findChild<QLabel *>("reviewCorrect"));
    QCOMPARE(cards.at(1)->findChild<QLabel *>("reviewCorrect")->text(),
        textFor("course_quiz_correct") + QStringLiteral(": Ich gehe nach Hause"));
}

void ReviewAndTeachersTest::bio_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("teacher");
    QTest::addColumn<QString>("bio");
    // Unlike the quiz explanation, a bio made of blanks counts as missing. German then takes
    // English before Persian, and the chosen text is trimmed: " Hi " becomes "Hi".
    QTest::newRow("de blank falls to en")
        << "de" << QJsonObject { { "bio_de", "  " }, { "bio_en", " Hi " }, { "bio_fa", "سلام" } } << "Hi";
    // A bio in a language other than the reader's is better than none, so German is still reached
    // from Persian.
    QTest::newRow("fa with only de") << "fa" << QJsonObject { { "bio_de", "Hallo" } } << "Hallo";
    // Without an English bio the German one is preferred to the Persian one.
    QTest::newRow("en order en de fa") << "en" << QJsonObject { { "bio_de", "Hallo" }, { "bio_fa", "سلام" } }
                                       << "Hallo";
    QTest::newRow("none") << "en" << QJsonObject {} << "";
}

void ReviewAndTeachersTest::bio()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, teacher);
    QFETCH(QString, bio);
    CoursesFixture f(lang);
    QCOMPARE(teacherBio(teacher), bio);
}

// Each row gives the field's kind, the text a teacher entered and the address expected from it.
// Entries are either names or numbers to be built into an address, or full addresses that are kept
// or refused.
void ReviewAndTeachersTest::socialUrl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url"); // "" = none
    // Plus sign, spaces and hyphen are dropped and the remaining digits joined: "+49 151-234 56"
    // becomes 4915123456.
    QTest::newRow("whatsapp digits only") << "whatsapp"
                                          << "+49 151-234 56"
                                          << "https://wa.me/4915123456";
    // With no digit left there is no number to link to, so the result is no address, not one with
    // an empty end.
    QTest::newRow("whatsapp without digits") << "whatsapp"
                                             << "call me"
                                             << "";
    // Blanks around the name are trimmed as well as the at sign, in that order, since the sign is
    // not the first character here.
    QTest::newRow("telegram without its at sign") << "telegram"
                                                  << " @kurs_lehrer "
                                                  << "https://t.me/kurs_lehrer";
    // A full address on the service's own host is passed on unchanged, without the www that is
    // added for a plain name.
    QTest::newRow("instagram with http") << "instagram"
                                         << "https://instagram.com/x"
                                         << "https://instagram.com/x";
    QTest::newRow("instagram name") << "instagram"
                                    << "anna.de"
                                    << "https://www.instagram.com/anna.de";
    // The slash has to survive: the value is a path below the host, not a single name to be
    // escaped.
    QTest::newRow("youtube channel") << "youtube"
                                     << "channel/abc"
                                     << "https://www.youtube.com/channel/abc";
    QTest::newRow("blank") << "telegram"
                           << "   "
                           << "";
    // Numbers as a Persian or Arab teacher types them are numbers too.
    QTest::newRow("whatsapp in Persian digits") << "whatsapp" << "۰۹۱۲ ۳۴۵-۶۷۸۹" << "https://wa.me/09123456789";
    // Digits are converted to ASCII for the address, not just recognised. Number systems may be
    // mixed within one value, as the next row shows, and a leading zero stays, as in the row
    // above.
    QTest::newRow("whatsapp in Arabic-Indic digits") << "whatsapp" << "+٤٩ ١٥١ ٢٣٤" << "https://wa.me/49151234";
    QTest::newRow("whatsapp mixed digits") << "whatsapp" << "+98 ۹۱۲" << "https://wa.me/98912";
    // A full address opens only on the service's own hosts.
    QTest::newRow("instagram subdomain") << "instagram" << "https://www.instagram.com/anna"
                                         << "https://www.instagram.com/anna";
    // What counts is the host of the address, not where the service's name occurs. In this row the
    // name stands in the path, in the next it is the beginning of a longer host, and in the one
    // after it is the user part before the at sign.
    QTest::newRow("instagram field, other site") << "instagram" << "https://evil.example/instagram.com" << "";
    QTest::newRow("instagram look-alike host") << "instagram" << "https://instagram.com.evil.example/x" << "";
    QTest::newRow("instagram host as user name") << "instagram" << "https://instagram.com@evil.example/x" << "";
    // Hosts belong to their own field: a YouTube address is refused in the Instagram field
    // although YouTube is a supported service.
    QTest::newRow("instagram field, youtube host") << "instagram" << "https://www.youtube.com/c/x" << "";
    QTest::newRow("youtube field, other site") << "youtube" << "http://example.com/watch?v=1" << "";
    // YouTube has a second host of its own, youtu.be, which is accepted too.
    QTest::newRow("youtube short host") << "youtube" << "https://youtu.be/abc" << "https://youtu.be/abc";
    // The scheme has to match in full; "httpx" begins with "http" but is not a web address, even
    // with the right host.
    QTest::newRow("youtube not the web") << "youtube" << "httpx://youtube.com/x" << "";
}

void ReviewAndTeachersTest::socialUrl()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, url);
    const std::optional<QString> got = socialProfileUrl(kind, value);
    QCOMPARE(got.value_or(QString()), url);
    // The yes-or-no check has to agree with the address builder in each row, so that a link is
    // announced exactly when there is an address to open.
    QCOMPARE(hasSocialLink(QJsonObject { { kind, value } }, kind), !url.isEmpty());
}

void ReviewAndTeachersTest::rating_data()
{
    QTest::addColumn<QJsonValue>("rating");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("shown");
    // A missing rating shows 50, and so does a text that is not a number. A number sent as text is
    // read as that number.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "en"
                            << "50";
    QTest::newRow("text 87") << QJsonValue("87") << "en"
                             << "87";
    QTest::newRow("not a number") << QJsonValue("gut") << "en"
                                  << "50";
    // The digits follow the language of the interface: the number 87 is drawn in Persian digits.
    QTest::newRow("Persian digits") << QJsonValue(87) << "fa" << QStringLiteral("۸۷");
}

void ReviewAndTeachersTest::rating()
{
    QFETCH(QJsonValue, rating);
    QFETCH(QString, lang);
    QFETCH(QString, shown);
    CoursesFixture f(lang);
    // Built after the fixture, which sets the language that decides the digits.
    QScopedPointer<StatPill> pill(ratingPill(rating));
    QCOMPARE(pill->text(), shown);
    QCOMPARE(pill->color(), appPalette().gold);
}

// The list card and the chips treat an unusable entry differently. The card shows a logo for each
// filled field, so "call me" still counts there, while the chips are links and leave out a field
// that gives no address.
void ReviewAndTeachersTest::whatsappWithoutDigitsKeepsTheListIcon()
{
    CoursesFixture f;
    const QJsonObject teacher { { "id", 3 }, { "name", "Anna" }, { "whatsapp", "call me" }, { "telegram", "@anna" } };
    QScopedPointer<QWidget> card(teacherListCard(teacher, &f.window));
    QCOMPARE(card->findChildren<SocialLogo *>("teacherSocialIcon").size(), 2);
    // Declared after the fixture like the card above, so both are deleted before the fixture's
    // window goes.
    QScopedPointer<QWidget> chips(teacherSocialChips(teacher, &f.window));
    QVERIFY(chips);
    QVERIFY(chips->findChild<QWidget *>("socialChip_telegram"));
    QVERIFY(!chips->findChild<QWidget *>("socialChip_whatsapp"));
    // With no usable link left the function returns null instead of an empty row, so a caller has
    // to test the result before using it.
    QVERIFY(!teacherSocialChips(QJsonObject { { "whatsapp", "none" } }, &f.window));
}

QV_TEST(ReviewAndTeachersTest)
#include "review_and_teachers_test.moc"
