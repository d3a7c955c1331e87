/*
 * Drives the running app through a scripted list of steps against a local server, saving
 * screenshots and tracing what went wrong. startDemoShots checks the conditions and builds one
 * shared ShotRun; runStep then takes one step at a time and hands over to afterSettling or
 * afterShown, whose timers call runStep again until the list is used up and the app quits. Steps
 * find widgets by object name through visibleNamed and tapNamed. A failed step is traced and the
 * walk goes on. In check mode the pauses follow the app's network requests, and a watch timer
 * looks for visible errors all along.
 */
#include "shell/demo_shots.h"

#include "account/account_pages.h"
#include "api/api_client.h"
#include "core/app_lifecycle.h"
#include "core/app_trace.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "games/games_pages.h"
#include "shell/deep_links.h"
#include "shell/main_shell.h"
#include "social/social_pages.h"
#include "state/app_state.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/error_views.h"
#include "ui/kit/navigator.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QImage>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

// Long enough for the demo server's answers and the screens' first animations.
constexpr int kSettleMs = 2500;

QWidget *screenNamed(QWidget *context, const QString &name)
{
    // Some names go through pageForNotification, so they open what a tap on such a notification
    // would. The ids 9, 7 and 8 are fixed here and have to fit the data of the server in use. An
    // unknown name gives null, which runStep counts as a failed step.
    if (name == QLatin1String("chat"))
        return pageForNotification(context, QStringLiteral("chat_message"), 9);
    if (name == QLatin1String("duel"))
        return pageForNotification(context, QStringLiteral("your_turn"), 7);
    if (name == QLatin1String("pet"))
        return pageForNotification(context, QStringLiteral("pet"), 0);
    if (name == QLatin1String("courses"))
        return pageForNotification(context, QStringLiteral("homework"), 0);
    if (name == QLatin1String("duel_done"))
        return new MatchPage(8);
    if (name == QLatin1String("duo"))
        return new DuoLobbyPage;
    if (name == QLatin1String("board"))
        return new ActiveMatchesPage;
    if (name == QLatin1String("notifications"))
        return new NotificationsPage;
    if (name == QLatin1String("teacher_hub"))
        return new TeacherHubPage;
    if (name == QLatin1String("play"))
        return new PlayHubPage;
    if (name == QLatin1String("profile"))
        return new UserProfilePage(9);
    if (name == QLatin1String("friends"))
        return new FriendsPage;
    if (name == QLatin1String("partners"))
        return new SpeakingPartnerHubPage;
    if (name == QLatin1String("flip"))
        return new FlipLobbyPage;
    if (name == QLatin1String("word_search"))
        return new WordSearchMenuPage;
    if (name == QLatin1String("connections"))
        return new ConnectionsHubPage;
    if (name == QLatin1String("word_rain"))
        return new WordRainMenuPage;
    if (name == QLatin1String("my_courses"))
        return new MyCoursesPage;
    if (name == QLatin1String("teachers"))
        return new TeachersPage;
    if (name == QLatin1String("live"))
        return new LiveClassPage;
    if (name == QLatin1String("live_host"))
        return new LiveHostPage;
    return nullptr;
}

// The first visible widget of that name in the window; "NAME#i": the i-th (from 0) visible
// button inside it instead; "NAME>PROPERTY=VALUE": the first visible widget inside it whose
// property has that value (as text).
QWidget *visibleNamed(QWidget *root, const QString &target)
{
    if (!root)
        return nullptr;
    // For "matchChoices>serverIndex=0" there is no '#', the '>' is at 12, the name is
    // "matchChoices" and the rule "serverIndex=0" is cut at its '=' into property and value.
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    const qsizetype inside = target.indexOf(QLatin1Char('>'));
    const qsizetype cut = hash >= 0 ? hash : inside;
    const QString name = cut < 0 ? target : target.left(cut);
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (!w->isVisible())
            continue;
        if (cut < 0)
            return w;
        if (inside >= 0) {
            const QString rule = target.mid(inside + 1);
            const qsizetype eq = rule.indexOf(QLatin1Char('='));
            // A rule without a property name or without '=' can match nothing, so the search ends
            // at once.
            if (eq <= 0)
                return nullptr;
            const QByteArray property = rule.left(eq).toLatin1();
            for (QWidget *child : w->findChildren<QWidget *>())
                if (child->isVisible() && child->property(property.constData()).toString() == rule.mid(eq + 1))
                    return child;
            // No child matched, but another visible widget of the same name may still hold one.
            // The '#' form differs: it looks only into the first visible widget.
            continue;
        }
        bool ok = false;
        const int index = target.mid(hash + 1).toInt(&ok);
        if (!ok)
            return nullptr;
        int seen = 0;
        // Hidden buttons are not counted, so the index follows what is on screen: with the first
        // of three buttons hidden, "#0" is the second one.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible() && seen++ == index)
                return b;
        return nullptr;
    }
    return nullptr;
}

// Types the text into the first visible text field of that name (or inside it).
bool typeInto(QWidget *root, const QString &name, const QString &text)
{
    QWidget *w = visibleNamed(root, name);
    if (!w)
        return false;
    // The name may belong to the field itself or to a widget around it. Single-line, plain and
    // rich fields are tried in that order, and the text replaces what was there.
    auto *line = qobject_cast<QLineEdit *>(w);
    if (!line)
        line = w->findChild<QLineEdit *>();
    if (line) {
        line->setFocus();
        line->setText(text);
        // setText emits textChanged but not textEdited, which Qt keeps for input by the user.
        // Screens that listen for the latter would miss the text without this.
        Q_EMIT line->textEdited(text);
        return true;
    }
    auto *plain = qobject_cast<QPlainTextEdit *>(w);
    if (!plain)
        plain = w->findChild<QPlainTextEdit *>();
    if (plain) {
        plain->setPlainText(text);
        return true;
    }
    auto *rich = qobject_cast<QTextEdit *>(w);
    if (!rich)
        rich = w->findChild<QTextEdit *>();
    if (rich) {
        rich->setPlainText(text);
        return true;
    }
    return false;
}

// Requests of the app still on their way to a server.
int requestsInFlight()
{
    int n = 0;
    const QNetworkAccessManager *network = ApiClient::instance().network();
    // Replies are children of the manager that made them and can outlive their end until they are
    // deleted, so finished ones are left out. Requests sent through another manager are not seen.
    for (const QNetworkReply *reply : network->findChildren<QNetworkReply *>())
        n += reply->isFinished() ? 0 : 1;
    return n;
}

// What a user would take for a failure: an error toast or a screen showing its error view.
QString visibleFault(QWidget *window)
{
    // An ordinary toast carries the same object name; only the qvError property makes it a fault.
    // The toast is looked for first, so with both on screen only the toast is returned.
    for (const QWidget *toast : window->findChildren<QWidget *>(QStringLiteral("qvToast")))
        if (toast->isVisible() && toast->property("qvError").toBool())
            return QStringLiteral("error toast");
    for (const ErrorView *view : window->findChildren<ErrorView *>())
        if (view->isVisible())
            return QStringLiteral("error view");
    return {};
}

// A press and release on the control, as a finger's tap: at its middle, or at a share of its
// width from its start side ("@0.6"); given to the deepest widget there, from where the event
// travels up as a real one does.
bool tapNamed(QWidget *root, const QString &target)
{
    if (!root)
        return false;
    const qsizetype atSign = target.indexOf(QLatin1Char('@'));
    const QString name = atSign < 0 ? target : target.left(atSign);
    bool shareOk = false;
    const double share = atSign < 0 ? 0.5 : target.mid(atSign + 1).toDouble(&shareOk);
    const bool selector = name.contains(QLatin1Char('#')) || name.contains(QLatin1Char('>'));
    // A plain name yields every widget that has it, so hidden ones can be passed over below. A
    // selector has already been narrowed to one widget, or to null, which the loop skips.
    const QList<QWidget *> found = selector ? QList<QWidget *> { visibleNamed(root, name) } : root->findChildren<QWidget *>(name);
    for (QWidget *w : found) {
        if (!w || !w->isVisible())
            continue;
        // A control that is off takes no tap, as for a finger.
        if (!w->isEnabled())
            return false;
        // A button tapped without a share gets click(), which needs no position. With a share,
        // even a button gets real mouse events, since the place of the tap then matters.
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && atSign < 0) {
            button->click();
            return true;
        }
        const double along = std::clamp(atSign < 0 || !shareOk ? 0.5 : share, 0.0, 1.0);
        const double x = w->layoutDirection() == Qt::RightToLeft ? 1.0 - along : along;
        const QPoint at(int(w->width() * x), w->height() / 2);
        QWidget *under = w->childAt(at);
        QWidget *receiver = under ? under : w;
        // The point is worked out in the named widget's coordinates and must be translated for the
        // child that receives it, or the child would see the tap in the wrong place.
        const QPointF local = receiver->mapFrom(w, at);
        const QPointF global = w->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &press);
        QCoreApplication::sendEvent(receiver, &release);
        return true;
    }
    return false;
}

// Where an object sits: its class and name and those of its widgets up to the window, so a
// trace line says which page holds a timer.
QString placeOf(const QObject *object)
{
    QStringList parts;
    // Six entries at most, innermost first, keep a trace line short. WakeCounter uses the text as
    // its key, so objects with the same chain of classes and names are counted together.
    for (const QObject *o = object; o && parts.size() < 6; o = o->parent()) {
        const QString name = o->objectName();
        parts << (name.isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                 : QStringLiteral("%1(%2)").arg(QString::fromLatin1(o->metaObject()->className()), name));
    }
    return parts.join(QStringLiteral(" < "));
}

// The nearest widget an object belongs to (itself if it is one).
const QWidget *widgetOf(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<const QWidget *>(o);
    return nullptr;
}

// Whether the widget lies in one of the shell's tabs: those live while not shown, and their
// polls run by the app's rules (the chat list as long as it exists, the play hub in the
// foreground).
bool inLiveTab(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("tabPage")))
            return true;
    return false;
}

// "timers": the running timers and animations of widgets that are not on screen: of a page that
// was closed (or lies hidden under another), each one wakes the program for nothing; those of
// the tabs not shown are told apart.
void traceHiddenTimers()
{
    QList<const QObject *> all;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (const QTimer *t : top->findChildren<QTimer *>())
            all << t;
        for (const QAbstractAnimation *a : top->findChildren<QAbstractAnimation *>())
            all << a;
    }
    int running = 0;
    QStringList hidden;
    QStringList tabs;
    for (const QObject *o : all) {
        const auto *timer = qobject_cast<const QTimer *>(o);
        const auto *anim = qobject_cast<const QAbstractAnimation *>(o);
        // Only what is running now counts; a stopped timer or a paused animation wakes nothing.
        if ((timer && !timer->isActive()) || (anim && anim->state() != QAbstractAnimation::Running))
            continue;
        ++running;
        const QWidget *w = widgetOf(o);
        // The running total includes the visible ones, so it can exceed the sum of the two lists.
        if (w && !w->isVisible())
            (inLiveTab(w) ? tabs : hidden) << placeOf(o);
    }
    appTrace(QStringLiteral("demo timers running %1, of tabs not shown %2, of closed or hidden pages %3")
                 .arg(running)
                 .arg(tabs.size())
                 .arg(hidden.size()));
    for (const QString &place : tabs)
        appTrace(QStringLiteral("demo timer of a tab not shown: %1").arg(place));
    for (const QString &place : hidden)
        appTrace(QStringLiteral("demo timer of a closed or hidden page: %1").arg(place));
}

// Counts what wakes the program while it rests: timer events and paints, by receiver.
class WakeCounter : public QObject
{
public:
    QHash<QString, int> timers;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application object, the filter sees the events before their receivers
        // do. A QTimer receives its own timer event, so its place starts with the timer and goes
        // on to the widgets that hold it.
        if (event->type() == QEvent::Timer)
            ++timers[placeOf(watched)];
        else if (event->type() == QEvent::Paint)
            ++paints;
        // False lets each event go on to its receiver; counting must not change what the app does.
        return false;
    }
};

// The state of one walk, shared by the callbacks that carry it from step to step. The shell is
// only watched, not owned, and reads as null once its window has gone.
struct ShotRun {
    QPointer<QWidget> shell;
    QString folder;
    QStringList steps;
    // Index of the step to run next; runStep moves it on before the step runs, so a failed step is
    // not tried again.
    int next = 0;
    // The walk: each step waits for the app's requests to end instead of a fixed pause, and
    // what a user would take for a failure is traced.
    bool check = false;
    // Names the step in fault and timeout lines; empty until the first step has begun.
    QString lastStep;
    QTimer watch;
    // Each fault joined with the step it was seen after, so the repeating watch traces that pair
    // once.
    QSet<QString> faultsSeen;
};

constexpr int kCheckQuietMs = 400;
constexpr int kCheckStepLimitMs = 20000;

// Declared ahead because runStep and the two waiting functions below call each other.
void runStep(const std::shared_ptr<ShotRun> &run);

// The next step once nothing is under way for a moment (the walk) or after the fixed pause.
void afterSettling(const std::shared_ptr<ShotRun> &run, int pauseMs)
{
    if (!run->check) {
        QTimer::singleShot(pauseMs, run->shell, [run] { runStep(run); });
        return;
    }
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Time of the last poll that saw a request, starting at 0, so even a step without requests
    // waits the full quiet time. If a request was last seen at 1200 ms, the next step runs at the
    // first poll from 1600 ms on. The pause argument plays no part in this mode.
    auto quietSince = std::make_shared<qint64>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [run, clock, quietSince, poll] {
        if (!run->shell)
            return runStep(run);
        const qint64 now = clock->elapsed();
        if (requestsInFlight() > 0)
            *quietSince = now;
        if (now - *quietSince >= kCheckQuietMs)
            return runStep(run);
        // Reached only while requests keep coming. The walk notes the failure and goes on, so one
        // endless request cannot hold up the remaining steps.
        if (now >= kCheckStepLimitMs) {
            appTrace(QStringLiteral("demo check failed: requests still running after %1").arg(run->lastStep));
            return runStep(run);
        }
        QTimer::singleShot(50, run->shell, *poll);
    };
    QTimer::singleShot(50, run->shell, *poll);
}

// "wait:NAME": the next step once that widget shows, or a failure after the limit.
void afterShown(const std::shared_ptr<ShotRun> &run, const QString &name)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [run, clock, name, poll] {
        if (!run->shell)
            return runStep(run);
        // Being visible is not enough: tapNamed refuses a control that is switched off, so a tap
        // right after the wait would fail. The name may also use the '#' and '>' forms.
        if (QWidget *w = visibleNamed(run->shell->window(), name); w && w->isEnabled()) {
            appTrace(QStringLiteral("demo shot step wait:%1 done").arg(name));
            return afterSettling(run, 0);
        }
        if (clock->elapsed() >= kCheckStepLimitMs) {
            appTrace(QStringLiteral("demo shot step wait:%1 failed").arg(name));
            if (run->check)
                appTrace(QStringLiteral("demo check failed: %1 never showed").arg(name));
            // A wait that ran out does not end the walk; the steps that relied on the widget then
            // fail and are traced on their own.
            return runStep(run);
        }
        QTimer::singleShot(50, run->shell, *poll);
    };
    (*poll)();
}

void runStep(const std::shared_ptr<ShotRun> &run)
{
    if (!run->shell) {
        QCoreApplication::quit();
        return;
    }
    if (run->next >= run->steps.size()) {
        run->watch.stop();
        appTrace(QStringLiteral("demo shots done"));
        QCoreApplication::quit();
        return;
    }
    const QString step = run->steps.at(run->next++).trimmed();
    run->lastStep = step;
    // Only the first colon splits, so the argument may contain more of them. "shot:home" gives the
    // kind "shot" and the argument "home"; "back" has no argument.
    const qsizetype colon = step.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? step : step.left(colon);
    const QString arg = colon < 0 ? QString() : step.mid(colon + 1).trimmed();
    if (kind == QLatin1String("wait")) {
        afterShown(run, arg);
        return;
    }
    if (kind == QLatin1String("rest")) {
        // "rest:S": S seconds with nothing done, the walk's own watch stopped too; then what woke
        // the program meanwhile.
        const bool watching = run->watch.isActive();
        // The watch fires ten times a second and would itself show up among the wake-ups being
        // measured.
        run->watch.stop();
        setControlTracesPaused(true);
        auto *counter = new WakeCounter;
        qApp->installEventFilter(counter);
        appTrace(QStringLiteral("demo rest begin, %1").arg(AppLifecycle::instance().state() == AppLifecycle::State::paused ? QStringLiteral("paused") : QStringLiteral("not paused")));
        // The argument is kept between 1 and 600 seconds: "rest" without a number reads as 0 and
        // lasts 1 second, and "rest:2000" lasts 600.
        QTimer::singleShot(std::clamp(arg.toInt(), 1, 600) * 1000, run->shell, [run, counter, watching] {
            // The filter comes off first, so the work of reporting is not counted.
            qApp->removeEventFilter(counter);
            appTrace(QStringLiteral("demo rest end, paints %1").arg(counter->paints));
            QList<std::pair<int, QString>> byCount;
            for (auto it = counter->timers.cbegin(); it != counter->timers.cend(); ++it)
                byCount.append({ it.value(), it.key() });
            // Sorted by falling count, so the busiest receiver is traced first.
            std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
            for (const auto &[count, place] : byCount)
                appTrace(QStringLiteral("demo rest woken %1 times by %2").arg(count).arg(place));
            delete counter;
            setControlTracesPaused(false);
            // Restarted only if it ran before; outside check mode the watch was never started.
            if (watching)
                run->watch.start();
            afterSettling(run, 0);
        });
        return;
    }
    Navigator *nav = navigatorKey();
    // Stays false for an unknown kind, for "open" and "back" without a Navigator and for a shot
    // with a refused name, so all of these are traced as failed.
    bool done = false;
    if (kind == QLatin1String("tab")) {
        if (auto *shell = qobject_cast<MainShell *>(run->shell.data())) {
            shell->state()->selectTab(arg.toInt());
            done = true;
        }
    } else if (kind == QLatin1String("open") && nav) {
        if (QWidget *page = screenNamed(nav, arg)) {
            nav->push(page);
            done = true;
        }
    } else if (kind == QLatin1String("tap")) {
        // The whole window: sheets and tutorials lie over the page stack.
        done = tapNamed(run->shell->window(), arg);
    } else if (kind == QLatin1String("type")) {
        // "type:NAME=text"
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // The first '=' splits name and text, so the text itself may contain more of them. An
        // empty name is refused.
        done = eq > 0 && typeInto(run->shell->window(), arg.left(eq), arg.mid(eq + 1));
    } else if (kind == QLatin1String("mark")) {
        // Does nothing to the app; the step's trace line is its whole effect and marks a point in
        // the trace.
        done = true;
    } else if (kind == QLatin1String("timers")) {
        traceHiddenTimers();
        done = true;
    } else if (kind == QLatin1String("minimize")) {
        run->shell->window()->showMinimized();
        done = true;
    } else if (kind == QLatin1String("restore")) {
        run->shell->window()->showNormal();
        done = true;
    } else if (kind == QLatin1String("back") && nav) {
        done = nav->pop();
    } else if (kind == QLatin1String("shot") && isDemoShotName(arg)) {
        QWidget *window = run->shell->window();
        const QString path = QDir(run->folder).filePath(arg + QStringLiteral(".png"));
        // The whole window is grabbed, including what lies over the pages. An earlier picture of
        // the same name is overwritten.
        done = window->grab().toImage().save(path, "PNG");
    }
    appTrace(QStringLiteral("demo shot step %1 %2").arg(step, done ? QStringLiteral("done") : QStringLiteral("failed")));
    if (!done && run->check)
        appTrace(QStringLiteral("demo check failed: step %1").arg(step));
    // A picture changes nothing on screen, so the next step needs no pause after it; other steps
    // get the full settling time.
    afterSettling(run, kind == QLatin1String("shot") ? 0 : kSettleMs);
}

} // namespace

bool isLocalApiBase(const QString &baseUrl)
{
    const QUrl url(baseUrl);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // No name is looked up: a host that is neither "localhost" nor a literal loopback address
    // gives a null address and is refused, even if it would resolve to this machine.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

bool isDemoShotName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    // The name becomes a file name in the shot folder. With only ASCII letters, digits, '_' and
    // '-', it can hold no slash or dot and so cannot lead out of that folder.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    return true;
}

QStringList demoShotSteps(const QString &role, const QString &override)
{
    // A given list replaces the built-in walk whatever the role is. Steps are split at ';', so
    // typed text cannot contain one; spaces around a step are trimmed later by runStep.
    if (!override.trimmed().isEmpty())
        return override.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Every screen the demo is for, and what a user does there; a walk of these steps must see
    // no error and leave no action unanswered.
    if (role == QLatin1String("teacher")) {
        // The steps refer to object names set in the screens, so renaming a widget there breaks
        // its steps here.
        QString live = QStringLiteral("tap:hubLiveQuizLink;wait:liveCreateButton;shot:teacher_live;tap:liveCreateButton;"
                                      "wait:liveStartButton;shot:teacher_live_lobby;tap:liveStartButton;");
        // Every question of the game as the form offers it: shown, answered by both, its answer shown.
        for (int q = 0; q < 12; ++q)
            live += QStringLiteral("wait:liveRevealButton;%1tap:liveRevealButton;wait:liveNextButton;tap:liveNextButton;")
                        .arg(q == 0 ? QStringLiteral("shot:teacher_live_question;") : QString());
        live += QStringLiteral("wait:livePodium;shot:teacher_live_podium;back;");
        // The shares on tab bars aim at the middle of a segment: 0.25 and 0.75 are the middles of
        // two halves, and 0.375, 0.625 and 0.875 those of the second, third and fourth quarter.
        // The "back" steps have to match the pages opened before them, or the following taps look
        // on the wrong page.
        return (QStringLiteral("shot:teacher_home;open:teacher_hub;wait:hubAnalyticsLink;shot:teacher_hub;"
                               "tap:hubReviewsLink;wait:queueList;shot:teacher_reviews;tap:queueTabs@0.75;shot:teacher_reviews_writing;"
                               "tap:queueScopes@0.75;wait:queueCard;shot:teacher_reviews_courses;tap:queueTabs@0.25;wait:queueCard;back;"
                               "tap:hubAnalyticsLink;shot:teacher_analytics;back;"
                               "tap:hubRoomsLink;shot:teacher_rooms;back;"
                               "tap:hubSuggestLink;shot:teacher_suggestions;back;"
                               "tap:hubMockExamsLink;shot:teacher_mock_exams;back;")
            + live
            + QStringLiteral("tap:hubCoursesLink;wait:courseCard;shot:teacher_courses;"
                             "tap:newCourseButton;wait:courseTitleField;type:courseTitleField=Deutsch B1 Konversation;"
                             "type:courseCapacityField=8;type:coursePriceField=120 EUR;shot:teacher_course_form;tap:createCourseButton;wait:courseCard;"
                             "shot:teacher_course_created;tap:courseCard;wait:courseOverviewTab;shot:teacher_course;"
                             "tap:announcementsHeader;wait:announcementField;type:announcementField=Morgen beginnen wir pünktlich um 18 Uhr.;tap:announcementSend;"
                             "wait:announcement;shot:teacher_announcement;"
                             "tap:courseTabs@0.375;wait:rosterSearch;type:rosterSearch=Lena;wait:resultAdd;shot:teacher_roster_search;"
                             "tap:resultAdd;wait:resultAccepted;shot:teacher_roster;"
                             "tap:courseTabs@0.625;wait:homeworkCard;shot:teacher_homework;tap:openReviewHeader;"
                             "wait:openReviewList;shot:teacher_homework_review;tap:analyticsHeader;wait:analyticsStrip;"
                             "shot:teacher_homework_analytics;tap:editHomework;wait:editTitleField;"
                             "type:editTitleField=Sprich über deine Familie und Freunde;tap:editSave;wait:homeworkTitle;"
                             "shot:teacher_homework_edited;tap:deleteHomework;wait:confirm;tap:confirm;wait:addHomework;"
                             "shot:teacher_homework_deleted;"
                             "tap:courseTabs@0.875;wait:sessionCard;shot:teacher_attendance;tap:deleteSession;wait:confirm;tap:confirm;"
                             "wait:noSessions;shot:teacher_session_deleted;back;back;back"))
            .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    // Any role other than teacher gets this walk. The pieces are joined by the compiler into one
    // string, so each piece but the last must end with ';' or two steps would merge into one.
    static const char *const learner =
        "shot:home;tab:1;shot:play;tab:0;"
        "open:play;wait:playHubPage;shot:play_hub;tap:playFace;wait:categoryWheel;shot:play_found;back;back;"
        "open:play;wait:roomJoinButton;tap:roomJoinButton;wait:categoryWheel;shot:play_room_joined;back;back;"
        "open:board;shot:board;back;"
        "open:duo;shot:duo_tutorial;tap:duoTutClose;shot:duo;tap:duoActiveCard;wait:duoGamePage;shot:duo_game;"
        "tap:duoCell18;wait:duoEndTurn;shot:duo_guessed;tap:duoEndTurn;wait:duoClueField;type:duoClueField=Natur;tap:duoClueSend;wait:duoMoveClue;shot:duo_clue;"
        "wait:duoBoard;back;back;"
        "open:chat;shot:chat;back;"
        "open:duel;wait:matchYesStart;tap:matchYesStart;wait:matchChoices;shot:duel;tap:matchChoices>serverIndex=0;"
        "wait:matchNextQuestion;tap:matchNextQuestion;wait:matchFillField;type:matchFillField=ist;tap:matchSubmit;"
        "wait:matchNextQuestion;tap:matchNextQuestion;wait:matchChoices;tap:matchChoices>serverIndex=0;"
        "wait:matchNextQuestion;tap:matchNextQuestion;wait:resultCard;shot:duel_draw;back;"
        "open:duel_done;wait:matchRematch;shot:duel_result;tap:matchRematch;wait:categoryWheel;shot:duel_wheel;"
        "tap:categoryWheel@0.8;wait:matchRacePlay;tap:matchRacePlay;wait:raceConnectionsGrid;shot:duel_race;back;back;"
        "open:profile;wait:petVisitCard;shot:profile;type:petGuestbookField=Hallo Bolo!;tap:petGuestbookSend;"
        "wait:petGuestbookEntry;shot:profile_guestbook;back;"
        "open:friends;shot:friends;back;"
        "open:pet;shot:pet;back;"
        "open:notifications;shot:notifications;back;"
        "open:my_courses;wait:myCourseRow;shot:my_courses;tap:myCourseRow;wait:homeworkRow;shot:course;"
        "tap:homeworkRow;wait:homeworkStartButton;shot:homework;tap:homeworkStartButton;wait:quizPage;"
        "tap:answerArea>text=muss;wait:feedbackCard;shot:homework_quiz;tap:quizBottomButton;"
        "tap:answerArea>text=kann;wait:feedbackCard;tap:quizBottomButton;wait:quizResultPage;shot:homework_result;"
        "back;back;back;back;"
        "open:flip;wait:wgPlay_daily;shot:flip;tap:header;wait:download_A2;tap:download_A2;wait:remove_A2;"
        "shot:flip_pack;tap:wgPlay_daily;wait:flipBoard;shot:flip_game;back;back;"
        "open:word_search;wait:wgPlay_daily;shot:word_search;tap:wgPlay_daily;wait:wordSearchPage;shot:word_search_game;back;back;"
        "open:connections;wait:wgPlay_daily;shot:connections;tap:wgPlay_daily;wait:connGrid;shot:connections_game;back;back;"
        "open:word_rain;shot:word_rain;back;"
        "open:partners;wait:hubHero;shot:partners;tap:rulesCheck;wait:hubFind;tap:hubFind;"
        "wait:speakingPartnerRoomPage;wait:roomPartner;shot:partner_room;back;back;"
        "open:teachers;wait:teacherCard;shot:teachers;tap:teacherCard;wait:teacherProfileName;shot:teacher_profile;back;back;"
        "open:my_courses;wait:myCourseRow;tap:myCourseRow;wait:announcementCard;shot:course_live_code;back;back;"
        "open:live;wait:liveCodeField;type:liveCodeField=482913;tap:liveJoinButton;wait:liveJoinedWait;shot:live_lobby;"
        "wait:liveOptions;shot:live_question;back;"
        // Last: the game's first-time tutorial stays over the window after its page has gone.
        "open:play;wait:duoCardJoin;tap:duoCardJoin;wait:duoClueField;shot:duo_joined;back;back";
    return QString::fromUtf8(learner).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void startDemoShots(QWidget *shell)
{
    const QString folder = qEnvironmentVariable("QV_DEMO_SHOTS");
    // Without the folder variable, or with a server that is not on this machine, nothing starts
    // and nothing is traced. The walk sends messages, creates courses and deletes homework, so it
    // must not run against a server with real users.
    if (folder.isEmpty() || !shell || !isLocalApiBase(ApiClient::instance().baseUrl()))
        return;
    // The user's role selects the walk, so the start needs someone signed in.
    const std::optional<UserProfile> user = readAppState().user();
    if (!user || !QDir().mkpath(folder))
        return;
    auto run = std::make_shared<ShotRun>();
    run->shell = shell;
    run->folder = folder;
    run->check = qEnvironmentVariable("QV_DEMO_CHECK") == QLatin1String("1");
    run->steps = demoShotSteps(user->role(), qEnvironmentVariable("QV_DEMO_SHOT_STEPS"));
    if (run->check) {
        // Looked for all along: a toast is gone again a few seconds after it showed.
        run->watch.setInterval(100);
        // The raw pointer is deliberate: the run owns the timer and the timer's connection holds
        // this callback, so a shared pointer here would keep the run alive for good. The timer
        // goes with the run, so the callback cannot outlast it.
        QObject::connect(&run->watch, &QTimer::timeout, shell, [raw = run.get()] {
            if (!raw->shell)
                return;
            const QString fault = visibleFault(raw->shell->window());
            // A toast that stays for several ticks after one step is traced once. If it is still
            // there when the next step begins, it is traced again under that step.
            if (!fault.isEmpty() && !raw->faultsSeen.contains(fault + raw->lastStep)) {
                raw->faultsSeen.insert(fault + raw->lastStep);
                appTrace(QStringLiteral("demo check failed: %1 after %2").arg(fault, raw->lastStep));
            }
        });
        run->watch.start();
    }
    // The first step comes after 5 seconds, twice the usual pause, to let the first screen load.
    // In check mode the wait for quiet requests follows on top of that.
    QTimer::singleShot(kSettleMs * 2, shell, [run] { run->check ? afterSettling(run, 0) : runStep(run); });
}
