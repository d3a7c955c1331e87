#pragma once

#include <QPointer>
#include <QWidget>

class AppBar;
class PetAnswerBuddy;
class PlacementPageState;
class QVBoxLayout;
class PetPraiseBubble;

// The placement test page: the history of a learner who took the test, the intro, the question
// screen, and the result (from the server, or estimated on the device for a guest offline). It
// loads once it is first shown.
class PlacementPage : public QWidget {
    Q_OBJECT
public:
    explicit PlacementPage(QWidget *parent = nullptr);
    PlacementPageState *state() const { return m_state; }
    // The prompt's type size: large up to 140 characters, smaller for reading passages.
    static qreal promptPointSize(const QString &prompt);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *buildQuestionScreen();
    QWidget *buildHistory();
    QWidget *buildIntro();
    QWidget *buildRetakeCard();

    PlacementPageState *m_state;
    AppBar *m_bar;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    // Kept across the rebuilds of a run, so their reactions play on.
    QPointer<PetAnswerBuddy> m_buddy;
    QPointer<PetPraiseBubble> m_toast;
    bool m_loadStarted = false;
};
