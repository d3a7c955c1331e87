#pragma once

// The form controls and display parts of the teacher screens. They keep no state of their own:
// the screen passes the value in, the callback reports a change, and the screen rebuilds with
// the new value (text fields report every edit and are not rebuilt while typing).
//
// | control          | callback receives                         | when                                  |
// |------------------|-------------------------------------------|---------------------------------------|
// | DashTextField    | the whole current text                    | after every edit                      |
// | DashDropdown     | the picked item's value                   | after a pick                          |
// | DashDateField    | YYYY-MM-DD, or "" from the clear button   | after a day is picked                 |
// | DashDateTimeField| a local date-time (seconds 0), or none    | after a day and a time are picked     |
// | DashChoiceChip   | nothing                                   | on a tap, also when selected          |
// | LevelChipRow     | the tapped level                          | on a tap, also on the selected level  |
// | DashCheckRow     | the new flag                              | on a tap of the row or the box        |
// | HubLinkCard      | nothing                                   | on a tap                              |

#include "ui/kit/clip_text_field.h"

#include <QComboBox>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

// A text field: one line for lines 1, else at least lines and at most lines + 4 lines high as the
// text grows. numeric only asks for a digit keyboard, it filters nothing; leftToRight writes and
// aligns left to right whatever the UI language.
class DashTextField : public ClipTextField {
    Q_OBJECT
public:
    struct Options {
        bool numeric = false;
        bool leftToRight = false;
    };
    DashTextField(const QString &text, const QString &hint, int lines, std::function<void(const QString &)> onChanged,
        Options options);
    DashTextField(const QString &text, const QString &hint, int lines = 1,
        std::function<void(const QString &)> onChanged = {})
        : DashTextField(text, hint, lines, std::move(onChanged), Options {})
    {
    }
    QString text() const { return toPlainText(); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool m_singleLine;
};

// One value out of a list of (value, label); a value not among the items shows no selection.
class DashDropdown : public QComboBox {
    Q_OBJECT
public:
    using Item = QPair<QString, QString>;
    DashDropdown(const QList<Item> &items, const std::optional<QString> &value,
        std::function<void(const QString &)> onChanged, const QString &label = {}, QWidget *parent = nullptr);
};

// A date as YYYY-MM-DD text, shown as the app shows dates in the UI language (localDateText: the
// solar calendar in Persian, as on the homework cards); a tap opens the date picker on the value
// (today when it does not parse); a clearable field with a value has a clear button.
class DashDateField : public QWidget {
    Q_OBJECT
public:
    DashDateField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged,
        bool clearable = false, QWidget *parent = nullptr);
    QString shownText() const;
    bool hasClearButton() const { return m_clear != nullptr; }
    // The day the picker opens on.
    QDate initialDate() const;
    QCoro::Task<void> openPicker();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_value;
    std::function<void(const QString &)> m_onChanged;
    QLabel *m_shown;
    QWidget *m_clear = nullptr;
};

// A local date and time, shown as localDateTimeText (the day as DashDateField shows it and the
// 24-hour clock); a tap opens the date and
// then the time picker; a value has a clear button that reports none.
class DashDateTimeField : public QWidget {
    Q_OBJECT
public:
    DashDateTimeField(const QString &label, const std::optional<QDateTime> &value,
        std::function<void(const std::optional<QDateTime> &)> onChanged, QWidget *parent = nullptr);
    QString shownText() const;
    bool hasClearButton() const { return m_clear != nullptr; }
    QCoro::Task<void> openPicker();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::optional<QDateTime> m_value;
    std::function<void(const std::optional<QDateTime> &)> m_onChanged;
    QLabel *m_shown;
    QWidget *m_clear = nullptr;
};

// A tappable pill: selected, tinted with the colour (accent by default); else bordered.
class DashChoiceChip : public QWidget {
    Q_OBJECT
public:
    DashChoiceChip(const QString &label, bool selected, std::function<void()> onTap,
        std::optional<QColor> color = std::nullopt, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
    std::optional<QColor> m_color;
};

// The five levels A1 to C1 as choice chips, wrapping; every tap reports its level.
class LevelChipRow : public QWidget {
    Q_OBJECT
public:
    LevelChipRow(const std::optional<QString> &selected, std::function<void(const QString &)> onSelect,
        QWidget *parent = nullptr);
};

// A check box, an optional muted icon and the label; the whole row is tappable.
class DashCheckRow : public QWidget {
    Q_OBJECT
public:
    DashCheckRow(bool value, const QString &label, std::function<void(bool)> onChanged, const QString &icon = {},
        QWidget *parent = nullptr);
    QCheckBox *box() const { return m_box; }

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    bool m_value;
    std::function<void(bool)> m_onChanged;
    QCheckBox *m_box;
};

// A tappable card: the icon in a tinted square, the title with its detail lines, a chevron.
class HubLinkCard : public QWidget {
    Q_OBJECT
public:
    HubLinkCard(const QString &icon, const QColor &color, QWidget *title, const QList<QWidget *> &details,
        std::function<void()> onTap, QWidget *parent = nullptr);
};

// A label with a percentage and a bar in the colour of its band below it.
class PercentBar : public QWidget {
    Q_OBJECT
public:
    PercentBar(QWidget *label, std::optional<double> percent, qreal barHeight = 8, QWidget *parent = nullptr);
    // The band colour of a percentage (the muted colour without one).
    static QColor bandColor(std::optional<double> percent);
    // The percentage as shown: the whole number and "%", or "—".
    static QString percentText(std::optional<double> percent);
    QColor color() const { return m_color; }
    QString text() const;
    qreal fraction() const;

private:
    QColor m_color;
    QLabel *m_text;
    class ProgressBar *m_bar;
};

// One teacher's review in a box tinted with the success colour: the reviewer and when, the text,
// and the recording.
class FeedbackBox : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackBox(const QJsonObject &feedback, QWidget *parent = nullptr);
};
