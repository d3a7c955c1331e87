/*
 * Draws the flag button and runs the report dialog it opens, from typing a reason to posting it. A
 * left click starts showReportDialog, which puts a ReportDialogContent into a ModalOverlay and
 * waits for its result. The content only emits cancelPressed and sendPressed; showReportDialog
 * ties these to finish(false) and to sendReport, which checks the text, posts it and calls
 * finish(true) on success. Both coroutines hold QPointers, since the screen or the dialog may be
 * destroyed while they wait.
 */
#include "ui/kit/report_dialog.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

ReportQuestionButton::ReportQuestionButton(std::optional<qint64> questionId, std::optional<qint64> wordId, QWidget *parent)
    : QWidget(parent), m_questionId(questionId), m_wordId(wordId)
{
    setFixedSize(32, 32);
    setToolTip(textFor(QStringLiteral("rq_tooltip")));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button on enter and leave, which paintEvent needs for its underMouse()
    // disc.
    setAttribute(Qt::WA_Hover);
}

void ReportQuestionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.textMuted, 0.12));
        p.drawEllipse(rect());
    }
    QRectF ir(0, 0, 20, 20);
    // The rect becomes a QRectF first: its centre is then 16,16 and the icon covers 6 to 26 both
    // ways, while the integer QRect centre would be 15,15.
    ir.moveCenter(QRectF(rect()).center());
    kit::paintIcon(p, ir, QStringLiteral("flag"), pal.textMuted);
}

// A release outside the button does nothing, so dragging off it calls the press off. The returned
// task is dropped; the coroutine goes on by itself.
void ReportQuestionButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        showReportDialog(this, m_questionId, m_wordId);
}

ReportDialogContent::ReportDialogContent(bool aboutWord, QWidget *parent) : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new IconBadge(QStringLiteral("flag"), pal.danger2, 52), 0, Qt::AlignHCenter);
    col->addSpacing(10);
    auto *title = kit::label(textFor(aboutWord ? QStringLiteral("rq_title_word") : QStringLiteral("rq_title")), 17, 900,
                             pal.text);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    col->addSpacing(12);
    auto *body = kit::label(textFor(QStringLiteral("rq_body")), 13, 400, pal.textMuted);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    col->addWidget(body);
    col->addSpacing(12);
    m_reason = new QPlainTextEdit;
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setPlaceholderText(textFor(QStringLiteral("rq_hint")));
    m_reason->setFont(kit::font(14));
    // Tab moves on to the buttons instead of typing a tab into the reason.
    m_reason->setTabChangesFocus(true);
    // The height follows the font, so the font has to be set before this: with a line spacing of
    // 20 the field is 76 to 96 high.
    const int lineH = QFontMetrics(m_reason->font()).lineSpacing();
    m_reason->setMinimumHeight(3 * lineH + 16);
    m_reason->setMaximumHeight(4 * lineH + 16);
    m_reason->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                           "border-radius: 12px; padding: 4px; }")
                                .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    col->addWidget(m_reason);
    m_counter = kit::label(QString(), 11, 400, pal.textMuted);
    m_counter->setObjectName(QStringLiteral("counter"));
    m_counter->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    col->addWidget(m_counter);
    // Cuts the text to kMaxChars and shows its length: pasting 250 characters into the empty field
    // leaves the first 200 and a counter of 200/200. Lengths are QString sizes in UTF-16 units, so
    // many emoji count as two or more.
    auto updateCounter = [this] {
        QString text = m_reason->toPlainText();
        if (text.size() > kMaxChars) {
            text.truncate(kMaxChars);
            // Without the block, setPlainText would emit textChanged and enter this lambda again.
            // It also puts the cursor at the start, hence the move to the end.
            const QSignalBlocker block(m_reason);
            m_reason->setPlainText(text);
            m_reason->moveCursor(QTextCursor::End);
        }
        m_counter->setText(localizeDigits(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxChars)));
    };
    connect(m_reason, &QPlainTextEdit::textChanged, this, updateCounter);
    // No signal has come yet, so this first call fills the counter with 0/200.
    updateCounter();
    col->addSpacing(14);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_cancel = new AppButton(textFor(QStringLiteral("cancel")), [this] { Q_EMIT cancelPressed(); }, BtnKind::secondary);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setExpand(true);
    m_send = new AppButton(textFor(QStringLiteral("rq_send")), [this] { Q_EMIT sendPressed(); }, BtnKind::primary);
    m_send->setObjectName(QStringLiteral("send"));
    m_send->setExpand(true);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_send, 1);
    col->addLayout(row);
    setMinimumWidth(320);
}

// Locks the dialog while a report is on its way: cancel loses its callback, and m_sending makes
// sendReport turn down a second press. Passing false after a failure gives cancel its callback
// back.
void ReportDialogContent::setSending(bool sending)
{
    m_sending = sending;
    m_cancel->setOnPressed(sending ? std::function<void()>() : [this] { Q_EMIT cancelPressed(); });
    m_send->setLoading(sending);
}

namespace {
// The parameters are taken by value so that the coroutine's frame owns them across the wait; the
// pointers are tested again after it.
QCoro::Task<void> sendReport(QPointer<ModalOverlay> overlay, QPointer<ReportDialogContent> content,
                             std::optional<qint64> questionId, std::optional<qint64> wordId)
{
    if (!content || content->isSending())
        co_return;
    const QString reason = content->reasonField()->toPlainText().trimmed();
    // Blanks around the text do not count: nine letters between spaces are still too short. The
    // dialog stays open with the text in place.
    if (reason.size() < ReportDialogContent::kMinChars) {
        showToast(content, textFor(QStringLiteral("rq_short")), true);
        co_return;
    }
    content->setSending(true);
    QJsonObject body;
    if (questionId)
        body.insert(QStringLiteral("question_id"), *questionId);
    if (wordId)
        body.insert(QStringLiteral("vocab_id"), *wordId);
    body.insert(QStringLiteral("reason"), reason);
    try {
        co_await ApiClient::instance().post(QStringLiteral("report"), body);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A dialog closed during the request shows no error. One still open keeps the typed text
        // and can send again.
        if (overlay && !overlay->isFinished() && content) {
            content->setSending(false);
            showApiError(content, error);
        }
        co_return;
    }
    // The true given here is what showReportDialog waits for before it says thanks.
    if (overlay && !overlay->isFinished())
        overlay->finish(true);
}
} // namespace

QCoro::Task<void> showReportDialog(QWidget *context, std::optional<qint64> questionId, std::optional<qint64> wordId)
{
    if (!context || !context->window())
        co_return;
    if (!kit::isOnline()) {
        showToast(context, textFor(QStringLiteral("rq_offline")), true);
        co_return;
    }
    QPointer<QWidget> ctx(context);
    auto *content = new ReportDialogContent(wordId.has_value());
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, 440);
    overlay->setObjectName(QStringLiteral("qvReportDialog"));
    QPointer<ModalOverlay> guard(overlay);
    QPointer<ReportDialogContent> contentGuard(content);
    QObject::connect(content, &ReportDialogContent::cancelPressed, overlay, [guard] {
        if (guard)
            guard->finish(false);
    });
    // sendReport gets its own copies of the pointers and ids, so it does not depend on this lambda
    // living on while the request runs.
    QObject::connect(content, &ReportDialogContent::sendPressed, overlay, [guard, contentGuard, questionId, wordId] {
        sendReport(guard, contentGuard, questionId, wordId);
    });
    content->reasonField()->setFocus();
    const QVariant result = co_await runModal(overlay);
    // Cancelling gives false and a close without a result an invalid value; neither shows the
    // toast. The screen that asked may also be gone or hidden by now.
    if (result.isValid() && result.toBool() && ctx && ctx->isVisible())
        showToast(ctx, textFor(QStringLiteral("rq_sent")));
}
