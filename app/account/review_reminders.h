#pragma once

#include "ui/kit/time_pickers.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

// The reminder choices the server keeps.
struct ReviewPrefs {
    bool on = true;
    int hour = 18;
    bool weekly = false;
    bool operator==(const ReviewPrefs &) const = default;
};
// The server record read by its rules: srs_on and weekly_email are on only for the number 1 or
// true; srs_hour missing or null is 18, a number is truncated and held to 0..23; any other srs_hour
// is none.
std::optional<ReviewPrefs> parseReviewPrefs(const QJsonObject &record);

// The daily review reminder, its hour and the weekly e-mail, each change sent to the server at
// once. Loads once; hidden until loaded and after a failed load.
class ReviewPrefsSheetState : public QObject {
    Q_OBJECT
public:
    // Asks for an hour, starting at the given one; none when cancelled. The dial dialog unless a
    // test replaces it; none restores it.
    using HourPicker = std::function<QCoro::Task<std::optional<QTime>>(QPointer<QWidget> context, int hour)>;
    static void setHourPicker(HourPicker picker);

    explicit ReviewPrefsSheetState(QWidget *sheet);

    bool loaded() const { return m_loaded; }
    const ReviewPrefs &prefs() const { return m_prefs; }
    // The hour as "07:00" (Persian digits in the Persian interface).
    QString hourText() const;

    QCoro::Task<void> load();
    // Sends one change (srs_on, srs_hour or weekly_email), shown at once; a failure puts that key
    // back unless it was changed again meanwhile.
    QCoro::Task<void> save(QString key, int value);
    QCoro::Task<void> pickHour();

Q_SIGNALS:
    void changed();

private:
    void apply(const QString &key, int value);
    QPointer<QWidget> m_sheet;
    bool m_loaded = false;
    ReviewPrefs m_prefs;
    // How many changes each key has had, so an old failure does not undo a newer change.
    QHash<QString, int> m_changes;
};

// The reminder rows of the settings page.
class ReviewPrefsSheet : public QWidget {
    Q_OBJECT
public:
    explicit ReviewPrefsSheet(QWidget *parent = nullptr);
    ReviewPrefsSheetState *state() const { return m_state; }

private:
    void rebuild();
    ReviewPrefsSheetState *m_state;
    QWidget *m_body = nullptr;
};

// The settings page's block of reminders (for a signed-in user with a session), sharing the
// progress picture, inviting friends and the questions page.
class RemindersAndSharingBlock : public QWidget {
    Q_OBJECT
public:
    explicit RemindersAndSharingBlock(QWidget *parent = nullptr);
    // Builds the progress card of the signed-in user (zeros and A1 for a guest) and shows it.
    static QCoro::Task<void> shareProgress(QPointer<QWidget> context);
};

// The small dialog behind the hour row: a 24-hour dial at the current hour and the help text.
// Completes with the chosen time (minute 0) or none.
QCoro::Task<std::optional<QTime>> showHourDial(QPointer<QWidget> context, int hour);

// A switch at the end of a row.
class RowSwitch : public QAbstractButton {
    Q_OBJECT
public:
    RowSwitch(bool on, std::function<void(bool)> onChange, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {46, 28}; }

protected:
    void paintEvent(QPaintEvent *) override;
};
