#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QuizPageState;
class QLineEdit;
class QVBoxLayout;
class PinyinRow;
class QuestionImage;
class ExplanationPanel;
class PronunciationCheck;
class HanziWritingPad;
struct Question;

// A text in pinyin: at least one tone-marked vowel and no Han character. A question whose options
// are pinyin shows no pinyin of its prompt, which would give the answer away.
bool isPinyinText(const QString &text);

// The prompt's translation in the UI language (Persian UI: the Persian prompt, English UI and the
// overlays: the English one, German UI: none); blank counts as none.
std::optional<QString> promptTranslation(const Question &question);

// What the quiz page shows of the current question. Each view reads the page state, rebuilds
// itself when what it shows changed, and changes the state only through its operations. Parts
// with a life of their own (the pinyin row, the picture, the explanation, the answer field, the
// pronunciation check, the writing pad) are kept while their question stays current.

// The prompt and everything around it: chips, picture, clock, listen buttons, pinyin,
// translation and hint.
class QuestionCard : public QWidget {
    Q_OBJECT
public:
    explicit QuestionCard(QuizPageState *state, QWidget *parent = nullptr);
    PinyinRow *pinyinRow() const;
    // The prompt line as shown.
    QWidget *promptLine() const;

private:
    void refresh();
    void rebuild();
    QString signature() const;

    QuizPageState *m_state;
    QVBoxLayout *m_outer;
    QPointer<QWidget> m_content;
    QString m_signature;
    qint64 m_keptFor = -1;
    int m_keptIndex = -1;
    QPointer<PinyinRow> m_pinyin;
    QPointer<QuestionImage> m_image;
    QPointer<QWidget> m_promptLine;
};

// The controls for answering, by question type.
class AnswerArea : public QWidget {
    Q_OBJECT
public:
    explicit AnswerArea(QuizPageState *state, QWidget *parent = nullptr);
    QLineEdit *fillField() const;
    PronunciationCheck *pronunciationCheck() const;
    HanziWritingPad *writingPad() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuild();
    QString signature() const;
    void dropKept();
    void styleFillField();

    QuizPageState *m_state;
    QVBoxLayout *m_outer;
    QPointer<QWidget> m_content;
    QString m_signature;
    qint64 m_keptFor = -1;
    int m_keptIndex = -1;
    QPointer<QLineEdit> m_fill;
    QPointer<PronunciationCheck> m_speak;
    QPointer<HanziWritingPad> m_pad;
};

// The verdict, the right answer and the explanation; empty while the question is open.
class FeedbackCard : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackCard(QuizPageState *state, QWidget *parent = nullptr);
    ExplanationPanel *explanation() const;

private:
    void refresh();
    void rebuild();
    QString signature() const;

    QuizPageState *m_state;
    QVBoxLayout *m_outer;
    QPointer<QWidget> m_content;
    QString m_signature;
    int m_keptIndex = -1;
    QString m_keptLanguage;
    QPointer<ExplanationPanel> m_explanation;
};
