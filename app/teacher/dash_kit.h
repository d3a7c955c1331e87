#pragma once

// The frame, the state base and the helpers every teacher screen is built from. The form
// controls and display parts are in dash_controls.h.

#include "state/teacher_role.h"
#include "ui/kit/app_bar.h"
#include "ui/values/digits.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class PersonAvatar;

// Numbers the requests of one loader, so that only the newest one's reply is applied.
class RequestCounter {
public:
    quint64 next() { return ++m_last; }
    bool isLatest(quint64 number) const { return number == m_last; }

private:
    quint64 m_last = 0;
};

// The state of a teacher screen or tab: loads and actions run only while the signed-in user is a
// teacher, and every reply is applied only while the state is open and the user it was sent for
// is still signed in. The page sets the context that toasts and dialogs appear over.
class DashState : public QObject {
    Q_OBJECT
public:
    explicit DashState(QObject *parent = nullptr);
    ~DashState() override;
    void setContext(QWidget *context) { m_context = context; }
    QWidget *context() const { return m_context.data(); }
    // The page closed: no reply changes anything from now on, timers stop.
    virtual void close();
    bool isClosed() const { return m_closed; }
    // The user generation a request is sent for.
    static quint64 generationNow();
    // Whether a reply to a request sent for that generation may still be applied.
    bool isLive(quint64 generation) const;

Q_SIGNALS:
    void changed();

private:
    QPointer<QWidget> m_context;
    bool m_closed = false;
};

// What runWithToast gives back: whether the server confirmed the change, and its data beside
// (a confirmed change may come without data).
struct ActionResult {
    bool ok = false;
    QJsonValue data;
    explicit operator bool() const { return ok; }
};

// Runs one server change of a teacher screen: on success shows the success toast (trWeb of the
// key, when one is given) and yields ok with the data; on failure shows the error with
// showApiError and yields not ok. Nothing is shown once the context has gone.
QCoro::Task<ActionResult> runWithToast(
    QPointer<QWidget> context, std::function<QCoro::Task<QJsonValue>()> action, QString successKey = {});

// A teacher screen: an app bar with the title over the content, or over NotTeacherNotice for
// anyone who is not a teacher. The page starts its loads when it is first shown to a teacher, and
// again when the signed-in user changes to another teacher while it is open; for anyone else it
// sends nothing. It rebuilds when the teacher flag, the user or the UI language change.
class DashPage : public TitledPage {
    Q_OBJECT
public:
    explicit DashPage(QWidget *parent = nullptr);
    // Builds the title and the body again from the state.
    void rebuild();
    // Whether the loads have been started for the current user.
    bool loadsStarted() const { return m_loadedFor.has_value(); }

protected:
    // The title shown in the bar.
    virtual QString pageTitle() const = 0;
    // The body for a teacher.
    virtual QWidget *buildContent() = 0;
    // Starts the loads a teacher sees on opening; called once per signed-in teacher.
    virtual void startLoads() = 0;
    // Told at every rebuild whether the content (true) or the notice is shown, for controls of
    // the page's own outside the body (the bar's actions).
    virtual void gateShown(bool teacher) { Q_UNUSED(teacher); }
    // Shows the state in the content a teacher was shown last, changing only what changed; false
    // when the content has to be built again. Asked before every rebuild for the same teacher.
    virtual bool updateContent() { return false; }
    void showEvent(QShowEvent *) override;

private:
    void onAppStateChanged();
    void maybeStart();
    QVBoxLayout *m_box;
    QPointer<QWidget> m_content;
    bool m_contentForTeacher = false;
    std::optional<quint64> m_loadedFor;
    bool m_wasTeacher = false;
    quint64 m_generation = 0;
    bool m_shown = false;
};

// The centred notice a non-teacher sees on a teacher screen.
QWidget *makeNotTeacherNotice();

// A teacher screen's scrolling column of items, at most 760 wide, centred.
QWidget *dashColumn(const QList<QWidget *> &items);

// A plain area that runs its callback on a left-button release inside it (a card's header, a
// tick row); what it holds is laid out by its own layout.
class TapRow : public QWidget {
    Q_OBJECT
public:
    explicit TapRow(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onTap;
};

// A heading row of a section: the optional icon in the muted colour and the bold muted title,
// with 8 of space below.
class SectionHeading : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeading(const QString &text, const QString &icon = {}, QWidget *parent = nullptr);
};

// Aligns a label to the start of the reading direction of the UI, whatever script its text is in
// (a date or a German title in a Persian screen stays on the right).
void alignToReadingStart(QLabel *label);

// A line that opens with a person's name: the name isolated (its own script never turns the line),
// then the separator and the rest; in Persian a right-to-left paragraph whatever the name.
QString nameFirstLine(const QString &name, const QString &separator, const QString &rest);

// Two widgets side by side, sharing the row's width equally, 10 apart.
QWidget *equalPair(QWidget *a, QWidget *b);

// A small caption, plain text, wrapped; muted unless a colour is given.
QLabel *captionText(const QString &text, std::optional<QColor> color = std::nullopt);

// The avatar of a person described by a server map: name (or user_name), photo_thumb_url, the
// user id from the id key, else id, else user_id (0 when none reads), avatar and frame.
PersonAvatar *avatarFromMap(const QJsonObject &map, int size, const QString &idKey = QStringLiteral("student_id"));

// One of three texts of a map by the UI language: German: de, en, base; English: en, de, base;
// Persian: base, en, de; the first that is not empty.
QString localizedName(const QJsonObject &map, const QString &baseKey = QStringLiteral("name_fa"),
    const QString &enKey = QStringLiteral("name_en"), const QString &deKey = QStringLiteral("name_de"));
// localizedName over title_fa, title_en and title_de.
QString localizedTitle(const QJsonObject &map);

// A day as YYYY-MM-DD (the year in plain digits).
QString formatIsoDate(const QDate &date);
// An instant as the server's wall-clock text: at UTC+03:30, "YYYY-MM-DD HH:MM:SS".
QString serverDateTimeText(const QDateTime &moment);

// The id of a course map, as an integer (a number or a decimal text).
qint64 courseIdOf(const QJsonObject &course);

// A tab of the teacher's course page: it draws from the course map the page hands it and keeps
// its own state while the page reloads the course.
class CourseTab : public QWidget {
    Q_OBJECT
public:
    explicit CourseTab(const QJsonObject &course, QWidget *parent = nullptr);
    const QJsonObject &course() const { return m_course; }
    // The page reloaded the course: the tab shows the new map and keeps its state.
    virtual void setCourse(const QJsonObject &course);

private:
    QJsonObject m_course;
};
