/*
 * Runs a lesson page against canned replies and records what it reports back. Constructing the
 * fixture sets the language, the user, the server replies and the shown host; open() then builds
 * the page and attaches the recorders. A test goes on with waitReady(), answer() and tapNext(),
 * which act on the real widgets and wait for the page state to catch up. Those helpers and state()
 * use the current page, so open() has to come first.
 */
#pragma once

// The pet lesson in a shown host against the fake server: a signed-in learner (id 7), a lesson
// question per ask, an answer graded "right" for option 0, and what the lesson handed back, played
// and stopped recorded.

#include "pet_fixture.h"
#include "pet_screens/pet_lesson_page.h"
#include "pet_screens/pet_lesson_page_state.h"
#include "pet_screens/pet_lesson_review.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/ui_language.h"

#include <QLabel>
#include <QWidget>
#include <memory>

namespace pettest {

// Passing an undefined QJsonValue as crownSize leaves the key out entirely, which differs from
// sending null; by default it is 5.
inline QJsonObject lessonUnit(qint64 crowns, qint64 inCrown, const QJsonValue &crownSize = QJsonValue(5))
{
    QJsonObject unit { { "title", QJsonObject { { "fa", "خانه" }, { "en", "Home" }, { "de", "Zuhause" } } },
        { "crowns", crowns }, { "in_crown", inCrown } };
    if (!crownSize.isUndefined())
        unit.insert("crown_size", crownSize);
    return unit;
}

// The number goes into the token alone, giving srv-1, srv-2 and so on; the wording is the same for
// each question.
inline QJsonObject lessonQuestion(int n)
{
    return QJsonObject { { "kind", "lesson" }, { "token", QStringLiteral("srv-%1").arg(n) }, { "lang", "de" },
        { "word", "Haus" }, { "prompt", "Wo wohnst du?" }, { "prompt_ui", "Where do you live?" },
        { "options", QJsonArray { "in einem Haus", "in einem Baum", "im Meer" } }, { "hint", "Denk an dein Zuhause." },
        { "unit", QJsonObject { { "fa", "خانه و زندگی" }, { "en", "Home and life" }, { "de", "Wohnen" } } } };
}

class LessonFixture : public Fixture {
public:
    explicit LessonFixture(const QString &ui = QStringLiteral("en"), QJsonObject pet = petWith({ { "lesson", lessonUnit(1, 2) } }))
    {
        setUiLanguageCode(ui);
        installKitToastPresenter();
        AppState::instance().setUserAndNotify(userRecord(7));
        store().setUserId(7);
        startPet = PetState(pet);
        // The counter is copied into the handler, which is mutable so it can keep counting after
        // the constructor has returned.
        int asked = 0;
        server.on("pet_question", [asked](const qvtest::FakeApiServer::Request &) mutable {
            return Reply::ok(lessonQuestion(++asked));
        });
        // Grading depends on the choice being 0. Setting correctIndex changes just the index
        // reported in the reply, not which choice is graded right.
        server.on("pet_answer", [this](const qvtest::FakeApiServer::Request &r) {
            const int choice = r.json().value("choice").toInt();
            QJsonObject result { { "correct", choice == 0 }, { "correct_index", correctIndex },
                { "explanation", "Man wohnt in einem Haus." }, { "pet", petWith({ { "lesson", lessonUnit(1, 3) } }) } };
            // Read when the answer arrives, so a test may set crown after construction; while it
            // is empty the reply has no such key.
            if (crown)
                result.insert("crown", *crown);
            return Reply::ok(result);
        });
        host.resize(720, 1000);
        host.show();
    }
    ~LessonFixture()
    {
        // The page goes first because its hooks write to sounds, results and the counters, and
        // members declared after it would otherwise be destroyed before it. Deleting it here also
        // takes it out of the host's children, so it is not deleted twice.
        page.reset();
        // The language is shared by the whole process; a test run in another language must not
        // leak into the next one.
        setUiLanguageCode(QStringLiteral("en"));
    }

    PetLessonPage *open(std::function<void()> onLeave = {})
    {
        page = std::make_unique<PetLessonPage>(startPet, uiLanguageCode(), QStringLiteral("de"),
            [this](const PetState &s, bool grew) { results << qMakePair(s, grew); }, std::move(onLeave), &host);
        // The hooks are attached before the page is shown, so nothing after that point goes
        // unrecorded.
        page->state()->setSoundHook([this](const QString &s) { sounds << s; });
        page->state()->setSpeechStopper([this] { ++speechStops; });
        page->setCloseHook([this] { ++closes; });
        page->resize(host.size());
        page->show();
        return page.get();
    }
    PetLessonPageState *state() const { return page->state(); }
    void waitReady()
    {
        QTRY_VERIFY_WITH_TIMEOUT(state()->phase() == PetLessonPageState::Phase::ready, 10000);
        qvtest::settleEventsAndLayouts();
    }
    // The shown option tiles of the question, in order.
    QList<TapCard *> tiles() const
    {
        // Hidden cards are skipped, so an index means a position among the visible options. With
        // no question on show the list is empty.
        QList<TapCard *> out;
        if (QWidget *q = qvtest::shown<QWidget>(page.get(), QStringLiteral("lessonQuestion")))
            for (TapCard *t : q->findChildren<TapCard *>())
                if (t->isVisible())
                    out << t;
        return out;
    }
    // Taps an option and waits for its grading.
    void answer(int index)
    {
        // Taken before the tap, so the wait below needs exactly one more answer and grading that
        // has finished.
        const int before = state()->answered();
        qvtest::settleEventsAndLayouts();
        const QList<TapCard *> shownTiles = tiles();
        QVERIFY(index < shownTiles.size());
        qvtest::tap(shownTiles[index]);
        QTRY_VERIFY_WITH_TIMEOUT(state()->answered() == before + 1 && !state()->answering(), 10000);
        qvtest::settleEventsAndLayouts();
    }
    // The main button after an answer, tapped; then the next question (or the end) is shown.
    void tapNext()
    {
        qvtest::reachAndTapNamed(page.get(), QStringLiteral("lessonNext"));
        qvtest::settleEventsAndLayouts();
    }
    QString labelText(const QString &name) const
    {
        QLabel *l = qvtest::shown<QLabel>(page.get(), name);
        // A hidden or absent label gives the same empty string as a label without text.
        return l ? l->text() : QString();
    }
    QString mainButtonText() const
    {
        AppButton *b = qvtest::shown<AppButton>(page.get(), QStringLiteral("lessonNext"));
        return b ? b->text() : QString();
    }

    // Declared before the page, whose parent it is, so it outlives the page.
    QWidget host;
    PetState startPet;
    std::unique_ptr<PetLessonPage> page;
    QList<QPair<PetState, bool>> results;
    QStringList sounds;
    int speechStops = 0;
    int closes = 0;
    int correctIndex = 0;
    std::optional<QJsonObject> crown;
};

} // namespace pettest
