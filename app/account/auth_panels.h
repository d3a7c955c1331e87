#pragma once

#include "account/verification_info.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The boxes the sign-in form answers in (never a dialog): the notice box, the tinted panel, and
// the panels built on it for an unconfirmed address, an undelivered confirmation mail and a
// mistyped mail provider. Each is built for one state of the form and rebuilt when it changes.

// An error (wrong colour, error icon) or a confirmation (success colour, check icon) with 12 of
// space below. Named "authError" or "authNotice".
QWidget *authNotice(const QString &text, bool error);

// A rounded panel tinted with the colour, its rows stacked from the start edge, 12 of space below.
class AuthPanel : public QWidget {
    Q_OBJECT
public:
    AuthPanel(QColor colour, const QList<QWidget *> &rows, QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour;
};
QWidget *authPanel(const QColor &colour, const QList<QWidget *> &rows);

// What to do when the confirmation mail cannot be found: the lead (taken: the address was
// registered before and never confirmed), the send box, four steps, the Gmail button for Gmail
// addresses, and the resend button when there is a resend action.
class VerificationHelp : public AuthPanel {
    Q_OBJECT
public:
    VerificationHelp(const QString &address, bool taken, const std::optional<VerificationSendInfo> &info, bool lead,
        bool busy, std::function<void()> resend, QWidget *parent = nullptr);
};

// The confirmation mail could not be delivered. kind: "inbox_full", "hard" or anything else
// (general). A hard bounce offers registering again, every other kind a resend.
class BounceNotice : public AuthPanel {
    Q_OBJECT
public:
    BounceNotice(const QString &kind, const QString &address, bool busy, std::function<void()> resend,
        std::function<void()> registerAgain, QWidget *parent = nullptr);
};

// "Did you mean <suggestion>?" with the buttons to take it or keep the typed address.
class EmailTypoHint : public AuthPanel {
    Q_OBJECT
public:
    EmailTypoHint(
        const QString &suggestion, std::function<void()> use, std::function<void()> keep, QWidget *parent = nullptr);
    // The question line as shown (no question mark in Persian).
    static QString questionText(const QString &suggestion);
};
