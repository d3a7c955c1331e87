#pragma once

#include "core/ui_language_state.h"
#include "ui/kit/app_bar.h"
#include "vocab/local_read_guard.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QVBoxLayout;
class SearchField;

// A verb row of the local vocabulary (ContentRepository::verbs) matches a query, trimmed and
// lower-cased: the word or the English meaning or the explanation in any case, the Persian
// meaning as typed. A blank query matches every row.
bool verbListMatches(const QVariantMap &row, const QString &query);
// The meaning a row shows: tr_en (else tr_fa) for an English interface, tr_fa (else tr_en) for
// any other; "" when both are missing.
QString verbListMeaning(const QVariantMap &row, Lang ui);

class VerbListPageState : public QObject {
    Q_OBJECT
public:
    explicit VerbListPageState(QObject *parent = nullptr)
        : QObject(parent)
    { }
    QString query() const { return m_query; }
    void setQuery(const QString &query);

Q_SIGNALS:
    void changed();

private:
    QString m_query;
};

// The verbs of the downloaded packs for the languages without the verb hub: a search field over
// a read-only list; without any pack the no-pack prompt.
class VerbListPage : public TitledPage {
    Q_OBJECT
public:
    explicit VerbListPage(QWidget *parent = nullptr);
    VerbListPageState *state() const { return m_state; }
    SearchField *searchField() const { return m_search; }
    // The rows shown at the last build.
    const QList<QVariantMap> &shownRows() const { return m_rows; }
    QWidget *content() const { return m_content; }
    void rebuild();

private:
    void scheduleRebuild();
    void rebuildList();
    QWidget *buildRow(const QVariantMap &row);

    VerbListPageState *m_state;
    LocalReadGuard m_reads { QStringLiteral("verb list") };
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    SearchField *m_search = nullptr;
    QVBoxLayout *m_listBox = nullptr;
    QWidget *m_list = nullptr;
    QList<QVariantMap> m_rows;
    bool m_queued = false;
    bool m_listOnly = false;
};
