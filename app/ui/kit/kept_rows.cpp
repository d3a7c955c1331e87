#include "ui/kit/kept_rows.h"

#include "core/ui_language_state.h"
#include "ui/kit/drop_widget.h"
#include "ui/theme/palette.h"

#include <QBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <utility>

namespace kit {

QByteArray rowKey(std::initializer_list<QJsonValue> parts)
{
    QJsonArray array;
    for (const QJsonValue &part : parts)
        array.append(part);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

void KeptRows::begin(int columnSpacing)
{
    m_spacing = qMax(0, columnSpacing);
    // Rows built in another language, digits or theme say what they said then: none is kept.
    const UiLanguageState &language = UiLanguageState::instance();
    const QByteArray look = uiLanguageCode().toUtf8() + (language.latinDigits() ? "/latin/" : "/own/")
        + (themeBrightness() == ThemeBrightness::dark ? "dark" : "light");
    if (look != m_look)
        m_kept.clear();
    m_look = look;
    m_used.clear();
    m_order.clear();
}

QWidget *KeptRows::row(const QByteArray &key, const std::function<QWidget *()> &make)
{
    QByteArray slot = key;
    for (int n = 1; m_used.contains(slot); ++n)
        slot = key + '#' + QByteArray::number(n);
    QPointer<QWidget> kept = m_kept.take(slot);
    QWidget *widget = kept ? kept.data() : make();
    m_used.insert(slot, widget);
    return widget;
}

void KeptRows::addGap(int height)
{
    // A spacing item takes no spacing around it, a widget does: the widget is that much lower.
    const int own = qMax(0, height - m_spacing);
    QWidget *gap = row(QByteArrayLiteral("\x01gap") + QByteArray::number(own), [own] {
        auto *space = new QWidget;
        space->setFixedHeight(own);
        return space;
    });
    add(gap);
}

void KeptRows::dropStale()
{
    // Rows not asked for this time go. Taken out of their window one by one, each walked the
    // window's whole focus chain (thousands of widgets on a long list); moved first into one
    // holder in the same window, they leave the window together in one walk and go with it.
    QWidget *holder = nullptr;
    for (const QPointer<QWidget> &stale : std::as_const(m_kept)) {
        if (!stale)
            continue;
        if (!holder && stale->parentWidget()) {
            holder = new QWidget(stale->window());
            holder->hide();
        }
        if (holder && stale->window() == holder->window())
            stale->setParent(holder);
        else
            dropWidget(stale);
    }
    dropWidget(holder);
    m_kept.swap(m_used);
    m_used.clear();
}

std::optional<QList<QWidget *>> KeptRows::finish()
{
    dropStale();
    bool same = m_finished.size() == m_order.size();
    for (int i = 0; same && i < m_order.size(); ++i)
        same = m_finished.at(i) == m_order.at(i);
    const QList<QWidget *> order = std::exchange(m_order, {});
    m_finished.clear();
    for (QWidget *widget : order)
        m_finished << widget;
    if (same)
        return std::nullopt;
    return order;
}

QList<QWidget *> KeptRows::shown() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &widget : m_finished)
        if (widget)
            out << widget.data();
    return out;
}

void KeptRows::apply(QBoxLayout *column)
{
    dropStale();

    bool same = column->count() == m_order.size();
    for (int i = 0; same && i < m_order.size(); ++i)
        same = column->itemAt(i)->widget() == m_order.at(i);
    if (same) {
        m_order.clear();
        return;
    }
    const QSet<QWidget *> staying(m_order.cbegin(), m_order.cend());
    // Each widget shown in a shown column lays the whole column out again: the column waits until
    // every row is in and is laid out once after.
    const bool wasEnabled = column->isEnabled();
    column->setEnabled(false);
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget(); w && !staying.contains(w))
            dropWidget(w);
        delete item;
    }
    for (QWidget *widget : std::as_const(m_order)) {
        const bool fresh = widget->parentWidget() != column->parentWidget();
        column->addWidget(widget);
        // The parent's children in the order they are shown, as a column built anew has them (a
        // search by name finds the first row seen first).
        widget->raise();
        // Shown now, not on the layout's next pass, so the column is whole at once.
        if (fresh && !(widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden())
            && column->parentWidget() && column->parentWidget()->isVisible())
            widget->show();
    }
    column->setEnabled(wasEnabled);
    if (wasEnabled && column->parentWidget() && column->parentWidget()->isVisible())
        column->activate();
    m_order.clear();
}

void KeptRows::clear()
{
    m_finished.clear();
    m_kept.clear();
    m_used.clear();
    m_order.clear();
}

} // namespace kit
