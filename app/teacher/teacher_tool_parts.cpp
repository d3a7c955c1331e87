#include "teacher/teacher_tool_parts.h"

#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"

#include <QShortcut>
#include <QVBoxLayout>

RefreshingDashPage::RefreshingDashPage(const QString &refreshName, QWidget *parent)
    : DashPage(parent)
{
    auto *button = new IconButton(QStringLiteral("refresh"), textFor(QStringLiteral("retry")), [this] { refresh(); });
    button->setObjectName(refreshName);
    appBar()->addAction(button);
    m_refresh = button;
    auto *shortcut = new QShortcut(QKeySequence::Refresh, this);
    connect(shortcut, &QShortcut::activated, this, &RefreshingDashPage::refresh);
}

void RefreshingDashPage::gateShown(bool teacher)
{
    if (m_refresh)
        m_refresh->setVisible(teacher);
}

void RefreshingDashPage::refresh()
{
    if (isTeacher())
        reload();
}

std::optional<double> numberOrNone(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

QWidget *serverText(const QString &text, qreal size, int weight, const QColor &color, int maxLines, bool leftToRight)
{
    auto *view = new ClampedText(text, kit::font(size, weight), color, maxLines, 1.25,
        leftToRight ? (Qt::AlignLeft | Qt::AlignAbsolute) : Qt::Alignment(Qt::AlignLeading));
    if (leftToRight)
        view->setLayoutDirection(Qt::LeftToRight);
    return view;
}

QWidget *cardWithGap(QWidget *content, const char *name)
{
    auto *card = new AppCard(content, QMargins(16, 16, 16, 16), 20);
    card->setObjectName(QString::fromLatin1(name));
    auto *wrap = new QWidget;
    auto *box = new QVBoxLayout(wrap);
    box->setContentsMargins(0, 0, 0, 12);
    box->addWidget(card);
    return wrap;
}
