#pragma once

#include "ui/kit/app_bar.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

class QVBoxLayout;

// The learner's progress report: the progress and history records, the coach text and the
// sections drawn from them. The last good answers are kept in the learned language's database
// for the signed-in user, and shown (marked as cached) when a later load fails.
class ProgressPageState : public QObject {
    Q_OBJECT
public:
    explicit ProgressPageState(QObject *parent = nullptr);

    const std::optional<QJsonObject> &progress() const { return m_progress; }
    const std::optional<QJsonObject> &history() const { return m_history; }
    std::exception_ptr error() const { return m_error; }
    bool showingCached() const { return m_showingCached; }
    bool subcategoriesExpanded() const { return m_subcategoriesExpanded; }
    void toggleSubcategories();
    const std::optional<QString> &storedCoachText() const { return m_coachText; }
    // The coach text of the shown record, computed once and kept until clearCoachText.
    QString shownCoachText();
    void clearCoachText() { m_coachText.reset(); }
    // Tests draw the coach variants from a known sequence.
    void seedRandom(quint32 seed) { m_random.seed(seed); }

    // Both records together; the cache written on success, read on failure.
    QCoro::Task<void> load();

    // The coach card's sentences.
    QString coachText(const QJsonObject &progress);
    QString coachLine(const QString &base, int variants, const QList<std::pair<QString, QVariant>> &args = {});
    // «A», «B» and «C» in the interface's language.
    static QString joinNames(const QStringList &names);

    // The sections; each an empty widget (no room) when its data is missing.
    QWidget *ratingExplainerSection(const QJsonObject &progress);
    QWidget *timelineSection(const QJsonObject &progress);
    QWidget *abilitiesSection(const QJsonObject &progress);
    QList<QWidget *> levelBreakdownSection(const QJsonObject &progress);
    QWidget *subcategorySection(const QJsonObject &progress);
    static QWidget *sectionTitle(const QString &title, const QString &icon = QString(), const QColor &color = QColor());
    static QWidget *sectionCard(QWidget *body);
    static QList<QJsonObject> mapList(const QJsonObject &record, const QString &key);
    static QString aspectName(const QJsonObject &aspect);
    static QString subcategoryName(const QJsonObject &row);
    static QString categoryLabel(const QJsonObject &row);
    static QWidget *counterText(const QString &labelKey, const QJsonValue &value, const QColor &color);

    // Pure steps of the sections, for the page and the tests.
    // The explainer's bar: (rating − floor) / (ceil − floor) within 0..1; 0 for an empty band.
    static double explainerFill(const QJsonObject &explainer);
    // The next-level sentence (empty when the count is missing).
    static QString nextLevelSentence(const QJsonObject &explainer, const QString &level);
    // Practised aspects by rating (high first), then the untried ones in list order.
    static QList<QJsonObject> orderedAspects(const QList<QJsonObject> &aspects);
    // The last level with answers, or none.
    static std::optional<QString> hardestLevel(const QList<QJsonObject> &breakdown);
    // month/day of a date, in the interface's digits; the text unchanged when it is no date.
    static QString dayLabel(const QString &day);
    // The first 40 solo quizzes of the history record.
    static QList<QJsonObject> recentQuizzes(const QJsonObject &history);

Q_SIGNALS:
    void changed();

private:
    std::optional<QJsonObject> m_progress;
    std::optional<QJsonObject> m_history;
    std::exception_ptr m_error;
    bool m_showingCached = false;
    bool m_subcategoriesExpanded = false;
    QRandomGenerator m_random;
    std::optional<QString> m_coachText;
    int m_loadSeq = 0;
};

class ProgressPage : public TitledPage {
    Q_OBJECT
public:
    explicit ProgressPage(QWidget *parent = nullptr);
    ProgressPageState *state() const { return m_state; }

private:
    void rebuild();
    QWidget *buildReport(const QJsonObject &progress);
    ProgressPageState *m_state;
    QVBoxLayout *m_host;
    QWidget *m_current = nullptr;
};
