#pragma once

#include <QCoroTask>
#include <QMargins>
#include <QStackedWidget>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

// A floating message at the bottom of the window of context for 3 s; a new one replaces the one
// shown. Without a context (or window) nothing happens.
void showToast(QWidget *context, const QString &message, bool error = false);
constexpr int kToastMs = 3000;

// Routes the API client's failure toasts (showApiError) through showToast; the app shell calls it
// once at start-up.
void installKitToastPresenter();

class QKeyEvent;
class QVBoxLayout;
// The column every dialog card starts with: an icon badge, the title and the message, centred.
// The caller adds its buttons below.
QVBoxLayout *dialogColumn(
    QWidget *content, const QString &icon, const QColor &iconColour, const QString &title, const QString &message);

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

// A modal layer over the window of a screen: a dimmed backdrop with a card in the middle (or at
// the bottom, for sheets). A tap on the backdrop or Escape dismisses it without a result.
// Emits finished once (an invalid QVariant when dismissed) and then deletes itself; a layer that
// is destroyed with its window counts as dismissed.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { centre, bottom };
    ModalOverlay(QWidget *host, QWidget *content, Placement placement = Placement::centre, int maxWidth = 420,
        QMargins cardPadding = QMargins(22, 24, 22, 20));
    ~ModalOverlay() override;
    void finish(const QVariant &result = {});
    // While not dismissable (a request that must not be abandoned is running), a tap on the
    // backdrop and Escape do nothing; only finish() closes it.
    void setDismissable(bool dismissable) { m_dismissable = dismissable; }
    bool isDismissable() const { return m_dismissable; }
    QWidget *card() const { return m_card; }
    bool isFinished() const { return m_done; }
    // The overlays open over a window, topmost first.
    static QList<ModalOverlay *> openOn(QWidget *window);

Q_SIGNALS:
    void finished(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_card;
    bool m_done = false;
    bool m_dismissable = true;
};

// Shows the overlay and completes with the value it closed with (invalid when dismissed).
QCoro::Task<QVariant> runModal(ModalOverlay *overlay);

// The card of confirmDialog (its buttons are named "cancel" and "confirm").
QWidget *buildConfirmContent(const QString &title, const QString &message, bool danger, const QString &confirmLabel,
    std::function<void(bool)> answer);

// Asks and completes with true only when the confirm button was pressed. Never blocks.
QCoro::Task<bool> confirmDialog(
    QWidget *context, QString title, QString message, bool danger = false, QString confirmLabel = {});

// Opens an http, https or mailto address in the browser or mail program. Any other address, or
// a launch that fails, shows the "course_web_only" error toast (unless the screen has closed).
QCoro::Task<> openLinkExternally(QWidget *context, QString address);

// A page that takes the back action itself (Escape, the system back key, the app bar's arrow)
// instead of being closed by its stack, e.g. to ask before the learner leaves. Inherit it next to
// QWidget; the page closes itself when it is done.
class BackActionPage {
public:
    virtual ~BackActionPage() = default;
    virtual void backRequested() = 0;
};

// A simple navigator: pages stacked on top of each other; the back inputs close the top one,
// unless that page takes the back action itself (BackActionPage). The back inputs are Escape,
// the system back key, Alt+Left and the mouse's back button, wherever the keyboard focus is in
// the stack's window (a key only when no widget took it first); while a modal layer is open over
// the window they dismiss that layer instead.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget *root = nullptr, QWidget *parent = nullptr);
    void push(QWidget *page);
    // Closes the page (the top one by default) with a result; false when there is nothing to close.
    bool pop(const QVariant &result = {});
    bool closePage(QWidget *page, const QVariant &result = {});
    // Puts next in the place of old (which is deleted). Whoever waits in pushPage for old now
    // waits for next: the wait ends when the last page of such a chain closes. False (and
    // nothing changes) when old is not a page above the root of this stack or next is missing.
    bool replacePage(QWidget *old, QWidget *next);
    // The back action for the top page: handed to it when it takes it, else the page is closed.
    // False when there is no page to go back from.
    bool back();
    // Whether the page handles the back action itself.
    static bool takesBackAction(QWidget *page);
    bool canPop() const { return count() > 1; }
    static PageStack *of(QWidget *context);
    // Whether a key press is one of the back inputs.
    static bool isBackKey(const QKeyEvent *e);

Q_SIGNALS:
    void pagePushed(QWidget *page);
    void pageClosed(QWidget *page, const QVariant &result);

protected:
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The back action of a back input: the top modal layer first, then the top page. False when
    // there was nothing to go back from.
    bool backInput();
};

// Pushes page on the nearest PageStack of context and completes when it closes, with the value
// it closed with (none for the back key or when there is no navigator).
QCoro::Task<std::optional<QVariant>> pushPage(QWidget *context, QWidget *page);
