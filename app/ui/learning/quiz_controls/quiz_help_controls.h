#pragma once

#include <QColor>
#include <QCoroTask>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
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
    QString text() const { return m_text; }
    Qt::LayoutDirection textDirection() const { return m_direction; }
    // The label of the header: "Show explanation" or "Hide explanation".
    QString headerLabel() const;

Q_SIGNALS:
    // After each toggle, so a screen that rebuilds can open the panel again.
    void toggled(bool expanded);

private:
    void refresh();
    bool m_expanded = false;
    QString m_text;
    Qt::LayoutDirection m_direction;
    QColor m_accent;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
};

// The compact explanation pill of a review card.
class ExplanationToggle : public QWidget {
    Q_OBJECT
public:
    explicit ExplanationToggle(const QString &text, QWidget *parent = nullptr);
    bool expanded() const { return m_expanded; }
    void toggle();
    QString headerLabel() const;

private:
    void refresh();
    bool m_expanded = false;
    QWidget *m_pill = nullptr;
    QWidget *m_body = nullptr;
};

// The translation pill of a review card.
class TranslationToggle : public QWidget {
    Q_OBJECT
public:
    explicit TranslationToggle(const QString &text, QWidget *parent = nullptr);
    bool shown() const { return m_shown; }
    void toggle();
    QString headerLabel() const;

private:
    void refresh();
    bool m_shown = false;
    QWidget *m_pill = nullptr;
    QWidget *m_body = nullptr;
};

// Saves a question to the learner's bookmarks on the server; reads its state when first shown.
class QuestionBookmarkButton : public QWidget {
    Q_OBJECT
public:
    explicit QuestionBookmarkButton(int questionId, QWidget *parent = nullptr);
    int questionId() const { return m_questionId; }
    bool saved() const { return m_saved; }
    bool busy() const { return m_busy; }

    // Reads the saved state (GET question_bookmark); failures leave it unsaved. Runs once, when
    // the button is first shown.
    QCoro::Task<void> load();
    // A tap: flips at once, then POSTs; a failure flips back and is shown. Ignored while busy.
    QCoro::Task<void> toggle();

    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void refresh();
    int m_questionId;
    bool m_saved = false;
    bool m_busy = false;
    bool m_loadStarted = false;
};

// The pinyin of a Chinese prompt behind a small toggle; takes no space when the text has no Han
// character or the options are themselves pinyin.
class PinyinRow : public QWidget {
    Q_OBJECT
public:
    PinyinRow(const QString &text, bool optionsArePinyin, QWidget *parent = nullptr);
    // A different text (the next question) hides the pinyin again.
    void setText(const QString &text);
    bool shown() const { return m_shown; }
    void toggle();
    // Whether the row is drawn at all.
    bool applies() const;
    QString text() const { return m_text; }
    // The pinyin line as drawn when shown.
    QString pinyin() const;

Q_SIGNALS:
    void toggled(bool shown);

private:
    void refresh();
    bool m_shown = false;
    QString m_text;
    bool m_optionsArePinyin;
    QLabel *m_pinyin = nullptr;
    QWidget *m_chip = nullptr;
};

// The face of a clock question.
class ClockFacePainter {
public:
    ClockFacePainter(int hour, int minute, const Palette &palette);
    void paint(QPainter &painter, const QRectF &square) const;
    bool shouldRepaint(const ClockFacePainter &old) const;

    // Hand angles in degrees clockwise from twelve o'clock.
    static qreal hourHandAngle(int hour, int minute);
    static qreal minuteHandAngle(int minute);
    // The point at a distance from the centre along an angle in degrees clockwise from twelve.
    static QPointF along(const QPointF &centre, qreal degrees, qreal distance);

private:
    int m_hour, m_minute;
    const Palette *m_palette;
};

// A clock face of a fixed side showing an hour and minute in the current palette.
class ClockFace : public QWidget {
    Q_OBJECT
public:
    ClockFace(int hour, int minute, int side = 170, QWidget *parent = nullptr);
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_hour, m_minute;
};
