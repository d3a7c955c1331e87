#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;

// The small controls of the sign-in screen.

// The address already given, on one line cut with an ellipsis and read left to right, with the
// button that goes back to change it.
class EmailChip : public QWidget {
    Q_OBJECT
public:
    EmailChip(QString address, bool enabled, std::function<void()> onChange, QWidget *parent = nullptr);
    QString address() const { return m_address; }
    QAbstractButton *changeButton() const { return m_change; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_address;
    QAbstractButton *m_change;
};

// The screen's text link: strong links (help, forgotten password) are larger, bolder and in the
// accent colour; small ones (terms, privacy) use smaller text.
class AuthLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    AuthLinkButton(
        QString label, std::function<void()> onTap, bool strong = false, bool small = false, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont linkFont() const;
    bool m_strong, m_small;
};

// The platform sign-in button: black, 50 high, its mark and label in white; half transparent
// while disabled. Named "appleSignIn".
class AppleSignInButton : public QAbstractButton {
    Q_OBJECT
public:
    AppleSignInButton(QString label, std::function<void()> onPressed, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};

// Opens the site's address with a path ("/terms") in the browser; the result is not needed.
void openSitePath(const QString &path);
// The help link: "/help", then "#" and the anchor when there is one.
AuthLinkButton *helpLinkButton(const QString &anchor);
QString helpLinkPath(const QString &anchor);

// A text field of the screen with an icon in front; addresses and passwords run left to right in
// every UI language (leftToRight).
QLineEdit *makeAuthField(
    const QString &objectName, const QString &hint, const QString &icon, bool leftToRight, QWidget *parent = nullptr);
// The icon of a field action (the eye of a password field) in a colour.
QIcon authFieldIcon(const QString &icon, const QColor &colour);

// A holder whose contents are replaced on every rebuild of a page, hidden while empty.
QWidget *makeAuthSlot(int spacing = 10);
// Replaces what a slot holds. The old widgets leave the tree at once and are deleted on the next
// turn of the event loop, so a button among them may finish handling its own click.
void fillAuthSlot(QWidget *slot, const QList<QWidget *> &widgets);
