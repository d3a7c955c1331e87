#include "shell/demo_shots.h"

#include "account/account_pages.h"
#include "api/api_client.h"
#include "core/app_state.h"
#include "core/app_trace.h"
#include "courses/courses_pages.h"
#include "duels/duels_pages.h"
#include "shell/deep_links.h"
#include "shell/main_shell.h"
#include "teacher/teacher_pages.h"
#include "ui/kit/navigator.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {

// Long enough for the demo server's answers and the screens' first animations.
constexpr int kSettleMs = 2500;

QWidget *screenNamed(QWidget *context, const QString &name)
{
    if (name == QLatin1String("chat"))
        return pageForNotification(context, QStringLiteral("chat_message"), 9);
    if (name == QLatin1String("duel"))
        return pageForNotification(context, QStringLiteral("your_turn"), 7);
    if (name == QLatin1String("pet"))
        return pageForNotification(context, QStringLiteral("pet"), 0);
    if (name == QLatin1String("courses"))
        return pageForNotification(context, QStringLiteral("homework"), 0);
    if (name == QLatin1String("duo"))
        return new DuoLobbyPage;
    if (name == QLatin1String("board"))
        return new ActiveMatchesPage;
    if (name == QLatin1String("notifications"))
        return new NotificationsPage;
    if (name == QLatin1String("teacher_hub"))
        return new TeacherHubPage;
    return nullptr;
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
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (!w->isVisible())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && atSign < 0) {
            button->click();
            return true;
        }
        const double along = std::clamp(atSign < 0 || !shareOk ? 0.5 : share, 0.0, 1.0);
        const double x = w->layoutDirection() == Qt::RightToLeft ? 1.0 - along : along;
        const QPoint at(int(w->width() * x), w->height() / 2);
        QWidget *under = w->childAt(at);
        QWidget *receiver = under ? under : w;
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

struct ShotRun {
    QPointer<QWidget> shell;
    QString folder;
    QStringList steps;
    int next = 0;
};

void runStep(const std::shared_ptr<ShotRun> &run)
{
    if (!run->shell) {
        QCoreApplication::quit();
        return;
    }
    if (run->next >= run->steps.size()) {
        appTrace(QStringLiteral("demo shots done"));
        QCoreApplication::quit();
        return;
    }
    const QString step = run->steps.at(run->next++).trimmed();
    const qsizetype colon = step.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? step : step.left(colon);
    const QString arg = colon < 0 ? QString() : step.mid(colon + 1).trimmed();
    Navigator *nav = navigatorKey();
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
    } else if (kind == QLatin1String("back") && nav) {
        done = nav->pop();
    } else if (kind == QLatin1String("shot") && isDemoShotName(arg)) {
        QWidget *window = run->shell->window();
        const QString path = QDir(run->folder).filePath(arg + QStringLiteral(".png"));
        done = window->grab().toImage().save(path, "PNG");
    }
    appTrace(QStringLiteral("demo shot step %1 %2").arg(step, done ? QStringLiteral("done") : QStringLiteral("failed")));
    QTimer::singleShot(kind == QLatin1String("shot") ? 0 : kSettleMs, run->shell, [run] { runStep(run); });
}

} // namespace

bool isLocalApiBase(const QString &baseUrl)
{
    const QUrl url(baseUrl);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

bool isDemoShotName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    return true;
}

QStringList demoShotSteps(const QString &role, const QString &override)
{
    if (!override.trimmed().isEmpty())
        return override.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (role == QLatin1String("teacher"))
        return { QStringLiteral("shot:teacher_home"), QStringLiteral("open:teacher_hub"), QStringLiteral("shot:teacher_hub"),
            QStringLiteral("tap:hubAnalyticsLink"), QStringLiteral("shot:teacher_analytics"), QStringLiteral("back"),
            QStringLiteral("tap:hubRoomsLink"), QStringLiteral("shot:teacher_rooms"), QStringLiteral("back"),
            QStringLiteral("tap:hubSuggestLink"), QStringLiteral("shot:teacher_suggestions"), QStringLiteral("back"),
            QStringLiteral("tap:hubMockExamsLink"), QStringLiteral("shot:teacher_mock_exams"), QStringLiteral("back"),
            QStringLiteral("tap:hubCoursesLink"), QStringLiteral("tap:courseCard"), QStringLiteral("shot:teacher_course"),
            QStringLiteral("tap:courseTabs@0.62"), QStringLiteral("shot:teacher_homework") };
    return { QStringLiteral("shot:home"), QStringLiteral("tab:1"), QStringLiteral("shot:play"), QStringLiteral("tab:0"),
        QStringLiteral("open:board"), QStringLiteral("shot:board"), QStringLiteral("back"), QStringLiteral("open:duo"),
        QStringLiteral("shot:duo_tutorial"), QStringLiteral("tap:duoTutClose"), QStringLiteral("shot:duo"),
        QStringLiteral("tap:duoActiveCard"), QStringLiteral("shot:duo_game"), QStringLiteral("back"),
        QStringLiteral("back"), QStringLiteral("open:chat"), QStringLiteral("shot:chat"), QStringLiteral("back"),
        QStringLiteral("open:duel"), QStringLiteral("shot:duel"), QStringLiteral("back"), QStringLiteral("open:pet"),
        QStringLiteral("shot:pet"), QStringLiteral("back"), QStringLiteral("open:notifications"),
        QStringLiteral("shot:notifications"), QStringLiteral("back"), QStringLiteral("open:courses"),
        QStringLiteral("shot:courses") };
}

void startDemoShots(QWidget *shell)
{
    const QString folder = qEnvironmentVariable("QV_DEMO_SHOTS");
    if (folder.isEmpty() || !shell || !isLocalApiBase(ApiClient::instance().baseUrl()))
        return;
    const std::optional<UserProfile> user = readAppState().user();
    if (!user || !QDir().mkpath(folder))
        return;
    auto run = std::make_shared<ShotRun>();
    run->shell = shell;
    run->folder = folder;
    run->steps = demoShotSteps(user->role(), qEnvironmentVariable("QV_DEMO_SHOT_STEPS"));
    QTimer::singleShot(kSettleMs * 2, shell, [run] { runStep(run); });
}
