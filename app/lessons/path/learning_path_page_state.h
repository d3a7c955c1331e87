#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <optional>

class QTimer;
class QWidget;

// A topic's name in a UI language ("fa", "en", "de"; others read English): subcategory for
// Persian, else subcategory_en / subcategory_de with the Persian name as fallback; "" for none.
QString topicLabel(const QJsonObject &entry, const QString &uiLang);
// The name the topic's art is filed under: subcategory_de, else _en, else the Persian name.
QString topicArtName(const QJsonObject &entry);

// Twenty tiles a page.
constexpr int kPathPageSize = 20;
// Pages for n entries: n / 20 rounded up, at least 1.
int pathPageCount(qsizetype entries);
// The page a list opens on: the one holding the entry whose index is current_index, else the first.
int pathStartPage(const QList<QJsonObject> &entries, const QJsonValue &currentIndex);

// The learning path: the topics of one level from the server action units (and its cached copy
// in the local database), the level progress, the search over the topics and the practice of a
// topic. Loads are numbered: only the newest one's answer is applied. A switch of learned
// language or user drops what is shown and loads the new path.
class LearningPathPageState : public QObject {
    Q_OBJECT
public:
    enum class Tab { topics, exams };

    // screen: the page, for toasts and the practice pages.
    explicit LearningPathPageState(QWidget *screen, QObject *parent = nullptr);

    // The pause after typing before a search is sent (350 ms; tests shorten it).
    static std::chrono::milliseconds searchDelay();
    static void setSearchDelay(std::chrono::milliseconds delay);

    std::optional<QString> shownLevel() const { return m_shownLevel; }
    Tab tab() const { return m_tab; }
    const std::optional<QJsonObject> &data() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    bool fromCache() const { return m_fromCache; }
    bool loading() const { return m_loading; }
    std::optional<QString> lastChosenLevel() const { return m_lastChosen; }
    QString searchText() const { return m_searchText; }
    bool searching() const { return !m_searchText.trimmed().isEmpty(); }
    const std::optional<QList<QJsonObject>> &searchResults() const { return m_searchResults; }
    bool searchPending() const;
    // The tiles' list: the search results while searching (empty until they come), else items.
    QList<QJsonObject> tileEntries() const;
    QList<QJsonObject> levelEntries() const;
    // The page shown for a list: resets the page when the level, the query or the number of
    // entries changed since the last call, and keeps it otherwise.
    int shownPage(const QList<QJsonObject> &entries);
    void setPage(int page)
    {
        m_page = page;
        Q_EMIT changed();
    }
    QString pageKey() const { return m_pageKey; }

    void selectTab(Tab tab);
    QCoro::Task<void> load(std::optional<QString> level);
    void onSearchChanged(const QString &text);
    QCoro::Task<void> searchUnits(QString query);
    QCoro::Task<void> openTopic(QJsonObject entry, QStringList downloadedLevels, QString uiLang);

Q_SIGNALS:
    void changed();

private:
    // The level chosen for the current learned language, none while never chosen.
    static std::optional<QString> chosenLevel();
    void followChosenLevel();
    void onSwitch();

    QPointer<QWidget> m_screen;
    std::optional<QString> m_shownLevel;
    Tab m_tab = Tab::topics;
    std::optional<QJsonObject> m_data;
    std::exception_ptr m_error;
    bool m_fromCache = false;
    bool m_loading = true;
    std::optional<QString> m_lastChosen;
    QString m_searchText;
    QTimer *m_searchTimer;
    QString m_pendingQuery;
    std::optional<QList<QJsonObject>> m_searchResults;
    int m_page = 0;
    QString m_pageKey;
    quint64 m_loadNumber = 0;
};
