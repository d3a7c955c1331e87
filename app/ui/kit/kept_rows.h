#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;

namespace kit {

// What a row is built from, as one key: the values in compact JSON.
QByteArray rowKey(std::initializer_list<QJsonValue> parts);

// The rows of a column that is built again from its data after every reply or tap. A row whose
// key (everything it shows) is the same as in the last build is handed back as it is, so a refresh
// that changes one row builds that row only, and one that changes nothing leaves the column as it
// was. A change of UI language or theme builds every row again.
//
//   rows.begin();
//   rows.add(rows.row(kit::rowKey({item}), [&] { return buildCard(item); }));
//   rows.add(freshWidget);           // built anew every time
//   rows.apply(column);              // the column shows these, in this order
class KeptRows {
public:
    KeptRows() = default;
    KeptRows(const KeptRows &) = delete;
    KeptRows &operator=(const KeptRows &) = delete;

    // Starts a build of a column with that spacing between its items.
    void begin(int columnSpacing = 0);
    // The row kept for the key, or a new one from make (kept from now on). The same key twice in
    // one build gives two rows.
    QWidget *row(const QByteArray &key, const std::function<QWidget *()> &make);
    // Puts a widget next in the column.
    void add(QWidget *widget) { m_order << widget; }
    // Puts a gap next in the column, as wide as a box layout's addSpacing of that height leaves
    // between its neighbours (kept like a row).
    void addGap(int height);
    // Ends the build: the column holds the widgets added since begin, in order, and nothing else;
    // rows not asked for and widgets no longer added are dropped. A column that already holds
    // exactly these is not touched, so it is not laid out again.
    void apply(QBoxLayout *column);
    // Ends the build for a list that places the widgets itself (PageList::setItems): the widgets
    // added since begin, in order, or nothing when they are the ones the last build gave, in the
    // same order. Rows not asked for are dropped.
    std::optional<QList<QWidget *>> finish();
    // The widgets the last finish gave (or would have given), in order.
    QList<QWidget *> shown() const;
    // Forgets every kept row (the column still holds them until the next apply).
    void clear();

private:
    void dropStale();
    QHash<QByteArray, QPointer<QWidget>> m_kept;
    QHash<QByteArray, QPointer<QWidget>> m_used;
    QList<QWidget *> m_order;
    QList<QPointer<QWidget>> m_finished;
    QByteArray m_look;
    int m_spacing = 0;
};

} // namespace kit
