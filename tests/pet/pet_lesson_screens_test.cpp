/*
 * Runs the lesson page against a scripted fake server and saves four pictures for each data row of
 * language and brightness. The test body works in two blocks with a fresh fixture: prepare scripts
 * the replies and opens the page, the block answers questions, and snap saves the page at the
 * moments of interest. The theme is global to the process, so it is set before a fixture exists
 * and put back to light at the end.
 */
#include "pet_lesson_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/theme/palette.h"

#include <QFile>
#include <QVBoxLayout>

using namespace pettest;

namespace {

// A question in the words the server uses for each UI language.
QJsonObject shotQuestion(const QString &lang)
{
    QJsonObject q = lessonQuestion(1);
    const bool fa = lang == QLatin1String("fa");
    q.insert("prompt_ui", fa ? QStringLiteral("کجا زندگی می‌کنی؟") : QStringLiteral("Where do you live?"));
    q.insert("hint", fa ? QStringLiteral("به خانه‌ات فکر کن.") : QStringLiteral("Think of your home."));
    return q;
}

QString shotExplanation(const QString &lang)
{
    if (lang == QLatin1String("fa"))
        return QStringLiteral("«in einem Haus» یعنی «در یک خانه»؛ آدم‌ها در خانه زندگی می‌کنند.");
    if (lang == QLatin1String("de"))
        return QStringLiteral("Man wohnt in einem Haus, nicht in einem Baum.");
    return QStringLiteral("People live in a house, not in a tree.");
}

} // namespace

// Pictures of the pet lesson in Persian, English and German: a question with its hint and
// translation open, a right answer with crown news, a wrong one, and the end with its review.
class PetLessonScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenshots_data();
    void screenshots();
};

void PetLessonScreensTest::screenshots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fa") << "fa" << false;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("de") << "de" << false;
    QTest::newRow("fa dark") << "fa" << true;
}

void PetLessonScreensTest::screenshots()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // Two rows share the language "fa", so the suffix keeps the dark pictures apart from the light
    // ones by name.
    const QString suffix = dark ? QStringLiteral("_dark") : QString();
    const QSize size(720, 1040);
    // The page on the sheet's card, with the card's padding, as the pet home shows it.
    const auto snap = [&](LessonFixture &f, const QString &name) {
        QWidget card;
        auto *col = new QVBoxLayout(&card);
        col->setContentsMargins(18, 18, 18, 16);
        col->addWidget(f.page.get());
        qvtest::settleEventsAndLayouts();
        const QString path = qvtest::saveScreenshot(&card, name + suffix, lang, size);
        // The layout made the card the page's parent. The page must leave it before the card is
        // destroyed at the end of the lambda, or the card would delete a widget the fixture still
        // owns. Changing the parent also hides the page, hence the show() below.
        f.page->setParent(&f.host);
        f.page->resize(f.host.size());
        f.page->show();
        QVERIFY(QFile::exists(path));
    };
    const auto prepare = [&](LessonFixture &f) {
        f.server.on("pet_question", Reply::ok(shotQuestion(lang)));
        f.server.on("pet_answer", [lang](const qvtest::FakeApiServer::Request &r) {
            const int choice = r.json().value("choice").toInt();
            // Choice 0 moves the unit from crown 1 with 3 in it to crown 2 with 0; another choice
            // leaves it at 1 and 3.
            QJsonObject result { { "correct", choice == 0 }, { "correct_index", 0 }, { "explanation", shotExplanation(lang) },
                { "pet", petWith({ { "lesson", lessonUnit(choice == 0 ? 2 : 1, choice == 0 ? 0 : 3) } }) } };
            if (choice == 0)
                result.insert("crown", QJsonObject { { "gained", true }, { "after", 2 } });
            return Reply::ok(result);
        });
        f.open();
        // Set on the page itself, so the direction stays when snap moves the page under another
        // parent.
        f.page->setLayoutDirection(lang == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        f.waitReady();
    };
    {
        LessonFixture f(lang, petWith({ { "lesson", lessonUnit(1, 3) } }));
        prepare(f);
        f.state()->showHint();
        f.state()->showTranslation();
        snap(f, QStringLiteral("pet_lesson_question"));
        f.answer(0);
        snap(f, QStringLiteral("pet_lesson_right_crown"));
    }
    {
        LessonFixture f(lang, petWith({ { "lesson", lessonUnit(1, 3) } }));
        prepare(f);
        f.answer(1);
        snap(f, QStringLiteral("pet_lesson_wrong"));
        f.tapNext();
        // Question 1 was answered wrong above. These four rounds finish the five, and i == 3 gets
        // the second wrong answer, so the review has two entries to show.
        for (int i = 1; i < 5; ++i) {
            f.waitReady();
            f.answer(i == 3 ? 2 : 0);
            if (QTest::currentTestFailed())
                return;
            f.tapNext();
        }
        QVERIFY(f.state()->done());
        snap(f, QStringLiteral("pet_lesson_done_review"));
    }
    setThemeBrightness(ThemeBrightness::light);
}

QV_TEST(PetLessonScreensTest)
#include "pet_lesson_screens_test.moc"
