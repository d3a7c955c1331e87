#pragma once

#include "teacher/dash_kit.h"

#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <QList>
#include <QPointer>
#include <QSet>
#include <exception>

class QLabel;
class QScrollArea;

// The question bank of one category and level, page by page in one of five orders
// (question_bank_browse), with ticks kept in the order they were added. Only the newest load's
// reply is applied, so a slow page of an earlier sort never lands in the list of the new one.
class QuestionPickerPageState : public DashState {
    Q_OBJECT
public:
    QuestionPickerPageState(qint64 categoryId, QString levelCode, QString subcategoryName, QString questionType,
        QList<qint64> initialIds, QObject *parent = nullptr);
    static const QStringList &sorts();
    QString sortKey = QStringLiteral("most_answered");
    int currentPage = 1;
    qint64 totalCount = 0;
    bool loading = true;
    std::exception_ptr loadError;
    QList<QJsonObject> questionList;
    QList<qint64> selectedIds;
    QSet<qint64> revealedIds;

    bool hasMore() const { return questionList.size() < totalCount; }
    QCoro::Task<void> loadPage(int page, bool append);
    QCoro::Task<void> setSort(const QString &sort);
    QCoro::Task<void> loadMore();
    void toggleSelected(qint64 id);
    void toggleRevealed(qint64 id);

private:
    qint64 m_categoryId;
    QString m_level, m_subcategory, m_type;
    RequestCounter m_loads;
};

// The texts an answer preview shows for a question: one entry per line, the right one marked.
struct AnswerPreviewLine {
    QString text;
    bool correct = false;
    // A label in the UI language before the answer (the answer itself in a left-to-right run).
    bool labelled = false;
};
QList<AnswerPreviewLine> answerPreview(const QJsonObject &question);

// The picker: the list with its sorts and load-more button over the bar with the count, cancel
// and confirm. Confirming closes the page with the ticked ids (a QVariantList, in their order);
// anything else closes it without a result.
class QuestionPickerPage : public DashPage {
    Q_OBJECT
public:
    QuestionPickerPage(qint64 categoryId, const QString &levelCode, const QString &subcategoryName,
        const QString &questionType, const QList<qint64> &initialIds, QWidget *parent = nullptr);
    ~QuestionPickerPage() override;
    QuestionPickerPageState *state() const { return m_state; }
    void confirm();
    void cancel();

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override { auto loading = m_state->loadPage(1, false); }

private:
    // A tick, a revealed answer or a further page changes only the cards concerned; anything else
    // builds the page again.
    void onChanged();
    bool updateInPlace();
    QWidget *buildList();
    QWidget *buildCard(const QJsonObject &question);
    QWidget *buildCardBlock(int from, int to);
    QWidget *buildMore();
    QWidget *buildBar();
    QString selectedCountText() const;
    QuestionPickerPageState *m_state;
    QPointer<QScrollArea> m_scroll;
    // What the shown list holds, for the updates in place.
    QPointer<QWidget> m_cards;
    QPointer<QWidget> m_moreBox;
    QPointer<QLabel> m_total;
    QPointer<QWidget> m_bar;
    QPointer<QLabel> m_count;
    QPointer<class AppButton> m_confirm;
    QString m_shownSort;
    QList<QJsonObject> m_shownList;
    QList<qint64> m_shownIds;
    QMultiHash<qint64, int> m_shownIndex; // where each id's cards are in the list
    QList<QPointer<QWidget>> m_shownCards;
    QHash<qint64, QPair<bool, bool>> m_shownMarks; // ticked, revealed; only the cards marked
    void setShownMarks(qint64 id, QPair<bool, bool> marks);
};
