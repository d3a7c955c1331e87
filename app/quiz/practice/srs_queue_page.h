#pragma once

#include "ui/kit/app_bar.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class AppButton;
class ErrorView;
class QAbstractButton;
class LevelTag;
class QScrollArea;
class SrsQueuePageState;
class QVBoxLayout;

// The review queue: how many questions are due now, tomorrow, this week and later, the list of
// answered questions by filter with the day each comes back, and practice rounds over the due or
// the chosen ones. Numbers on this page are Western digits in every interface language.
class SrsQueuePage : public TitledPage {
    Q_OBJECT
public:
    explicit SrsQueuePage(QWidget *parent = nullptr);
    SrsQueuePageState *state() const { return m_state; }

    // What the page shows now, for tests and the screenshots.
    QWidget *content() const { return m_content; }
    AppButton *startButton() const;
    AppButton *moreButton() const;
    QAbstractButton *practiseTheseButton() const;
    // The chips' labels in order, and the selected chip's key.
    QStringList chipLabels() const;
    bool tapChip(const QString &key);
    // The item cards shown.
    QList<QWidget *> itemCards() const;
    // The line that says a refresh failed (null when none) and its retry button.
    QWidget *refreshFailedLine() const;
    AppButton *refreshRetryButton() const;
    // The error view in place of the list after a failed change of filter (null when none).
    ErrorView *listErrorView() const;

    // The texts of one item's card.
    static QString metaLine(const QJsonObject &item);

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *buildBody();
    QWidget *buildItemCard(const QJsonObject &item);

    SrsQueuePageState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    bool m_rebuildQueued = false;
};
