/*
 * Shows the state and topic choices as a bottom sheet of custom-painted rows and returns the
 * picked value to an awaiting caller. showStateSheet() and showTopicSheet() pair each row with the
 * text it stands for, and runRowSheet() lays the rows out, opens the overlay and waits. A click
 * finishes the overlay with the row's value, while closing it without a pick gives no value. The
 * value is separate from the displayed title, which depends on the UI language.
 */
#include "citizenship/citizenship_sheets.h"

#include "citizenship/citizenship_rules.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariant>
#include <memory>

namespace {
// Shared by the fixed height and the size hint, so the two stay equal.
constexpr int kRowHeight = 48;
QFont rowFont(bool checked) { return kit::font(15, checked ? 800 : 600); }
} // namespace

// The checked look is a flag of the row's own, fixed at creation; a click does not change it. The
// title is painted and not set as button text, so it is given as the accessible name too.
CitizenshipSheetRow::CitizenshipSheetRow(QString title, QString trailing, bool checked, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(std::move(title))
    , m_trailing(std::move(trailing))
    , m_checked(checked)
{
    setObjectName(QStringLiteral("sheetRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowHeight);
    setAccessibleName(m_title);
}

QSize CitizenshipSheetRow::sizeHint() const { return QSize(360, kRowHeight); }

// Space is taken from the end of the row inwards: check mark, then trailing text, then the title
// in what remains. At a width of 360, left to right, the inner area runs from 15 to 345, the mark
// from 323 to 345, and the rest ends at 315. A trailing block of 20 takes 295 to 315 and leaves
// the title 15 to 287.
void CitizenshipSheetRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette &pal = appPalette();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    // The checked tint comes first, so hovering or pressing does not change a checked row.
    if (m_checked)
        p.fillPath(path, kit::alpha(pal.accent, 0.10));
    else if (isDown() || underMouse())
        p.fillPath(path, pal.surfaceAlt);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF inner = box.adjusted(14, 0, -14, 0);
    const qreal markW = 22;
    QRectF markBox(rtl ? inner.left() : inner.right() - markW, inner.center().y() - markW / 2, markW, markW);
    if (m_checked)
        kit::paintIcon(p, markBox, QStringLiteral("check"), pal.accent);
    // The mark's space is taken off for unchecked rows too, so counts and titles line up from row
    // to row.
    inner.adjust(rtl ? markW + 8 : 0, 0, rtl ? 0 : -(markW + 8), 0);
    const QFont trailingFont = kit::font(13, 600);
    qreal trailingW = 0;
    if (!m_trailing.isEmpty()) {
        trailingW = QFontMetricsF(trailingFont).horizontalAdvance(m_trailing) + 4;
        const QRectF t(rtl ? inner.left() : inner.right() - trailingW, inner.top(), trailingW, inner.height());
        p.setFont(trailingFont);
        p.setPen(pal.textMuted);
        p.drawText(t, Qt::AlignCenter, m_trailing);
        inner.adjust(rtl ? trailingW + 8 : 0, 0, rtl ? 0 : -(trailingW + 8), 0);
    }
    const QFont f = rowFont(m_checked);
    p.setFont(f);
    p.setPen(pal.text);
    // AlignAbsolute keeps Qt from mirroring the side again in a right-to-left layout, since rtl
    // has already picked it.
    QTextOption opt(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    opt.setTextDirection(layoutDirection());
    opt.setWrapMode(QTextOption::NoWrap);
    p.drawText(inner, QFontMetricsF(f).elidedText(m_title, Qt::ElideRight, inner.width()), opt);
}

namespace {

// A bottom sheet of rows under a title; each row closes it with its value.
QCoro::Task<std::optional<QString>> runRowSheet(
    QWidget *context, const QString &name, const QString &title, const QList<QPair<CitizenshipSheetRow *, QString>> &rows)
{
    // The rows come without a parent and no layout has taken them yet, so they must be deleted
    // here when there is no window to show them in.
    if (!context || !context->window()) {
        for (const auto &row : rows)
            delete row.first;
        co_return std::nullopt;
    }
    QWidget *window = context->window();
    // The callbacks are made before the overlay exists, because the overlay needs the finished
    // sheet. They share this holder, which is filled once the overlay is built and turns null when
    // it is destroyed, so a late click does nothing.
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    // One list, its rows packed at the top: a short list in a tall sheet keeps its spacing.
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const auto &row : rows) {
        const QString value = row.second;
        // The row is also the context object, so the connection ends with it. The value is
        // captured as a copy.
        QObject::connect(row.first, &QAbstractButton::clicked, row.first, [holder, value] {
            if (*holder)
                (*holder)->finish(value);
        });
        column->addWidget(row.first);
    }
    column->addStretch(1);
    // Finishing without a value leads to an invalid result below, which the caller gets as no
    // choice.
    auto *sheet = new SheetHeader(title, { list }, nullptr, [holder] {
        if (*holder)
            (*holder)->finish();
    });
    // Leaves 20 on each side in narrow windows: a width of 400 gives 360, while 1000 gives the
    // full 560.
    sheet->setMinimumWidth(qMin(560, window->width() - 40));
    auto *overlay
        = new ModalOverlay(window, sheet, ModalOverlay::Placement::bottom, 640, QMargins(18, 18, 18, 18));
    overlay->setObjectName(name);
    // At most three quarters of the window; the rows scroll inside.
    overlay->card()->setMaximumHeight(qMax(200, window->height() * 3 / 4));
    *holder = overlay;
    const QVariant result = co_await runModal(overlay);
    // Validity is tested, not emptiness, because the empty text of the "all topics" row is a real
    // choice.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}

} // namespace

QCoro::Task<std::optional<QString>> showStateSheet(QWidget *context, std::optional<QString> chosen)
{
    QList<QPair<CitizenshipSheetRow *, QString>> rows;
    for (const QString &state : germanStates()) {
        // An empty optional equals no name, so without an earlier choice no row is checked. The
        // row shows the UI language's name, but its value is the German one.
        auto *row = new CitizenshipSheetRow(stateDisplayName(state), QString(), chosen == state);
        row->setProperty("stateName", state);
        rows.append({ row, state });
    }
    const QString name = QStringLiteral("einbStateSheet");
    const QString title = textFor(QStringLiteral("einb_state_label"));
    co_return co_await runRowSheet(context, name, title, rows);
}

QCoro::Task<std::optional<QString>> showTopicSheet(QWidget *context, QList<QJsonObject> topics)
{
    QList<QPair<CitizenshipSheetRow *, QString>> rows;
    // The first row carries an empty value, which pickTopic() turns into a practice over all
    // topics.
    auto *all = new CitizenshipSheetRow(textFor(QStringLiteral("einb_all_topics")));
    all->setProperty("topicName", QString());
    rows.append({ all, QString() });
    for (const QJsonObject &topic : topics) {
        // A count that is missing or not numeric shows as 0; the topic is still listed.
        QString count = QString::number(lenientCount(topic.value(QStringLiteral("count"))));
        if (uiLang() == Lang::fa)
            count = toPersianDigits(count);
        // The value is "name" whatever title is shown, so the subcategory sent to the server does
        // not change with the UI language.
        const QString name = asText(topic.value(QStringLiteral("name")));
        auto *row = new CitizenshipSheetRow(topicTitle(topic), count);
        row->setProperty("topicName", name);
        rows.append({ row, name });
    }
    // Kept in named values for the awaited call, for the reason given in pickTopic().
    const QString name = QStringLiteral("einbTopicSheet");
    const QString title = textFor(QStringLiteral("einb_topic_label"));
    co_return co_await runRowSheet(context, name, title, rows);
}
