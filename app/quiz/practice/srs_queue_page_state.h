#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>

class QWidget;

// The review queue: the server's spaced-repetition overview (counts and a paged list of the
// questions answered) for one filter, and the practice rounds over them on the local bank.
// Only the newest request counts: an answer to an older one (another filter, an older page) is
// dropped, as is one that arrives after the user or the learned language changed.
class SrsQueuePageState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    // "Practise these" takes at most this many of the loaded items.
    static constexpr int kPractiseTheseMax = 30;
    static constexpr int kStartCount = 15;

    explicit SrsQueuePageState(QObject *parent = nullptr);

    // "all", "due", "soon", "again" or "saved".
    QString filter() const { return m_filter; }
    const std::optional<QJsonObject> &counts() const { return m_counts; }
    const QList<QJsonObject> &items() const { return m_items; }
    bool hasMore() const { return m_hasMore; }
    bool loading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    // The filter the items were loaded for.
    QString itemsFilter() const { return m_itemsFilter; }
    // A number of counts, 0 when absent.
    int count(const QString &key) const;
    // The ids of the first n loaded items.
    QList<qint64> firstIds(int n) const;

    // One page of the current filter from that offset; offset 0 replaces the items.
    QCoro::Task<void> load(int offset);
    // Picks a filter and loads its first page.
    QCoro::Task<void> setFilter(QString key);
    // Loads again what failed last (the first page when nothing failed).
    QCoro::Task<void> retry();
    // A practice round over those questions, as far as the device has them; afterwards, while
    // the screen is still shown, the first page is loaded again.
    QCoro::Task<void> practiseIds(QWidget *screen, QList<qint64> ids);
    // The round of the due questions of the device.
    QCoro::Task<void> practiseDue(QWidget *screen);

Q_SIGNALS:
    void changed();

private:
    QString m_filter = QStringLiteral("all");
    std::optional<QJsonObject> m_counts;
    QList<QJsonObject> m_items;
    bool m_hasMore = false;
    bool m_loading = true;
    std::exception_ptr m_error;
    QString m_itemsFilter = QStringLiteral("all");
    int m_failedOffset = 0;
    quint64 m_request = 0;
};
