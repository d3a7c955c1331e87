#pragma once

#include "pet_screens/pet_lesson_page_state.h"

#include <QList>
#include <QObject>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// The retry of a lesson's wrong answers: the overview of the items with their right answers, then
// each item once more, then the end. A local exercise: no server, no pet, no sound, no counter.
class PetLessonReviewState : public QObject {
    Q_OBJECT
public:
    enum class View { overview, retry, finished };

    explicit PetLessonReviewState(QList<PetReviewItem> items, QObject *parent = nullptr);

    const QList<PetReviewItem> &items() const { return m_items; }
    std::optional<int> retryIndex() const { return m_retryIndex; }
    std::optional<int> chosen() const { return m_chosen; }
    View view() const;
    // The item being retried; none outside the retry.
    const PetReviewItem *current() const;

    // The question's prompt, or its word when the prompt is empty.
    static QString questionText(const PetReviewItem &item);
    // The right option's text; empty when the right index is outside the options.
    static QString rightAnswer(const PetReviewItem &item);
    // A German answer is read aloud; one in Arabic script, or of another question language, is not.
    static bool hasListenButton(const PetReviewItem &item);
    // The tone of an option tile of the current item.
    PetTileTone tileTone(int index) const;
    bool chosenIsRight() const;

    void startRetry();
    void choose(int index);
    void next();

Q_SIGNALS:
    void changed();

private:
    QList<PetReviewItem> m_items;
    std::optional<int> m_retryIndex;
    std::optional<int> m_chosen;
};

class PetLessonReview : public QWidget {
    Q_OBJECT
public:
    explicit PetLessonReview(QList<PetReviewItem> items, QWidget *parent = nullptr);
    PetLessonReviewState *state() const { return m_state; }
    void rebuild();

private:
    QWidget *buildOverview();
    QWidget *buildRetry();
    QWidget *buildFinished();

    PetLessonReviewState *m_state;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
};
