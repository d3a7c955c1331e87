/*
 * Tells a guest how many practice questions remain today, and hides for signed-in users or when no
 * count can be read. All the work is in rebuild(), which the constructor hooks to the local-use
 * counter, the app state and the interface language, then runs once for the first display.
 */
#include "home/guest_quota_banner.h"

#include "core/app_state.h"
#include "db/content_repository.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

GuestQuotaBanner::GuestQuotaBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guestQuotaBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    m_note = new ClampedText(QString(), kit::font(12.5, 600), appPalette().textSecondary, 2, 1.2);
    m_note->setObjectName(QStringLiteral("guestQuotaNote"));
    row->addWidget(m_note, 1, Qt::AlignVCenter);

    connect(&ContentRepository::instance(), &ContentRepository::localUseCountChanged, this, &GuestQuotaBanner::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &GuestQuotaBanner::rebuild);
    // m_note has to exist by now, because rebuild() writes to it whether the banner ends up shown
    // or hidden.
    rebuild();
}

QString GuestQuotaBanner::noteText() const
{
    return isHidden() ? QString() : m_note->text();
}

void GuestQuotaBanner::rebuild()
{
    // Both stay empty for a signed-in user, so that case ends in the same hiding branch as a
    // missing cap.
    std::optional<int> cap, left;
    if (!readAppState().isSignedIn()) {
        try {
            ContentRepository &repo = ContentRepository::instance();
            cap = repo.practiceDailyCap();
            left = repo.practiceLeftToday();
        } catch (...) {
            // Without a readable database there is no count to show.
            cap.reset();
        }
    }
    if (!cap || !left) {
        m_note->setText(QString());
        hide();
        return;
    }
    m_note->setColor(appPalette().textSecondary);
    m_note->setText(textFor(
        QStringLiteral("guest_quota_left"), { { QStringLiteral("n"), *left }, { QStringLiteral("cap"), *cap } }));
    // The link is made again so its label follows the UI language.
    if (m_link) {
        // Deletion waits for the event loop, so the old link is hidden first; otherwise two links
        // could show side by side for a moment.
        m_link->hide();
        m_link->deleteLater();
    }
    m_link = new AppButton(textFor(QStringLiteral("guest_quota_signup")), {}, BtnKind::ghost, this);
    m_link->setObjectName(QStringLiteral("guestQuotaSignup"));
    m_link->setSmall(true);
    m_link->setOnPressed([this] {
        // The enclosing page stack is used when it is a Navigator, else the one navigatorKey()
        // gives; with neither, the press does nothing.
        auto *nav = qobject_cast<Navigator *>(PageStack::of(this));
        if (!nav)
            nav = navigatorKey();
        if (nav)
            nav->pushNamed(QStringLiteral("/login"));
    });
    static_cast<QHBoxLayout *>(layout())->addWidget(m_link, 0, Qt::AlignVCenter);
    show();
    update();
}

void GuestQuotaBanner::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1 px outline wholly inside the widget and on pixel centres.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, kit::alpha(pal.accent, 0.08));
    p.strokePath(path, QPen(kit::alpha(pal.accent, 0.25), 1));
}
