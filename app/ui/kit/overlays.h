#pragma once

#include <QCoroTask>
#include <QStackedWidget>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

// A floating message at the bottom of the window of context for 3 s; a new one replaces the one
// shown. Without a context (or window) nothing happens.
void showToast(QWidget *context, const QString &message, bool error = false);
constexpr int kToastMs = 3000;

class Toast : public QWidget {
    Q_OBJECT
public:
    Toast(const QString &message, bool error, QWidget *host);
    QString message() const { return m_message; }
    bool isError() const { return m_error; }
    void place();

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_message;
    bool m_error;
};

// The yes-or-no question over the window: a dimmed backdrop whose tap, like Escape, refuses.
// Emits finished once, then deletes itself; a dialog destroyed before an answer refuses.
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    ConfirmDialog(QWidget *host, const QString &title, const QString &message, bool danger, const QString &confirmLabel);
    ~ConfirmDialog() override;
    void finish(bool confirmed);
    QWidget *card() const { return m_card; }

Q_SIGNALS:
    void finished(bool confirmed);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_card;
    bool m_done = false;
};

// Asks and completes with true only when the confirm button was pressed. Never blocks.
QCoro::Task<bool> confirmDialog(QWidget *context, QString title, QString message, bool danger = false,
                                QString confirmLabel = {});

// Opens an http, https or mailto address in the browser or mail program. Any other address, or
// a launch that fails, shows the "course_web_only" error toast (unless the screen has closed).
QCoro::Task<> openLinkExternally(QWidget *context, QString address);

// A simple navigator: pages stacked on top of each other; Escape closes the top one.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget *root = nullptr, QWidget *parent = nullptr);
    void push(QWidget *page);
    // Closes the page (the top one by default) with a result; false when there is nothing to close.
    bool pop(const QVariant &result = {});
    bool closePage(QWidget *page, const QVariant &result = {});
    bool canPop() const { return count() > 1; }
    static PageStack *of(QWidget *context);

Q_SIGNALS:
    void pageClosed(QWidget *page, const QVariant &result);

protected:
    void keyPressEvent(QKeyEvent *) override;
};

// Pushes page on the nearest PageStack of context and completes when it closes, with the value
// it closed with (none for the back key or when there is no navigator).
QCoro::Task<std::optional<QVariant>> pushPage(QWidget *context, QWidget *page);
