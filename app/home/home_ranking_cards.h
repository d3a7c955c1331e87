#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QVBoxLayout;

// The home's ranking cards. Each loads its own data once when made and shows nothing until some
// arrived; none shows errors.

// A short leaderboard of the learned language in four sorts, all four asked for at once.
class HomeRankingCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeRankingCard(QWidget *parent = nullptr);
    QString sort() const { return m_sort; }
    void selectSort(const QString &sort);
    bool hasList(const QString &sort) const { return m_lists.contains(sort); }

private:
    QCoro::Task<void> loadSort(QString sort, QString lang);
    void rebuild();
    QHash<QString, QList<QJsonObject>> m_lists;
    QString m_sort = QStringLiteral("points");
    QVBoxLayout *m_col;
    QWidget *m_current = nullptr;
};

// The three teachers with most students.
class HomeTopTeachersCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeTopTeachersCard(QWidget *parent = nullptr);
    const QList<QJsonObject> &teachers() const { return m_teachers; }

private:
    QCoro::Task<void> load();
    void rebuild();
    QList<QJsonObject> m_teachers;
    QVBoxLayout *m_col;
    QWidget *m_current = nullptr;
};

// The dark look's leaderboard: a scope, the saved lists (with their age) while fresh ones load,
// the podium of the chosen sort and the top teachers.
class HomeLeaderboardCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeLeaderboardCard(QWidget *parent = nullptr);
    QString scope() const { return m_scope; }
    QString sort() const { return m_sort; }
    const std::optional<QString> &cacheTime() const { return m_cacheTime; }
    bool hasList(const QString &sort) const { return m_lists.contains(sort); }
    QList<QJsonObject> list(const QString &sort) const { return m_lists.value(sort); }
    bool loadFailed(const QString &sort) const { return m_errors.contains(sort); }
    const QList<QJsonObject> &teachers() const { return m_teachers; }
    void selectScope(const QString &scope);
    void selectSort(const QString &sort);
    static QString cacheKey(const QString &scope, const QString &sort);

private:
    void loadRanks();
    QCoro::Task<void> loadRank(QString scope, QString sort);
    QCoro::Task<void> loadTeachers();
    void rebuild();
    QString m_scope;
    QString m_sort = QStringLiteral("points");
    QHash<QString, QList<QJsonObject>> m_lists;
    // The sorts whose load failed with no saved list to show.
    QHash<QString, std::exception_ptr> m_errors;
    QList<QJsonObject> m_teachers;
    std::optional<QString> m_cacheTime;
    QVBoxLayout *m_col;
    QWidget *m_current = nullptr;
};
