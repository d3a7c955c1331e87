#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// Small screen parts shared by the quiz page and other practice screens. They keep no state of
// their own: the caller builds them again from its own state.

enum class OptionTileState { Idle, Pending, Correct, Wrong, Dim };

// One answer option: a lettered badge (number 1 is A) and the option text.
class OptionTile : public QWidget {
    Q_OBJECT
public:
    OptionTile(int number, const QString &text, OptionTileState state, std::function<void()> onTap = {},
        QWidget *parent = nullptr);
    int number() const { return m_number; }
    QString text() const { return m_text; }
    OptionTileState state() const { return m_state; }
    // Runs the tap handler (as a tap on the tile does); false when the tile is not tappable.
    bool tap();

private:
    int m_number;
    QString m_text;
    OptionTileState m_state;
    std::function<void()> m_onTap;
};

// A word of a word-order question, in the answer box (selected) or below it.
class WordChip : public QWidget {
    Q_OBJECT
public:
    WordChip(const QString &label, std::function<void()> onTap = {}, bool selected = false, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool selected() const { return m_selected; }
    bool tap();

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected;
};

// An icon (by its name in the app's icon set) and a label in a rounded outline.
class ActionChip : public QWidget {
    Q_OBJECT
public:
    ActionChip(const QString &iconName, const QString &label, std::function<void()> onTap = {}, bool active = false,
        QWidget *parent = nullptr);
    bool tap();

private:
    std::function<void()> m_onTap;
};

// The session's progress, 12 high; the fraction is kept within 0 and 1.
class QuizProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit QuizProgressBar(double fraction = 0, QWidget *parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }

private:
    double m_fraction = 0;
};

// The picture of a question: the file recorded for the address in the local image index, else
// the address itself (http and https only).
class QuestionImage : public QWidget {
    Q_OBJECT
public:
    explicit QuestionImage(const QString &url, QWidget *parent = nullptr);
    QString url() const { return m_url; }

private:
    QString m_url;
};
