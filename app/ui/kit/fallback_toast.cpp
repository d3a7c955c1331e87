#include "ui/kit/fallback_toast.h"

#include "api/api_errors.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void showFallbackErrorToast(QWidget *context, const QString &text)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window) {
        qWarning("error: %s", qPrintable(text));
        return;
    }
    // One message at a time: a new one replaces the one shown.
    static QPointer<QLabel> shown;
    if (shown)
        shown->deleteLater();
    auto *label = new QLabel(window);
    label->setObjectName(QStringLiteral("qvFallbackErrorToast"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background:#B3261E;color:white;border-radius:10px;padding:10px 16px;"));
    const int width = qMin(480, window->width() - 32);
    label->setFixedWidth(qMax(120, width));
    label->adjustSize();
    label->move((window->width() - label->width()) / 2, window->height() - label->height() - 32);
    label->show();
    label->raise();
    shown = label;
    QTimer::singleShot(3000, label, &QObject::deleteLater);
}

namespace {
// Installed as the app library loads, so showApiError has a toast before (and without) the
// kit's shared one.
[[maybe_unused]] const bool fallbackErrorToastInstalled = [] {
    setFallbackErrorToast(showFallbackErrorToast);
    return true;
}();
} // namespace
