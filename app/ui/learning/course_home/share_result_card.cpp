/*
 * Turns a finished quiz into a ghost button that opens a share dialog, and records the day's
 * practice once the card has been shown. The first show event queues recordPractice() on the event
 * loop, while a press starts shareResult(), which formats the headline and awaits the dialog. The
 * two paths are independent, and both start a coroutine that nobody awaits, so QPointer guards
 * stand before each start.
 */
#include "ui/learning/course_home/share_result_card.h"

#include "core/practice_day.h"
#include "ui/learning/course_home/share_card.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QString shareResultHeadline(int correct, int total)
{
    if (total == 0)
        return QStringLiteral("\u2014");
    // Integer halves away from zero, so 2 of 3 is 67 and 1 of 8 is 13 (12.5 rounds up).
    const qint64 num = qint64(correct) * 100;
    const qint64 den = total;
    // Doubling first keeps the half in whole numbers: 1 of 8 gives 200 / 8 = 25, then 26 / 2 = 13,
    // while 1 of 3 gives 66, then 67 / 2 = 33.
    const qint64 twice = (2 * num) / den;
    const qint64 rounded = twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
    return QString::number(rounded) + QLatin1Char('%');
}

ShareResultCardState::ShareResultCardState(QWidget *button) : QObject(button), m_button(button) {}

QCoro::Task<void> ShareResultCardState::recordPractice()
{
    if (!m_button || m_recorded)
        co_return;
    // Set before the first await, so a second call made while this one is suspended returns at
    // once. A failure leaves it set too.
    m_recorded = true;
    try {
        // Read before the day is marked, so the hook receives the streak as it stood beforehand.
        const auto &user = readAppState().user();
        const qint64 streak = user ? user->streakCount() : 0;
        co_await markPractisedToday();
        co_await onStreakChanged(streak);
    } catch (...) {
    }
}

ShareResultCard::ShareResultCard(const QString &title, int correct, int total, QWidget *parent)
    : QWidget(parent), m_title(title), m_correct(correct), m_total(total)
{
    setObjectName(QStringLiteral("shareResultCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_button = new AppButton(textFor(QStringLiteral("share_result")), {}, BtnKind::ghost, this);
    m_button->setObjectName(QStringLiteral("shareResult"));
    m_button->setIconName(QStringLiteral("share"));
    QPointer<ShareResultCard> self(this);
    m_button->setOnPressed([self] {
        if (self)
            auto run = shareResult(QPointer<QWidget>(self.data()), self->m_title, self->m_correct, self->m_total);
    });
    col->addWidget(m_button);
    // Parented to the button, so the state is destroyed together with it.
    m_state = new ShareResultCardState(m_button);
}

void ShareResultCard::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Qt sends a show event again after each hide, but the practice is queued once per card.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, as the result is on screen.
    QPointer<ShareResultCardState> state(m_state);
    QTimer::singleShot(0, this, [state] {
        if (state)
            auto run = state->recordPractice();
    });
}

QCoro::Task<void> ShareResultCard::shareResult(QPointer<QWidget> context, QString title, int correct, int total)
{
    ShareCard card;
    card.headline = shareResultHeadline(correct, total);
    // A blank title becomes a null string, which removeAll drops below so that no empty line is
    // left.
    card.lines = {title.trimmed().isEmpty() ? QString() : title, textFor(QStringLiteral("share_card_result"), {{QStringLiteral("c"), correct}, {QStringLiteral("t"), total}})};
    card.lines.removeAll(QString());
    card.icon = QStringLiteral("emoji_events");
    const QString text = shareText();
    co_await showShareCardDialog(context, card, text);
}
