#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;
struct Palette;

// The collapsible explanation of a verdict card.
class ExplanationPanel : public QWidget {
    Q_OBJECT
public:
    ExplanationPanel(const QString &text, Qt::LayoutDirection direction, std::optional<QColor> accent = std::nullopt,
        QWidget *parent = nullptr);
    bool expanded() const { return m_expanded; }
    void toggle();

private:
    bool m_expanded = false;
};

// The compact explanation pill of a review card.
class ExplanationToggle : public QWidget {
    Q_OBJECT
public:
    explicit ExplanationToggle(const QString &text, QWidget *parent = nullptr);
    bool expanded() const { return m_expanded; }
    void toggle();

private:
    bool m_expanded = false;
};

// The translation pill of a review card.
class TranslationToggle : public QWidget {
    Q_OBJECT
public:
    explicit TranslationToggle(const QString &text, QWidget *parent = nullptr);
    bool shown() const { return m_shown; }
    void toggle();

private:
    bool m_shown = false;
};

// Saves a question to the learner's bookmarks on the server; reads its state when first shown.
class QuestionBookmarkButton : public QWidget {
    Q_OBJECT
public:
    explicit QuestionBookmarkButton(int questionId, QWidget *parent = nullptr);
    int questionId() const { return m_questionId; }
    bool saved() const { return m_saved; }
    bool busy() const { return m_busy; }

private:
    int m_questionId;
    bool m_saved = false;
    bool m_busy = false;
};

// The pinyin of a Chinese prompt behind a small toggle; takes no space when the text has no Han
// character or the options are themselves pinyin.
class PinyinRow : public QWidget {
    Q_OBJECT
public:
    PinyinRow(const QString &text, bool optionsArePinyin, QWidget *parent = nullptr);
    void setText(const QString &text);
    bool shown() const { return m_shown; }

private:
    bool m_shown = false;
};

// The face of a clock question.
class ClockFacePainter {
public:
    ClockFacePainter(int hour, int minute, const Palette &palette);
    void paint(QPainter &painter, const QRectF &square) const;
    bool shouldRepaint(const ClockFacePainter &old) const;

private:
    int m_hour, m_minute;
    const Palette *m_palette;
};
