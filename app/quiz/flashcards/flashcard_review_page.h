#pragma once

#include "quiz/flashcards/flashcard_card_view.h"
#include "quiz/flashcards/flashcard_review_state.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppBar;
class AppButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The progress line, the dots of the queue and their legend.
class FlashcardProgressStrip : public QWidget {
    Q_OBJECT
public:
    explicit FlashcardProgressStrip(FlashcardReviewPageState *state, QWidget *parent = nullptr);
    QString positionText() const { return m_position; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<FlashcardReviewPageState> m_state;
    QString m_position;
};

// One grade button of the four-button panel: the grade's text and, under it, the interval the
// grade would give. The suggested grade's border is full and thicker.
class FlashcardGradeButton : public QWidget {
    Q_OBJECT
public:
    FlashcardGradeButton(
        QString grade, QString interval, bool suggested, std::function<void()> onTap, QWidget *parent = nullptr);
    QString grade() const { return m_grade; }
    QString interval() const { return m_interval; }
    bool isSuggested() const { return m_suggested; }
    QColor colour() const;
    qreal borderWidth() const { return m_suggested ? 2.5 : 2.0; }
    qreal borderOpacity() const { return m_suggested ? 1.0 : 0.45; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_grade, m_interval;
    bool m_suggested;
    std::function<void()> m_onTap;
};

// One deck of flashcards (see FlashcardReviewPageState): the progress strip, the card, the typed
// check, the note and hide controls and the grade controls; the summary when the deck is done.
// Closing the page closes the deck.
class FlashcardReviewPage : public QWidget {
    Q_OBJECT
public:
    explicit FlashcardReviewPage(FlashcardDeck deck, QWidget *parent = nullptr);
    ~FlashcardReviewPage() override;
    FlashcardReviewPageState *state() const { return m_state; }
    AppBar *appBar() const { return m_bar; }
    FlashcardCardView *cardView() const { return m_card; }
    // The column under the bar, rebuilt on every change of the state.
    QWidget *column() const { return m_column; }

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *buildSession();
    QWidget *buildSummary();
    QWidget *buildFront(const VocabWord &word);
    QWidget *buildBack(const VocabWord &word);
    QWidget *buildGradeControls(const VocabWord &word);
    void showToastText(const QString &text, bool error);
    void rebuildGradeControls();
    void closePage();

    FlashcardReviewPageState *m_state;
    AppBar *m_bar;
    QScrollArea *m_scroll;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QPointer<FlashcardCardView> m_card;
    // Holds the grade controls, rebuilt alone when only the suggested grade changes.
    QPointer<QWidget> m_gradeHolder;
    bool m_opened = false;
};
