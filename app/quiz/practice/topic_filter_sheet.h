#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class ModalOverlay;
class QVBoxLayout;

// The filter, sort and direction a topic list is shown with, as the sheet hands them back.
using TopicFilterChanged = std::function<void(const QString &filter, const QString &sort, bool descending)>;

// The content of the filter and sort sheet. Every selection takes effect at once: the sheet keeps
// its own copy, updates it, calls onChange with all three values and redraws itself.
class TopicFilterSheet : public QWidget {
    Q_OBJECT
public:
    TopicFilterSheet(QString filter, QString sort, bool descending, TopicFilterChanged onChange,
        std::function<void()> onClose, QWidget *parent = nullptr);
    QString filter() const { return m_filter; }
    QString sort() const { return m_sort; }
    bool descending() const { return m_descending; }
    bool resetShown() const;

    void selectFilter(const QString &filter);
    void selectSort(const QString &sort);
    // A tap on a direction segment; nothing while the sort is "default".
    void selectDirection(bool descending);
    void reset();

private:
    void changed();
    void rebuild();

    QString m_filter, m_sort;
    bool m_descending;
    TopicFilterChanged m_onChange;
    std::function<void()> m_onClose;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};

// Opens the sheet at the bottom of the context's window and returns at once (null without a window).
ModalOverlay *openTopicFilterSheet(
    QWidget *context, bool descending, const QString &filter, TopicFilterChanged onChange, const QString &sort);
