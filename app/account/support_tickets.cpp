/*
 * Turns a ticket's JSON record into what the support pages show: status text, icon, colour and
 * preview. One test, whether the ticket waits for the user, outranks the plain status in the
 * label, the row icon and the chip colour, so these agree. The other helpers serve the pages'
 * widgets: emptying a box, a repeating refresh, rebuilding on a language change, and swapping the
 * loading or error view in a stack.
 */
#include "account/support_tickets.h"

#include "core/ui_language_state.h"
#include "ui/kit/error_views.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLayout>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

QString supportText(const QJsonObject &record, const char *key)
{
    // value() gives undefined for a missing key, so a missing and a null field both end as an
    // empty string and do not reach asText.
    const QJsonValue v = record.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        return QString();
    return asText(v);
}

QString ticketStatusOf(const SupportTicket &ticket)
{
    const QString status = supportText(ticket, "status");
    if (status == QLatin1String("answered") || status == QLatin1String("closed"))
        return status;
    return QStringLiteral("open");
}

bool isAwaitingUserReply(const SupportTicket &ticket)
{
    if (ticket.value(QLatin1String("status")).toString() != QLatin1String("answered"))
        return false;
    const QJsonValue wrote = ticket.value(QLatin1String("user_wrote"));
    // A bool settles the question and `messages` is not read; null, a number or a missing field
    // falls through to the messages.
    if (wrote.isBool())
        return !wrote.toBool();
    const QJsonValue messages = ticket.value(QLatin1String("messages"));
    if (!messages.isArray())
        return false;
    // One user message at any position gives false. An empty array passes the loop, so an answered
    // ticket with `messages: []` counts as waiting.
    for (const QJsonValue &m : messages.toArray())
        if (m.isObject() && m.toObject().value(QLatin1String("sender_role")).toString() == QLatin1String("user"))
            return false;
    return true;
}

QString ticketStatusText(const QString &status)
{
    if (status == QLatin1String("closed"))
        return textFor(QStringLiteral("w_support_status_closed"));
    if (status == QLatin1String("answered"))
        return textFor(QStringLiteral("w_support_status_answered"));
    return textFor(QStringLiteral("w_support_status_open"));
}

QString ticketStatusLabel(const SupportTicket &ticket)
{
    if (isAwaitingUserReply(ticket))
        return pickByUiLanguage({ QStringLiteral("منتظر پاسخ شما"), QStringLiteral("Waiting for your reply"),
            QStringLiteral("Wartet auf deine Antwort") });
    return ticketStatusText(ticket.value(QLatin1String("status")).toString());
}

QString ticketStatusIcon(const QString &status)
{
    if (status == QLatin1String("closed"))
        return QStringLiteral("lock");
    if (status == QLatin1String("answered"))
        return QStringLiteral("mark_chat_read");
    return QStringLiteral("schedule");
}

QString ticketRowIcon(const SupportTicket &ticket)
{
    if (isAwaitingUserReply(ticket))
        return QStringLiteral("mark_chat_unread");
    return ticketStatusIcon(ticket.value(QLatin1String("status")).toString());
}

QColor ticketChipColor(const SupportTicket &ticket)
{
    const Palette &pal = appPalette();
    if (isAwaitingUserReply(ticket))
        return pal.streak;
    return pal.ticketStatusColor(ticket.value(QLatin1String("status")).toString());
}

QString ticketPreviewText(const SupportTicket &ticket)
{
    const QString last = supportText(ticket, "last_message");
    const QJsonValue image = ticket.value(QLatin1String("last_message_is_image"));
    // A picture with the text "hi" gives the label, a space and "hi"; without text the label
    // stands alone.
    if (image.isBool() && image.toBool()) {
        const QString label = textFor(QStringLiteral("w_support_image_preview_label"));
        return last.isEmpty() ? label : label + u' ' + last;
    }
    return last;
}

void supportClearBox(QVBoxLayout *box)
{
    // Taking index 0 moves the rest up, and takeAt gives null once the box is empty, which ends
    // the loop.
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The widget lives until the event loop runs again, so it is hidden at once.
            w->hide();
            w->deleteLater();
        }
        // A layout item does not own its widget, and an item taken out belongs to the caller, so
        // it is deleted separately.
        delete item;
    }
}

int supportLinesHeight(const QWidget *edit, int lines)
{
    // With a line spacing of 20, 4 lines give 20 * 4 + 18 = 98 pixels.
    return QFontMetrics(edit->font()).lineSpacing() * lines + 18;
}

QString supportUiKey()
{
    const UiLanguageState &ui = UiLanguageState::instance();
    return langName(ui.lang()) + u'/' + ui.overlayCode() + (ui.latinDigits() ? u'L' : u'P');
}

QString supportFieldStyle()
{
    const Palette &pal = appPalette();
    // The unfocused border is transparent but as wide as the focused one, so the text does not
    // shift on focus.
    return QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1.8px solid transparent;"
                          " border-radius: 14px; padding: 6px 10px; }"
                          "QPlainTextEdit:focus { border: 1.8px solid %3; }")
        .arg(pal.surfaceAlt.name(), pal.text.name(), pal.accent.name());
}

QTimer *startSupportRefresh(QObject *owner, int intervalMs, std::function<void()> tick)
{
    // The owner is both parent and connection context, so the timer and its calls end with it. The
    // first tick comes after one full interval.
    auto *timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(tick));
    timer->start();
    return timer;
}

void followSupportUiKey(QObject *context, std::function<void()> rebuild)
{
    QObject::connect(&UiLanguageState::instance(), &UiLanguageState::changed, context,
        [key = supportUiKey(), rebuild = std::move(rebuild)]() mutable {
            // The lambda keeps the last key it saw, so a change signal that leaves the key equal
            // rebuilds nothing.
            if (supportUiKey() == key)
                return;
            key = supportUiKey();
            rebuild();
        });
}

void supportDropFromStack(QStackedLayout *stack, QWidget *&widget)
{
    if (!widget)
        return;
    // removeWidget only takes the widget out of the layout. Deferred deletion lets a button inside
    // it finish its click.
    stack->removeWidget(widget);
    widget->deleteLater();
    widget = nullptr;
}

bool supportShowStatus(QStackedLayout *stack, QWidget *&status, std::exception_ptr error, bool loaded,
    std::function<void()> retry)
{
    QWidget *next = nullptr;
    // An error wins even when data is loaded.
    if (error)
        next = new ErrorView(error, std::move(retry));
    else if (!loaded)
        next = new LoadingView;
    // The old view goes in every case. On false this function selects nothing, so the caller must
    // set the current widget.
    supportDropFromStack(stack, status);
    if (!next)
        return false;
    status = next;
    stack->addWidget(status);
    stack->setCurrentWidget(status);
    return true;
}
