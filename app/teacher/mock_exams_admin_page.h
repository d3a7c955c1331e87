#pragma once

#include "teacher/dash_kit.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

// One exam family of the mock-exam list: its key, its German label (shown as is in every UI
// language), its icon and colour, and the listing action (empty for the families not edited here).
struct MockFamily {
    QString key;
    QString label;
    QString icon;
    QColor color;
    QString action;
    // The editor of one exam of the family; none for lesen and schreiben.
    std::function<QWidget *(qint64 examId)> opener;
};
// hoeren, lesen, sprechen, schreiben, in display order.
const QList<MockFamily> &mockFamilies();
const MockFamily *mockFamily(const QString &key);

// The exams of one family and level, as the server lists them. A failed list keeps its failure
// (shown with a retry); only an empty list is "no exams".
class MockFamilyPageState : public DashState {
    Q_OBJECT
public:
    MockFamilyPageState(QString action, QString level, QObject *parent = nullptr);
    QString action() const { return m_action; }
    QString level() const { return m_level; }

    std::optional<QList<QJsonObject>> rows;
    std::exception_ptr loadError;

    // GET the action with level; only the newest load's reply is applied; a failed reload keeps
    // the rows shown.
    QCoro::Task<void> load();

    // The count of an exam: question_count, else task_count; a number's whole part, a text parsed,
    // else 0.
    static qint64 countOf(const QJsonObject &exam);

private:
    QString m_action;
    QString m_level;
    RequestCounter m_loads;
};

// The exam list of one family and level inside the admin page (not a page of its own): a card
// per exam that opens the family's editor; the list loads again when the editor closes.
class MockFamilyPage : public QWidget {
    Q_OBJECT
public:
    MockFamilyPage(const MockFamily &family, MockFamilyPageState *state, QWidget *parent = nullptr);
    MockFamilyPageState *state() const { return m_state; }
    QCoro::Task<void> openExam(qint64 examId);

private:
    void rebuild();
    MockFamily m_family;
    QPointer<MockFamilyPageState> m_state;
    QPointer<QWidget> m_body;
};

// The choice of level and family; neither is stored. Each choice of a listed family gets a fresh
// list state, and the replaced one is closed so its late reply changes nothing.
class MockExamsAdminPageState : public DashState {
    Q_OBJECT
public:
    explicit MockExamsAdminPageState(QObject *parent = nullptr);
    ~MockExamsAdminPageState() override;

    std::optional<QString> level;
    std::optional<QString> family;

    // A level clears the family.
    void chooseLevel(const QString &level);
    // A family keeps the level; hoeren and sprechen start a fresh list.
    void chooseFamily(const QString &family);
    MockFamilyPageState *familyList() const { return m_list.data(); }
    void close() override;

private:
    void dropList();
    QPointer<MockFamilyPageState> m_list;
};

// The teacher's mock exams: the levels, the four families, and the listening or speaking exams of
// the chosen pair.
class MockExamsAdminPage : public DashPage {
    Q_OBJECT
public:
    explicit MockExamsAdminPage(QWidget *parent = nullptr);
    ~MockExamsAdminPage() override;
    MockExamsAdminPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    // Nothing loads before a choice; a list already chosen loads again for a newly signed-in teacher.
    void startLoads() override;

private:
    MockExamsAdminPageState *m_state;
};
