#include "exams/exam_page_parts.h"

#include "ui/values/exam_text.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *examScrollColumn(QVBoxLayout **column, const QString &objectName)
{
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 12, 16, 32);
    auto *content = new QWidget;
    content->setMaximumWidth(760);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    centre->addStretch(0);
    centre->addWidget(content, 1);
    centre->addStretch(0);
    auto *scroll = new QScrollArea;
    if (!objectName.isEmpty())
        scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    *column = col;
    return scroll;
}

QLabel *examPlainLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    return l;
}

QColor examStatusColor(const QString &status)
{
    if (status == QLatin1String("reviewed"))
        return examDoneColor();
    if (status == QLatin1String("submitted"))
        return examOpenColor();
    return appPalette().textMuted;
}

QColor examFaintFill()
{
    return appPalette().isDark ? QColor(255, 255, 255, 10) : QColor(0x0F, 0x17, 0x2A, 10);
}

QCoro::Task<void> pushThen(QWidget *contextWidget, QWidget *page, std::function<void()> after)
{
    QPointer<QWidget> context(contextWidget);
    if (!context) {
        delete page;
        co_return;
    }
    co_await pushPage(context, page);
    if (context && after)
        after();
}

QStringList examTextList(const QJsonValue &value)
{
    QStringList out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &item : value.toArray())
        out << asText(item);
    return out;
}

QWidget *examEnclosingPage(QWidget *w)
{
    for (QWidget *page = w; page; page = page->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(page->parentWidget()); stack && stack->indexOf(page) >= 0)
            return page;
    }
    return nullptr;
}

bool examCloseEnclosingPage(QWidget *w)
{
    QWidget *page = examEnclosingPage(w);
    if (!page)
        return false;
    return PageStack::of(page)->closePage(page);
}

void examClearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            examClearLayout(inner);
        }
        delete item;
    }
}

QString examSavedOfflineToast()
{
    return pickByUiLanguage({
        QStringLiteral("بدون اینترنت ثبت شد. به محض اتصال به اینترنت خودکار ارسال می\u200Cشود و نتیجه در تاریخچه "
                       "می\u200Cآید."),
        QStringLiteral("Saved without internet. It is sent automatically as soon as you are online; the result "
                       "appears in your history."),
        QStringLiteral("Ohne Internet gespeichert. Sobald du online bist, wird es automatisch gesendet; das Ergebnis "
                       "erscheint im Verlauf."),
    });
}

AppButton *examReplacingButton(QWidget *context, const QString &label, std::function<QWidget *()> makePage)
{
    QPointer<QWidget> self(context);
    auto *button = new AppButton(label, [self, makePage] {
        if (!self)
            return;
        if (QWidget *page = examEnclosingPage(self))
            replacePageWith(page, makePage());
    });
    button->setIconName(QStringLiteral("history"));
    return button;
}

AppCard *examSuccessCard(QWidget *child, QMargins padding)
{
    const Palette &pal = appPalette();
    auto *card = new AppCard(child, padding, 18);
    card->setColor(kit::blend(kit::alpha(pal.success, 0.08), pal.surface));
    card->setBorderColor(kit::alpha(pal.success, 0.30));
    return card;
}
