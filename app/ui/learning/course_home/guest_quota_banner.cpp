/*
 * Shows a signed-out user how much of the daily practice allowance is left, and hides itself when
 * there is no count to show. Every refresh goes through rebuild, which runs at construction and
 * again when the use count, the app state or the language changes. It leaves the count in m_left
 * for the tap handler and the colour in m_colour for paintEvent.
 */
#include "ui/learning/course_home/guest_quota_banner.h"

#include "db/content_repository.h"
#include "state/app_state.h"
#include "ui/app_state_scope.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

// 0 or less gives the theme's wrong colour, 1 to 5 a fixed orange, and 6 or more the accent.
QColor guestQuotaColour(int left)
{
    const Palette &pal = appPalette();
    if (left <= 0)
        return pal.wrong;
    if (left <= 5)
        return QColor(0xD97706);
    return pal.accent;
}

GuestQuotaBanner::GuestQuotaBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guestQuotaBanner"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 7, 14, 7);
    row->setSpacing(8);
    m_icon = new IconView(QStringLiteral("bolt"), appPalette().accent, 16);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_note = new ClampedText(QString(), kit::font(12.5, 700), appPalette().accent, 1);
    m_note->setObjectName(QStringLiteral("guestQuotaNote"));
    row->addWidget(m_note, 1, Qt::AlignVCenter);
    m_link = kit::label(QString(), 12.5, 800, appPalette().accent);
    m_link->setObjectName(QStringLiteral("guestQuotaSignup"));
    QFont f = m_link->font();
    f.setUnderline(true);
    m_link->setFont(f);
    row->addWidget(m_link, 0, Qt::AlignVCenter);

    connect(&ContentRepository::instance(), &ContentRepository::localUseCountChanged, this, &GuestQuotaBanner::rebuild);
    appStateOf(this, [this] { rebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &GuestQuotaBanner::rebuild);
    // The labels were created empty, so this first call fills them or hides the banner.
    rebuild();
}

QString GuestQuotaBanner::noteText() const
{
    // isHidden tells whether the banner itself was hidden, so the text is still reported while its
    // page is not yet on screen.
    return isHidden() ? QString() : m_note->text();
}

// Limits only the preferred width: 700 becomes 520, but a layout may still stretch the banner
// further.
QSize GuestQuotaBanner::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    return QSize(qMin(base.width(), 520), base.height());
}

void GuestQuotaBanner::rebuild()
{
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
    // Reached when signed in, after a failed read, or when either number is absent. The -1 also
    // makes mouseReleaseEvent ignore taps.
    if (!cap || !left) {
        m_left = -1;
        m_note->setText(QString());
        hide();
        return;
    }
    m_left = *left;
    m_colour = guestQuotaColour(*left);
    m_note->setColor(m_colour);
    m_note->setText(textFor(
        QStringLiteral("guest_quota_left"), { { QStringLiteral("n"), *left }, { QStringLiteral("cap"), *cap } }));
    m_link->setText(textFor(QStringLiteral("guest_quota_signup")));
    QPalette pal = m_link->palette();
    pal.setColor(QPalette::WindowText, m_colour);
    m_link->setPalette(pal);
    // The icon takes its colour at construction, so a new one replaces it. Deleting the old one
    // also takes it out of the layout, and index 0 puts the new one back before the note.
    delete m_icon;
    m_icon = new IconView(QStringLiteral("bolt"), m_colour, 16);
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_icon, 0, Qt::AlignVCenter);
    show();
    update();
}

void GuestQuotaBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || m_left < 0)
        return;
    // The second argument is true once the allowance is used up and false while some is left.
    auto prompting = showLoginPrompt(this, m_left == 0);
}

void GuestQuotaBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes fully round ends: a banner 30 high has a box of 29 and a
    // radius of 14.5.
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(path, kit::alpha(m_colour, 0.1));
    p.strokePath(path, QPen(kit::alpha(m_colour, 0.45), 1));
}
