#pragma once

#include "core/user_profile.h"
#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <utility>

class QVBoxLayout;

// What the ranking page shows: the chosen scope, tab and sort, the loaded rows and the shown page.
// Every load is numbered; an answer for an earlier choice is dropped.
class RankingPageState : public QObject {
    Q_OBJECT
public:
    explicit RankingPageState(QObject *parent = nullptr);

    QString scope() const { return m_scope; }
    QString tab() const { return m_tab; }
    QString sort() const { return m_sort; }
    const std::optional<QList<QJsonObject>> &rows() const { return m_rows; }
    std::exception_ptr error() const { return m_error; }
    int page() const { return m_page; }
    bool isAdding(qint64 userId) const { return m_adding.contains(userId); }

    // German for all languages, else the scope's language: names the levels.
    LearnLang pageLearnLang() const;
    // The level tabs (none when the language has a single level).
    QStringList levelTabs() const;
    // The query of the current choice, in the order the server reads it.
    QList<std::pair<QString, QVariant>> query() const;
    // The signed-in learner's own entry.
    static bool isMe(const QJsonObject &entry);

    QCoro::Task<void> load();
    void selectScope(const QString &scope);
    void selectTab(const QString &tab);
    void selectSort(const QString &sort);
    void setPage(int page);
    // Sends a friend request; the row stays busy until its own answer.
    QCoro::Task<void> addFriend(qint64 userId);

Q_SIGNALS:
    void changed();
    void toast(const QString &text, bool error);

private:
    void restart();
    QString m_scope;
    QString m_tab = QStringLiteral("all");
    QString m_sort = QStringLiteral("points");
    std::optional<QList<QJsonObject>> m_rows;
    std::exception_ptr m_error;
    QSet<qint64> m_adding;
    int m_page = 0;
    int m_generation = 0;
};

// The full leaderboard: scope, tab and sort chips, the podium and the rows ten to a page. As a
// tab of the shell it leaves its bar to the shell.
class RankingPage : public TitledPage {
    Q_OBJECT
public:
    explicit RankingPage(QWidget *parent = nullptr);
    RankingPageState *state() const { return m_state; }

protected:
    void showEvent(QShowEvent *) override;
    bool event(QEvent *e) override;

private:
    // One bar on screen: the shell's for a tab, the outer one when a titled page wraps this one.
    void placeBar();
    void rebuild();
    QWidget *buildChoices();
    QWidget *buildLoaded(const QList<QJsonObject> &rows);
    RankingPageState *m_state;
    QWidget *m_refresh;
    QVBoxLayout *m_host;
    QWidget *m_current = nullptr;
};
