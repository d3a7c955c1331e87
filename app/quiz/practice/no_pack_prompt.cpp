/*
 * Fills the place of a practice screen with one message panel and swaps that panel when its
 * situation changes. The first show queues autoDownload, which sets m_preparing, rebuilds on
 * progress reports and calls m_onDone on success; openPacks and signIn are the button routes to
 * the same callback. rebuild draws whatever view() returns, so m_preparing and m_progress have to
 * be set before it is called. The coroutines hold a QPointer to the prompt, because it can be
 * deleted while they wait.
 */
#include "quiz/practice/no_pack_prompt.h"

#include "offline/offline_pages.h"
#include "state/app_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Still part of the screens: the page holding the prompt is still on its stack (a page that was
// closed stays alive until its deletion runs). Without a stack, whether it is on screen.
bool noPackPromptMounted(const QWidget *prompt)
{
    // The nearest ancestor that sits directly in a PageStack decides; stacks further out are not
    // asked.
    for (const QWidget *w = prompt; w; w = w->parentWidget()) {
        if (const auto *stack = qobject_cast<const PageStack *>(w->parentWidget()))
            return stack->indexOf(const_cast<QWidget *>(w)) >= 0;
    }
    return prompt->isVisible();
}

} // namespace

NoPackPrompt::NoPackPrompt(std::function<void()> onDone, QWidget *parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("noPackPrompt"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(16, 24, 16, 24);
    rebuild();
}

NoPackPrompt::View NoPackPrompt::view() const
{
    if (m_preparing)
        return View::preparing;
    return kit::isSignedIn() ? View::signedIn : View::guest;
}

std::optional<int> NoPackPrompt::percentOf(const std::optional<PackProgress> &progress)
{
    if (!progress || progress->total <= 0)
        return std::nullopt;
    // Integer division cuts the fraction off: 199 of 200 gives 99, so 100 appears only once done
    // reaches total. A done above total is clamped to 100.
    return int(std::clamp<qint64>(progress->done * 100 / progress->total, 0, 100));
}

void NoPackPrompt::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A widget is shown again when its page returns to the front; m_started limits the automatic
    // attempt to the first show.
    if (m_started)
        return;
    m_started = true;
    // After the first frame: the prompt is on screen before any work starts.
    QPointer<NoPackPrompt> self(this);
    // The task object is dropped at the end of the lambda; a QCoro coroutine starts at once and
    // keeps running without it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto run = self->autoDownload();
    });
}

QCoro::Task<void> NoPackPrompt::autoDownload()
{
    if (!isVisible() || m_preparing)
        co_return;
    if (!kit::isOnline() || !kit::isSignedIn())
        co_return;
    const QString level = readAppState().currentLevel();
    // Set before the first co_await: a second call then returns at the check above, and the
    // rebuild already picks the preparing view.
    m_preparing = true;
    rebuild();
    QPointer<NoPackPrompt> self(this);
    bool done = false;
    const PackProgressFn onProgress = [self](const PackProgress &p) {
        if (!self || !noPackPromptMounted(self))
            return;
        self->m_progress = p;
        self->rebuild();
    };
    try {
        co_await PackManager::instance().downloadLevel(level, onProgress);
        done = true;
    } catch (...) {
        // A failed download leaves the view with the button to the offline packs screen.
    }
    // The prompt may be gone after the wait, so self is tested before any member is used again.
    if (!self)
        co_return;
    // A prompt whose page was closed meanwhile (its deletion may still be pending) calls nobody back.
    if (!noPackPromptMounted(this))
        co_return;
    if (done && m_onDone)
        m_onDone();
    // m_onDone may replace the screen and with it the prompt, so self is tested once more before
    // the members are written.
    if (!self)
        co_return;
    m_preparing = false;
    rebuild();
}

QCoro::Task<void> NoPackPrompt::openPacks()
{
    QPointer<NoPackPrompt> self(this);
    co_await pushPage(this, new OfflinePacksPage());
    if (self && m_onDone)
        m_onDone();
}

QCoro::Task<void> NoPackPrompt::signIn()
{
    QPointer<NoPackPrompt> self(this);
    co_await ensureSignedIn(this);
    // Nothing here checks how the sign-in ended: the callback alone is no proof that somebody is
    // signed in.
    if (self && m_onDone)
        m_onDone();
}

void NoPackPrompt::rebuild()
{
    // deleteLater keeps the old panel alive until control is back in the event loop, so an event
    // still being handled in it stays valid. Hiding it takes it off the screen until then.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    QPointer<NoPackPrompt> self(this);
    switch (view()) {
    case View::preparing: {
        QString body = textFor(QStringLiteral("nopack_preparing_body"));
        if (const auto percent = percentOf(m_progress))
            body += QLatin1Char(' ') + percentText(*percent);
        m_panel = new MessagePanel(QStringLiteral("downloading"), textFor(QStringLiteral("nopack_preparing")), body);
        break;
    }
    case View::signedIn: {
        auto *button = new AppButton(textFor(QStringLiteral("nopack_action")), [self] {
            if (self)
                auto run = self->openPacks();
        });
        button->setIconName(QStringLiteral("download"));
        button->setObjectName(QStringLiteral("noPackAction"));
        m_panel = new MessagePanel(QStringLiteral("download_for_offline"), textFor(QStringLiteral("nopack_title")),
            textFor(QStringLiteral("nopack_body")), button);
        break;
    }
    case View::guest: {
        auto *button
            = new AppButton(uiText("ورود / ثبت\u200cنام", "Log in / Sign up", "Anmelden / Registrieren"), [self] {
                  if (self)
                      auto run = self->signIn();
              });
        button->setIconName(QStringLiteral("login"));
        button->setObjectName(QStringLiteral("noPackSignIn"));
        m_panel = new MessagePanel(QStringLiteral("lock"),
            uiText("این بخش برای کاربران ثبت\u200cنام\u200cشده است", "This part is for members",
                "Dieser Bereich ist für Mitglieder"),
            uiText("با یک حساب رایگان، پیشرفتت ذخیره می\u200cشود و می\u200cتوانی محتوا را برای آفلاین دانلود کنی.",
                "With a free account your progress is saved and you can download the content for offline use.",
                "Mit einem kostenlosen Konto wird dein Fortschritt gespeichert und du kannst Inhalte offline laden."),
            button);
        break;
    }
    }
    m_panel->setObjectName(QStringLiteral("noPackPanel"));
    m_box->addWidget(m_panel, 0, Qt::AlignCenter);
}
