#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <exception>
#include <optional>

// One entry of the review queue, built afresh from the loaded lists at every showing.
struct ReviewQueueItem {
    // What a tap opens: the speaking or writing review of a submission, or a course's homework tab.
    enum class Target { speakingReview, writingReview, courseHomework };

    QString person;
    QString title;
    QString kind;   // "sprechen" or "schreiben"
    QString status; // "reviewed", "submitted", or an open answer's own status
    std::optional<QString> date;
    std::optional<QString> courseTitle;
    std::optional<QString> homeworkTitle;
    Target target = Target::speakingReview;
    qint64 targetId = 0; // the submission's id, or the course's
};

// The later of two server time stamps: the one that sorts last as text.
QString laterTimestamp(const QString &a, const QString &b);

// The order of the queue: waiting ("submitted") first, then "reviewed", then any other status;
// within a status the greater date text first (a missing date counts as ""). A strict weak
// ordering, so the result does not depend on the order the entries came in.
bool reviewQueueBefore(const ReviewQueueItem &a, const ReviewQueueItem &b);

// Every learner's speaking and writing work waiting for review, by scope ("courses": handed in
// for a course, "mock": taken freely) and skill tab ("sprechen", "schreiben"). The three lists
// load together; a failed load keeps the lists shown and only stores the error. Loads may cross
// (a refresh and a reload after a closed review): only the newest one's replies are applied.
class ReviewQueuePageState : public DashState {
    Q_OBJECT
public:
    explicit ReviewQueuePageState(QObject *parent = nullptr);

    QString scope = QStringLiteral("courses");
    QString tab = QStringLiteral("sprechen");
    std::optional<QList<QJsonObject>> speaking;
    std::optional<QList<QJsonObject>> writing;
    std::optional<QList<QJsonObject>> openQueue;
    std::exception_ptr error;
    // How many entries the page builds: a long queue shows a page of them at a time, so a switch
    // never builds a thousand cards at once.
    static constexpr int kPageSize = 50;
    int shownLimit = kPageSize;

    bool loaded() const { return speaking && writing && openQueue; }
    QCoro::Task<void> load();
    void setScope(const QString &value);
    void setTab(const QString &value);
    void showMore();
    // The entries of the scope and tab from the lists held, sorted.
    QList<ReviewQueueItem> items() const;

private:
    RequestCounter m_loads;
};

// The teacher's review queue: scope and skill tabs over the entries, each a card that opens its
// review (or the course's homework tab for an open answer); the queue loads again when that
// page closes. The bar's refresh button and F5 load again.
class ReviewQueuePage : public DashPage {
    Q_OBJECT
public:
    explicit ReviewQueuePage(QWidget *parent = nullptr);
    ~ReviewQueuePage() override;
    ReviewQueuePageState *state() const { return m_state; }
    // Opens an entry's page over the queue and loads again once it closes.
    QCoro::Task<void> open(ReviewQueueItem item);

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;
    void gateShown(bool teacher) override;

private:
    QWidget *buildCard(const ReviewQueueItem &item);
    void refresh();
    ReviewQueuePageState *m_state;
    QWidget *m_refresh = nullptr;
};
