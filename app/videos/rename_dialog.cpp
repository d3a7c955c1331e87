/*
 * Builds a small modal form with one text field and waits for its answer. The buttons and the
 * Enter key end the overlay through finish(), with the field's text or without a value, and the
 * awaited result is turned into an optional title.
 */
#include "videos/rename_dialog.h"

#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QCoro::Task<std::optional<QString>> askVideoTitle(QWidget *context, QString current)
{
    if (!context || !context->window())
        co_return std::nullopt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("myvid_rename_dialog"));
    auto *col = new QVBoxLayout(content);
    auto *title = new QLabel(textFor(QStringLiteral("myvid_rename")));
    title->setStyleSheet(QStringLiteral("font-weight:700;font-size:17px;color:%1;").arg(appPalette().text.name()));
    col->addWidget(title);
    auto *label = new QLabel(textFor(QStringLiteral("myvid_title_label")));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(appPalette().textSecondary.name()));
    col->addWidget(label);
    auto *field = new QLineEdit(current);
    field->setObjectName(QStringLiteral("myvid_title_field"));
    // A current title longer than this is cut as soon as the limit is set.
    field->setMaxLength(120);
    col->addWidget(field);
    auto *overlay = new ModalOverlay(context->window(), content);
    overlay->setObjectName(QStringLiteral("myvidRename"));
    // The handlers go through this pointer, which turns null when the overlay is destroyed.
    QPointer<ModalOverlay> guard(overlay);
    auto *row = new QHBoxLayout;
    auto *cancel = new AppButton(textFor(QStringLiteral("myvid_cancel")), [guard] {
        if (guard)
            guard->finish();
    }, BtnKind::secondary);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto save = [guard, field] {
        if (guard)
            guard->finish(field->text());
    };
    auto *saveButton = new AppButton(textFor(QStringLiteral("myvid_rename_save")), save);
    saveButton->setObjectName(QStringLiteral("save"));
    QObject::connect(field, &QLineEdit::returnPressed, overlay, save);
    row->addWidget(cancel);
    row->addWidget(saveButton);
    col->addLayout(row);
    // Runs once control is back in the event loop, after runModal has been started; with field as
    // context it is dropped if the field is gone.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    const QVariant result = co_await runModal(overlay);
    // An emptied field still gives a valid value, so the caller receives an empty string and not
    // none. The text is not trimmed.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}
