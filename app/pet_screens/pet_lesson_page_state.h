#pragma once

#include "pet/pet_pages.h"
#include "ui/learning/pet_drawing/pet_avatar_look.h"
#include "ui/texts/fill_placeholders.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The unit the pet is learning, from the optional lesson map of its state. The lesson page only
// reads it; it changes through the pet state of each answer.
struct PetLessonUnit {
    PetTitle title;
    qint64 crowns = 0;    // crowns earned in the unit (three icons)
    qint64 inCrown = 0;   // answers counted towards the next crown
    qint64 crownSize = 5; // answers one crown takes, as the server sent it

    // None when the state has no lesson map.
    static std::optional<PetLessonUnit> of(const PetState &pet);
};

// One wrong answer of a lesson, kept for the review at its end.
struct PetReviewItem {
    PetQuestion question;
    int rightIndex = 0;
    std::optional<QString> explanation;
};

// How an answer tile looks once graded: the right option green, a wrong choice rose.
enum class PetTileTone { neutral, right, wrong };

// The language pet questions are asked in: the UI language for fa and ar, else en.
QString petQuestionLang(const QString &uiLang);

// The segments of the crown bar: crownSize of them (at least one), filled from the start; all of
// them once three crowns are earned, else inCrown of them (kept within the bar).
QList<bool> crownSegments(qint64 inCrown, qint64 crownSize, qint64 crowns);

// A lesson text: the key's text with every {name} filled from args, a missing one left empty.
QString petLessonText(const QString &key, const TextArgs &args = {});

// The pet lesson: five questions of the pet's unit, one at a time, each graded by the pet service
// (on the server, or on the device for a question from a downloaded pack). Every answer hands the
// new pet to the host; the wrong ones are kept for the review after the fifth. All on the UI
// thread; a reply that arrives after close() (or for another signed-in user) is dropped.
class PetLessonPageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuestions = 5;

    enum class Phase { loading, ready, none };
    struct OptionTileLook {
        QString text;
        PetTileTone tone = PetTileTone::neutral;
        bool tappable = false;
        bool faded = false; // an answer is on its way
    };

    PetLessonPageState(PetState pet, QString uiLang, QString talkLang,
        std::function<void(const PetState &, bool)> onPetChanged, QObject *parent = nullptr);
    ~PetLessonPageState() override;

    // The language answers are sent with: the UI language for de, fa and ar, else en.
    static QString answerLang(const QString &uiLang);
    QString answerLang() const { return answerLang(m_uiLang); }
    QString questionLang() const { return petQuestionLang(m_uiLang); }
    QString uiLang() const { return m_uiLang; }
    QString talkLang() const { return m_talkLang; }

    const PetState &shownPet() const { return m_pet; }
    std::optional<PetLessonUnit> unit() const { return PetLessonUnit::of(m_pet); }
    const std::optional<PetQuestion> &question() const { return m_question; }
    Phase phase() const { return m_phase; }
    const std::optional<PetAnswerResult> &result() const { return m_result; }
    int chosen() const { return m_chosen; }
    bool hintShown() const { return m_hintShown; }
    bool translationShown() const { return m_translationShown; }
    bool answering() const { return m_answering; }
    bool done() const { return m_done; }
    int answered() const { return m_answered; }
    int right() const { return m_right; }
    const QList<PetReviewItem> &review() const { return m_review; }
    PetReaction reaction() const { return m_reaction; }

    // Derived for the page.
    bool isRight() const { return m_result && m_result->correct(); }
    bool hasCrownNews() const;
    QString avatarMood() const;
    QString avatarExpression() const;
    // The unit's title in the UI language: the question's unit, else the pet's lesson unit.
    QString unitTitle() const;
    // The question number shown, 1..5: the next one before an answer, the answered one after.
    int questionNumber() const;
    OptionTileLook optionTile(int index) const;
    // The pet beside the title: 84 high, not touchable, in a clear day.
    PetAvatarLook avatarLook() const;

    QCoro::Task<void> load();
    QCoro::Task<void> answer(int index);
    void next();
    void restart();
    void showHint();
    void showTranslation();

    // The sheet is going away: speech stops and nothing that is still on its way is shown.
    void close();
    bool isOpen() const;

    // The widget that error toasts are shown over.
    void setContext(QWidget *context) { m_context = context; }
    // Tests: what the lesson asks to play, and how it stops speech.
    void setSoundHook(std::function<void(const QString &)> hook) { m_soundHook = std::move(hook); }
    void setSpeechStopper(std::function<void()> stop) { m_stopSpeech = std::move(stop); }

Q_SIGNALS:
    void changed();

private:
    void react(const QString &clip);
    void sound(const QString &name);
    void stopSpeech();

    PetState m_pet;
    QString m_uiLang;
    QString m_talkLang;
    std::function<void(const PetState &, bool)> m_onPetChanged;
    QPointer<QWidget> m_context;
    std::function<void(const QString &)> m_soundHook;
    std::function<void()> m_stopSpeech;
    quint64 m_generation;
    bool m_closed = false;

    std::optional<PetQuestion> m_question;
    Phase m_phase = Phase::loading;
    std::optional<PetAnswerResult> m_result;
    int m_chosen = -1;
    bool m_hintShown = false;
    bool m_translationShown = false;
    bool m_answering = false;
    bool m_done = false;
    int m_answered = 0;
    int m_right = 0;
    QList<PetReviewItem> m_review;
    PetReaction m_reaction { 0, QStringLiteral("cheer") };
};
