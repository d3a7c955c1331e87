#pragma once

#include "db/vocab_word.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AppButton;
class QLineEdit;
class QVBoxLayout;

// Runs a review of the given cards under a title and completes when it has closed.
using IdiomReviewFn = std::function<QCoro::Task<void>(QList<VocabWord>, QString)>;

// The learner's own idioms, kept on the server only: the list, adding and deleting.
class PersonalIdiomsPanelState : public QObject {
    Q_OBJECT
public:
    PersonalIdiomsPanelState(QWidget *screen, IdiomReviewFn onReview, QObject *parent = nullptr);

    QString idiomField, meaningField, exampleField;
    bool busy() const { return m_busy; }
    // None while the first load runs.
    const std::optional<QList<QJsonObject>> &idioms() const { return m_idioms; }

    QCoro::Task<void> loadIdioms();
    QCoro::Task<void> addIdiom();
    QCoro::Task<void> deleteIdiom(QJsonObject item);
    QCoro::Task<void> reviewIdioms();

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_screen;
    IdiomReviewFn m_onReview;
    bool m_busy = false;
    std::optional<QList<QJsonObject>> m_idioms;
};

// The vocabulary hub's part for personal idioms (online only): a card to add one, the review of
// all of them and the list with delete.
class PersonalIdiomsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PersonalIdiomsPanel(IdiomReviewFn onReview, QWidget *parent = nullptr);
    PersonalIdiomsPanelState *state() const { return m_state; }
    AppButton *addButton() const { return m_add; }
    // The review button, none while there are no idioms.
    AppButton *reviewButton() const { return m_review; }
    QLineEdit *field(const QString &name) const;
    void rebuild();

    // The panel's fixed texts in the UI language, with the count where they end in one.
    static QString reviewButtonText(int count);
    static QString listHeadingText(int count);
    static QString reviewTitle();

private:
    void scheduleRebuild();
    PersonalIdiomsPanelState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    AppButton *m_add = nullptr;
    AppButton *m_review = nullptr;
    bool m_queued = false;
};
