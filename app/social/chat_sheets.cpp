/*
 * Asks the user something in a modal overlay and hands the answer back from a coroutine. Both
 * functions build a content widget, wrap it in a ModalOverlay over the context's window and wait
 * in runModal; the rows or buttons end the wait by calling finish on the overlay. These controls
 * are built before the overlay they close, so they reach it through a guarded pointer that is
 * filled in just before the wait.
 */
#include "social/chat_sheets.h"

#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

QCoro::Task<std::optional<QString>> pickFromChatSheet(QWidget *context, QList<ChatSheetEntry> entries)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("chatSheet"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<ModalOverlay> overlayRef;
    QList<QWidget *> rows;
    for (const ChatSheetEntry &e : entries) {
        // The handler refers to overlayRef itself, not to a copy, as the pointer is still null
        // here and gets its target only after the overlay is built. The variable lives in the
        // coroutine's frame, which lasts through the wait.
        auto *row = new ActionRow(e.icon, std::nullopt, e.label, {}, nullptr,
                                  [&overlayRef, value = e.value] {
                                      if (overlayRef)
                                          overlayRef->finish(value);
                                  },
                                  e.danger);
        row->setObjectName(QStringLiteral("sheet_") + e.value);
        rows << row;
    }
    col->addWidget(new ActionRowGroup(rows, content));
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::bottom, 520);
    overlayRef = overlay;
    const QVariant result = co_await runModal(overlay);
    // Only an invalid result means none: a row whose value is an empty string still comes back as
    // a string.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}

QCoro::Task<std::optional<QString>> askChatReportReason(QWidget *context, std::optional<QString> title, std::optional<QString> hint)
{
    if (!context || !context->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("chatReportDialog"));
    QVBoxLayout *col = dialogColumn(content, QStringLiteral("flag"), pal.wrong, title.value_or(chatText(QStringLiteral("chat_report"))), {});
    auto *reason = new QPlainTextEdit(content);
    reason->setObjectName(QStringLiteral("chatReportReason"));
    reason->setPlaceholderText(hint.value_or(chatText(QStringLiteral("chat_report_why"))));
    reason->setFixedHeight(QFontMetrics(reason->font()).lineSpacing() * 3 + 16);
    QObject::connect(reason, &QPlainTextEdit::textChanged, reason, [reason] {
        const QString text = reason->toPlainText();
        // Setting the text emits textChanged again; the nested call finds 1000 and stops there. A
        // text of 1005 is cut to its first 1000, and the cursor is moved because setPlainText puts
        // it back at the start.
        if (text.size() > 1000) {
            reason->setPlainText(text.left(1000));
            reason->moveCursor(QTextCursor::End);
        }
    });
    col->addWidget(reason);
    col->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    QPointer<ModalOverlay> overlayRef;
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [&overlayRef] {
        if (overlayRef)
            overlayRef->finish(false);
    }, BtnKind::ghost, content);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *send = new AppButton(title.value_or(chatText(QStringLiteral("chat_report"))), [&overlayRef] {
        if (overlayRef)
            overlayRef->finish(true);
    }, BtnKind::primary, content);
    send->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(send, 1);
    col->addLayout(buttons);
    auto *overlay = new ModalOverlay(context->window(), content);
    overlayRef = overlay;
    QPointer<QPlainTextEdit> field(reason);
    // Read before the overlay deletes its content.
    QString text;
    QObject::connect(overlay, &ModalOverlay::finished, reason, [&text, field] {
        if (field)
            text = field->toPlainText();
    });
    const QVariant result = co_await runModal(overlay);
    // Cancel gives a valid false, so validity alone would not tell it from send.
    if (!result.isValid() || !result.toBool())
        co_return std::nullopt;
    co_return text;
}
