#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

// How a grammar topic reaches its questions: the local category whose slug the topic names (none
// when the open database has no such row), whether its practice can run now (a category and the
// topic's level among the downloaded packs), and the action that starts it (only then).
struct GrammarPracticeLink {
    std::optional<qint64> categoryId;
    bool available = false;
    std::function<void()> start;
};

// One bound query on the learned language's database, run on the caller's thread each time it is
// called (a pack downloaded since shows at the next call). A database that cannot be read counts
// as having no category.
GrammarPracticeLink lookupGrammarCategory(const QJsonObject &topic, QWidget *screen);

// The topic's subcategory, none when it is missing, null or empty.
std::optional<QString> grammarSubcategory(const QJsonObject &topic);

// The levels the practice sheet offers besides Random, in level order: downloaded ones with at
// least one question of the category (and subcategory) for the UI language.
QStringList grammarOfferedLevels(qint64 categoryId, const std::optional<QString> &subcategory, const QString &uiLang,
    const QStringList &downloadedLevels);
// The level a practice is labelled with: the chosen one, or the topic's own for Random.
QString grammarPracticeLevel(const std::optional<QString> &chosen, const QJsonObject &topic);

// The choice made on the practice sheet.
struct GrammarPracticeChoice {
    int count = 10;
    // None: Random, questions of every level.
    std::optional<QString> level;
};

// The practice setup of a topic, shown as a bottom sheet: the level (Random or an offered one),
// the number of questions, the learner's progress with this choice and the start button. Reads the
// database again on every rebuild, that is after every chip tap.
class GrammarPracticeSheet : public QWidget {
    Q_OBJECT
public:
    static const QList<int> &counts();

    GrammarPracticeSheet(QJsonObject topic, qint64 categoryId, std::function<void(GrammarPracticeChoice)> onStart,
        QWidget *parent = nullptr);

    std::optional<QString> level() const { return m_level; }
    int count() const { return m_count; }
    QStringList offeredLevels() const { return m_offered; }
    qint64 available() const { return m_available; }
    QString startLabel() const;
    void selectLevel(const std::optional<QString> &level);
    void selectCount(int count);
    // Presses start: hands the choice (the chosen count, not the shown one) to the opener.
    void start();

private:
    void rebuild();

    QJsonObject m_topic;
    qint64 m_categoryId;
    std::optional<QString> m_subcategory;
    std::function<void(GrammarPracticeChoice)> m_onStart;
    std::optional<QString> m_level;
    int m_count = 10;
    QStringList m_offered;
    qint64 m_available = 0;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
};

// Opens the sheet over the screen's window and, unless it is dismissed or the screen has gone,
// starts a local practice of the topic's category and subcategory: the chosen count, questions
// of the chosen level (every level for Random), labelled with that level or the topic's own.
// Completes when the practice has ended or did not start.
QCoro::Task<void> startGrammarPractice(QWidget *screen, QJsonObject topic, qint64 categoryId);
