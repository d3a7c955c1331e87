/*
 * Shows a modal dialog in which the learner edits a clip's text and posts the result to the
 * server. showSuggestCorrectionDialog builds the content, hands it to an overlay, ties the dialog
 * object's lifetime to that overlay and waits for its result. Inside, setSending switches between
 * editing and sending, and sendSuggestion finishes the overlay on success or returns to editing on
 * failure. The order build, overlay, attach matters, because the overlay needs the content first.
 */
#include "ui/learning/clip_player/suggest_correction_dialog.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The dialog's own state: the field, the two buttons and whether a send runs.
class SuggestDialog : public QObject {
public:
    SuggestDialog(QString current, qint64 clipId) : m_current(std::move(current)), m_clipId(clipId) { }

    QWidget *build()
    {
        const Palette &pal = appPalette();
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        auto *title = kit::label(textFor(QStringLiteral("einb_suggest_title")), 17, 900, pal.text);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        col->addWidget(title);
        auto *body = kit::label(textFor(QStringLiteral("einb_suggest_body")), 13.5, 400, pal.textMuted);
        body->setAlignment(Qt::AlignCenter);
        body->setWordWrap(true);
        col->addWidget(body);
        m_field = new QPlainTextEdit;
        m_field->setObjectName(QStringLiteral("suggestField"));
        m_field->setPlainText(m_current.left(kSuggestionMaxChars));
        m_field->setFont(kit::font(15, 500));
        // Room for two to five lines plus 16 pixels: a line spacing of 20 gives heights from 56 to
        // 116.
        const int line = QFontMetrics(m_field->font()).lineSpacing();
        m_field->setMinimumHeight(2 * line + 16);
        m_field->setMaximumHeight(5 * line + 16);
        QObject::connect(m_field, &QPlainTextEdit::textChanged, m_field, [f = m_field] {
            // The field refuses what goes past the limit (typed or pasted).
            const QString text = f->toPlainText();
            if (text.size() <= kSuggestionMaxChars)
                return;
            QTextCursor c = f->textCursor();
            // setPlainText moves the cursor to the start, so its place is saved and held to the
            // limit: after a paste that ends at 2010 it returns to 2000.
            const int pos = qMin(c.position(), kSuggestionMaxChars);
            // Without the block, setPlainText would emit textChanged and run this handler again
            // from within itself.
            QSignalBlocker block(f);
            f->setPlainText(text.left(kSuggestionMaxChars));
            c = f->textCursor();
            c.setPosition(pos);
            f->setTextCursor(c);
        });
        col->addWidget(m_field);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        m_cancel = new AppButton(textFor(QStringLiteral("cancel")), {}, BtnKind::secondary);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        m_cancel->setExpand(true);
        m_send = new AppButton(textFor(QStringLiteral("einb_suggest_send")), {}, BtnKind::primary);
        m_send->setObjectName(QStringLiteral("send"));
        m_send->setExpand(true);
        row->addWidget(m_cancel, 1);
        row->addWidget(m_send, 1);
        col->addLayout(row);
        // Comes last because setSending uses both buttons and the field; it also installs their
        // press handlers.
        setSending(false);
        return content;
    }

    void attach(ModalOverlay *overlay) { m_overlay = overlay; }

private:
    void setSending(bool sending)
    {
        m_sending = sending;
        // Still null during build(), when no overlay is attached yet.
        if (m_overlay)
            m_overlay->setDismissable(!sending);
        m_send->setLoading(sending);
        // Empty handlers make presses do nothing while the request runs; the else branch puts the
        // real ones back.
        if (sending) {
            m_cancel->setOnPressed({});
            m_send->setOnPressed({});
        } else {
            m_cancel->setOnPressed([this] {
                if (m_overlay)
                    m_overlay->finish(false);
            });
            m_send->setOnPressed([this] { auto sending = sendSuggestion(this); });
        }
        m_field->setReadOnly(sending);
    }

    // Static and given the dialog as a pointer, because the dialog may be destroyed during the
    // wait. It is a child of the overlay, so the local overlay pointer tells whether it still
    // exists.
    static QCoro::Task<void> sendSuggestion(SuggestDialog *dialog)
    {
        QPointer<ModalOverlay> overlay = dialog->m_overlay;
        if (dialog->m_sending)
            co_return;
        const QString text = dialog->m_field->toPlainText().trimmed();
        // Measured after trimming: " ab " counts as 2 characters and is refused, as is a text that
        // differs from the original only in outer spaces.
        if (text.size() < 3 || text == dialog->m_current.trimmed()) {
            showToast(dialog->m_field, textFor(QStringLiteral("einb_suggest_unchanged")), true);
            co_return;
        }
        dialog->setSending(true);
        const QJsonObject body{{QStringLiteral("question_id"), dialog->m_clipId}, {QStringLiteral("text"), text}};
        std::exception_ptr failure;
        try {
            co_await ApiClient::instance().post(QStringLiteral("clip_text_suggest"), body);
        } catch (...) {
            // Kept rather than handled here, so that the overlay is tested before the dialog's
            // field is used to show the error.
            failure = std::current_exception();
        }
        // The dialog cannot close while the send runs; it goes only with its window.
        if (!overlay)
            co_return;
        if (!failure) {
            overlay->finish(true);
            co_return;
        }
        // Editing is restored before the error appears; the typed text stays, so the learner can
        // send again.
        dialog->setSending(false);
        showApiError(dialog->m_field, failure);
    }

    QString m_current;
    qint64 m_clipId;
    QPointer<ModalOverlay> m_overlay;
    QPlainTextEdit *m_field = nullptr;
    AppButton *m_cancel = nullptr;
    AppButton *m_send = nullptr;
    bool m_sending = false;
};

} // namespace

QCoro::Task<bool> showSuggestCorrectionDialog(QWidget *context, QString currentText, qint64 clipId)
{
    if (!context || !context->window())
        co_return false;
    // The calling widget may disappear while the dialog is open, so it is tested again before the
    // toast.
    QPointer<QWidget> caller(context);
    auto *dialog = new SuggestDialog(std::move(currentText), clipId);
    QWidget *content = dialog->build();
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, 460);
    overlay->setObjectName(QStringLiteral("qvSuggestDialog"));
    // The dialog object is no widget of the content tree; this parent frees it together with the
    // overlay.
    dialog->setParent(overlay);
    dialog->attach(overlay);
    const QVariant result = co_await runModal(overlay);
    // An overlay that ends without a result gives an invalid value, which counts as not sent.
    const bool sent = result.isValid() && result.toBool();
    if (sent && caller && caller->isVisible())
        showToast(caller, textFor(QStringLiteral("einb_suggest_done")));
    co_return sent;
}
