#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTimer;
class RowSwitch;

// The pieces the Telegram card and the Telegram page are built from.

inline const QColor kTelegramBlue(0x29, 0xA9, 0xEB);
QColor withAlpha(QColor color, qreal alpha);

// A time or a number as shown: Persian digits in Persian; a time kept left to right in an isolate.
QString isolatedTime(const QString &time);
QString localizedNumber(qint64 n);
// A category's name in the UI language.
QString categoryNameFor(const QJsonObject &category);

// The 44-pixel robot box tinted Telegram blue, the bold title over the muted subtitle, and an
// optional element at the end.
QWidget *telegramHeaderRow(const QString &title, const QString &subtitle, QWidget *trailing);
// A short error line with a retry link in its place.
QWidget *telegramRetryLine(const QString &text, std::function<void()> onRetry);
// The six-digit code field: digits only (Latin or Persian), at most six, centred, large and
// bold with wide letter spacing, left to right.
QLineEdit *makeTelegramCodeField(const QString &hint, qreal pointSize);
// A section: the title in upper case, an optional description and the rows.
QWidget *telegramSectionCard(const QString &title, const QString &description, const QList<QWidget *> &rows);
// A green dot, the "connected" text and the name in bold, always left to right.
QWidget *telegramConnectedLine(const QString &prefix, const QString &name, const QColor &dot, int dotSide);
// A box tinted with the error colour holding the text in it.
QWidget *telegramWarningBox(const QString &text);

// A label and a switch; without a change action the switch is disabled.
class TelegramSwitchRow : public QWidget {
    Q_OBJECT
public:
    TelegramSwitchRow(QString label, bool value, std::function<void(bool)> onChange, QWidget *parent = nullptr);
    RowSwitch *switchButton() const { return m_switch; }
    QString label() const { return m_label; }

private:
    RowSwitch *m_switch;
    QString m_label;
};

// A bordered box with a time, tappable; the time stays left to right.
class TelegramTimeBox : public QAbstractButton {
    Q_OBJECT
public:
    TelegramTimeBox(QString time, std::function<void()> onTap, QWidget *parent = nullptr);
    QString time() const { return m_time; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_time;
};

// A label and a time box at the row's end; a tap anywhere on the row picks the time.
class TelegramTimeRow : public QWidget {
    Q_OBJECT
public:
    TelegramTimeRow(QString label, QString time, std::function<void()> onTap, QWidget *parent = nullptr);
    QString time() const { return m_time; }

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_time;
    std::function<void()> m_onTap;
};

// A rounded chip; selected: Telegram-blue tint and border with light blue bold text.
class TelegramChip : public QAbstractButton {
    Q_OBJECT
public:
    TelegramChip(QString label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool selected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_label;
    bool m_selected;
};

// An optional small muted label over wrapping chips (value, label); the chip whose value is the
// current one is selected; without an action no chip reacts.
class TelegramChipGroup : public QWidget {
    Q_OBJECT
public:
    TelegramChipGroup(QString label, QList<QPair<QString, QString>> choices, QString current,
        std::function<void(const QString &)> onChoose, QWidget *parent = nullptr);
    // The selected chip's value, "" when none is.
    QString selectedValue() const;
    QList<TelegramChip *> chips() const { return m_chips; }
    TelegramChip *chipFor(const QString &value) const;

private:
    QList<QPair<QString, QString>> m_choices;
    QList<TelegramChip *> m_chips;
};

// The page's section card: the title, an optional description and the rows.
class TelegramSection : public QWidget {
    Q_OBJECT
public:
    TelegramSection(QString title, QString description, QList<QWidget *> rows, QWidget *parent = nullptr);
};

// A label above a row of pill tabs (value, label).
class TelegramChoiceRow : public QWidget {
    Q_OBJECT
public:
    TelegramChoiceRow(QString label, QList<QPair<QString, QString>> choices, QString current,
        std::function<void(const QString &)> onChoose, QWidget *parent = nullptr);
    class PillTabBar *bar() const { return m_bar; }

private:
    class PillTabBar *m_bar;
};
