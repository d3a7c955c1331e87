/*
 * Builds the content of a sheet where the user picks a filter, a sort and a direction for a topic
 * list, and opens it in a modal overlay. A tap runs a select method or reset(), which stores the
 * new value; changed() then reports all three values to the owner, and rebuild() replaces the
 * whole content. Options never change their look once built, so the highlight moves only because
 * new ones are made. The sheet does not close itself: the close button calls a callback that
 * finishes the overlay.
 */
#include "quiz/practice/topic_filter_sheet.h"

#include "quiz/practice/topic_filter.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A selectable rounded box (filter tile, sort chip, direction segment) that draws its own state.
class FilterSheetOption : public QWidget {
public:
    // Ink colour, label weight and check icon are fixed here from the selected flag, so a changed
    // selection needs a new option, not an update of this one.
    FilterSheetOption(QString icon, QString label, bool selected, bool withCheck, std::function<void()> onTap)
        : m_selected(selected)
    {
        const Palette &pal = appPalette();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 9, 12, 9);
        row->setSpacing(8);
        const QColor ink = selected ? pal.accent : pal.text;
        if (!icon.isEmpty())
            row->addWidget(new IconView(icon, ink, 18), 0, Qt::AlignVCenter);
        // One line: the labels are short, and a wrapping label let the grid squeeze the tiles.
        row->addWidget(new ClampedText(label, kit::font(12.5, selected ? 800 : 600), ink, 1), 1, Qt::AlignVCenter);
        if (withCheck && selected)
            row->addWidget(new IconView(QStringLiteral("check_circle"), pal.accent, 18), 0, Qt::AlignVCenter);
        m_onTap = std::move(onTap);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset of 0.75 is half the 1.5 pen used when selected, so the whole stroke stays
        // inside the widget and is not clipped at its edges.
        path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        p.fillPath(path, m_selected ? kit::alpha(pal.accent, pal.isDark ? 0.20 : 0.10) : pal.surfaceAlt);
        p.setPen(QPen(m_selected ? pal.accent : pal.border, m_selected ? 1.5 : 1));
        p.drawPath(path);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

QWidget *filterSheetSection(const QString &title)
{
    return kit::label(title, 13, 800, appPalette().textSecondary);
}

} // namespace

TopicFilterSheet::TopicFilterSheet(QString filter, QString sort, bool descending, TopicFilterChanged onChange,
    std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
    , m_sort(std::move(sort))
    , m_descending(descending)
    , m_onChange(std::move(onChange))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("topicFilterSheet"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The direction is left out on purpose of this test: selectDirection() ignores taps while the sort
// is the default, so a descending flag alone gives nothing to reset.
bool TopicFilterSheet::resetShown() const
{
    return m_filter != TopicFilter::all || m_sort != TopicSort::byDefault;
}

void TopicFilterSheet::selectFilter(const QString &filter)
{
    m_filter = filter;
    changed();
}

// The direction survives a change of sort: after descending, then the default sort, then another
// sort, the list is descending again.
void TopicFilterSheet::selectSort(const QString &sort)
{
    m_sort = sort;
    changed();
}

void TopicFilterSheet::selectDirection(bool descending)
{
    // Returning before changed() means that an ignored tap neither calls the owner nor redraws the
    // sheet.
    if (m_sort == TopicSort::byDefault)
        return;
    m_descending = descending;
    changed();
}

// Sets all three members before the one call to changed(), so the owner gets a single callback
// with the complete defaults.
void TopicFilterSheet::reset()
{
    m_filter = TopicFilter::all;
    m_sort = TopicSort::byDefault;
    m_descending = false;
    changed();
}

// The callback must leave this sheet alive, because rebuild() runs on it straight afterwards.
void TopicFilterSheet::changed()
{
    if (m_onChange)
        m_onChange(m_filter, m_sort, m_descending);
    rebuild();
}

void TopicFilterSheet::rebuild()
{
    if (m_content) {
        // The tapped option may still be delivering its event.
        m_content->hide();
        // Deletion waits for the event loop. Until then the old content is still in m_box, but a
        // hidden widget takes no room there, so it does not push the new content down.
        m_content->deleteLater();
    }
    const Palette &pal = appPalette();
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // Goes null when the sheet is destroyed; the button callbacks test it before they call back
    // into the sheet.
    QPointer<TopicFilterSheet> self(this);

    auto *head = new QHBoxLayout;
    head->addWidget(kit::label(textFor(QStringLiteral("train_filter_title")), 17, 900, pal.text), 1);
    if (resetShown()) {
        auto *reset = new AppButton(
            uiText("بازنشانی", "Reset", "Zurücksetzen"),
            [self] {
                if (self)
                    self->reset();
            },
            BtnKind::ghost);
        reset->setIconName(QStringLiteral("restart_alt"));
        reset->setSmall(true);
        reset->setObjectName(QStringLiteral("topicFilterReset"));
        head->addWidget(reset);
    }
    col->addLayout(head);

    col->addWidget(filterSheetSection(textFor(QStringLiteral("train_filter_section"))));
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    const QStringList filters = TopicFilter::values();
    for (int i = 0; i < filters.size(); ++i) {
        const QString f = filters[i];
        auto *tile = new FilterSheetOption(
            TopicFilter::icon(f), textFor(TopicFilter::labelKey(f)), f == m_filter, true, [self, f] {
                if (self)
                    self->selectFilter(f);
            });
        tile->setObjectName(QStringLiteral("filter_") + f);
        // Two columns, filled row by row: index 3 lands in row 1, column 1.
        grid->addWidget(tile, i / 2, i % 2);
    }
    col->addLayout(grid);

    col->addWidget(filterSheetSection(textFor(QStringLiteral("train_sort_section"))));
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &s : TopicSort::values()) {
        auto *chip = new FilterSheetOption({}, textFor(TopicSort::labelKey(s)), s == m_sort, false, [self, s] {
            if (self)
                self->selectSort(s);
        });
        chip->setObjectName(QStringLiteral("sort_") + s);
        flow->addWidget(chip);
    }
    col->addWidget(chips);

    col->addWidget(filterSheetSection(textFor(QStringLiteral("train_dir_title"))));
    auto *dirs = new QHBoxLayout;
    dirs->setSpacing(8);
    // With the default sort neither segment is highlighted, whatever m_descending holds, which
    // matches selectDirection() ignoring the tap.
    const bool sorted = m_sort != TopicSort::byDefault;
    for (const bool desc : { false, true }) {
        auto *segment = new FilterSheetOption(desc ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
            textFor(desc ? QStringLiteral("train_dir_desc") : QStringLiteral("train_dir_asc")),
            sorted && m_descending == desc, false, [self, desc] {
                if (self)
                    self->selectDirection(desc);
            });
        segment->setObjectName(desc ? QStringLiteral("dir_desc") : QStringLiteral("dir_asc"));
        dirs->addWidget(segment, 1);
    }
    col->addLayout(dirs);

    auto *close = new AppButton(textFor(QStringLiteral("w_common_close")), [self] {
        if (self && self->m_onClose)
            self->m_onClose();
    });
    close->setExpand(true);
    close->setObjectName(QStringLiteral("topicFilterClose"));
    col->addSpacing(4);
    col->addWidget(close);
    m_box->addWidget(m_content);
}

// The argument order differs from the constructor's: descending comes before filter, and sort is
// last. Filter and sort are both strings, so swapping them still compiles.
ModalOverlay *openTopicFilterSheet(
    QWidget *context, bool descending, const QString &filter, TopicFilterChanged onChange, const QString &sort)
{
    if (!context || !context->window())
        return nullptr;
    // The sheet needs its close callback before the overlay exists, so both share a pointer that
    // starts null and is filled once the overlay is made. It goes null again when the overlay is
    // deleted, and a late close then does nothing.
    auto guard = std::make_shared<QPointer<ModalOverlay>>();
    auto *sheet = new TopicFilterSheet(filter, sort, descending, std::move(onChange), [guard] {
        if (*guard)
            (*guard)->finish();
    });
    auto *overlay
        = new ModalOverlay(context->window(), sheet, ModalOverlay::Placement::bottom, 560, QMargins(18, 18, 18, 18));
    overlay->setObjectName(QStringLiteral("topicFilterOverlay"));
    *guard = overlay;
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    return overlay;
}
