/*
 * Shared parts for teacher screens: a page that can be refreshed, a list page that reuses
 * unchanged rows, a card that does the same for its own rows, and a few widget helpers. For a list
 * page, updateContent() gathers the rows first and asks for a build only if they changed;
 * buildContent() then uses those rows without gathering them again.
 */
#include "teacher/teacher_tool_parts.h"

#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/height_memo_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"

#include <QShortcut>
#include <utility>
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
    // Needed although the button is hidden from others, because the shortcut stays active.
    if (isTeacher())
        reload();
}

KeptListPage::KeptListPage(const QString &refreshName, const char *listName, QWidget *parent)
    : RefreshingDashPage(refreshName, parent)
    , m_listName(listName)
{ }

std::optional<QList<QWidget *>> KeptListPage::gatherRows()
{
    m_rows.begin();
    listRows(m_rows);
    return m_rows.finish();
}

QWidget *KeptListPage::buildContent()
{
    // Forgotten first, so that after an error or loading view updateContent() finds no list and
    // asks for a full build.
    m_list = nullptr;
    // Read and cleared in one step, before the early return, so the flag counts for one build
    // only.
    const bool rowsReady = std::exchange(m_rowsReady, false);
    if (!showsList())
        return buildInstead();
    // A new list, with the rows that did not change moved into it rather than built again.
    if (!rowsReady)
        gatherRows();
    auto *list = qobject_cast<PageList *>(dashColumn(m_rows.shown()));
    list->setObjectName(QString::fromLatin1(m_listName));
    m_list = list;
    return list;
}

bool KeptListPage::updateContent()
{
    if (!m_list || !showsList())
        return false;
    // No result from finish() means the rows are the same. True then tells the caller that the
    // body can stay as it is.
    if (!gatherRows())
        return true;
    m_rowsReady = true;
    return false;
}

QWidget *KeptCard::begin(kit::KeptRows &list, const QByteArray &key, const char *name, int spacing)
{
    QWidget *card = list.row(key, [this, name, spacing] {
        auto *inner = new QWidget;
        // Asked its height at a few widths on every pass over the list: remembered per width.
        auto *column = new kit::HeightMemoVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spacing);
        m_column = column;
        // The old inner rows belonged to the previous card, so a newly made card starts with none.
        m_rows.clear();
        return cardWithGap(inner, name);
    });
    // Comes after list.row(), whose maker may clear m_rows and replace the column.
    m_rows.begin(spacing);
    return card;
}

void KeptCard::apply()
{
    if (m_column)
        m_rows.apply(m_column);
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
    // The gap is a margin of the wrapper, so it lies outside the card's border.
    box->setContentsMargins(0, 0, 0, 12);
    box->addWidget(card);
    return wrap;
}
