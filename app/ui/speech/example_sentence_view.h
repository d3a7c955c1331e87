#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The language a text is said in for a pronunciation check: "zh" for any text with a Han
// character, else the learned language when it is de, en or tr; none otherwise (a learner of
// Chinese with a text in pinyin only).
std::optional<QString> speechLangFor(const QString &text, const QString &learnLang);

// How the sentence of an example is shown.
struct SentenceTextSpec {
    QString text;
    QFont font;
    qreal lineHeight = 1.0;
    QString highlightWord;
};
// Builds the widget that shows a sentence. The dictionary installs its tappable text here (the
// app's start does); without one the sentence is plain selectable text.
using SentenceTextFactory = std::function<QWidget *(const SentenceTextSpec &)>;
void setSentenceTextFactory(SentenceTextFactory factory);
QWidget *makeSentenceText(const SentenceTextSpec &spec);

// One example sentence of a word: a listen button and the sentence (the word highlighted) in a
// left-to-right row, a compact pronunciation check when the sentence's speech language is known,
// the translation when there is one, and the tap-a-word hint on request.
class ExampleSentenceView : public QWidget {
    Q_OBJECT
public:
    ExampleSentenceView(QString sentence, std::optional<QString> translation = std::nullopt, bool showHint = false,
        std::optional<QString> word = std::nullopt, QWidget *parent = nullptr);

    QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};
