/*
 * Draws small widgets for chat, word and course screens, some composed from kit parts in a layout
 * and some painted by hand. The two moving ones tie their timer or animation to the show and hide
 * events, and each step only refreshes a text or stores a loop value that the next paint reads.
 * The painted ones repeat sizes and fonts between constructor, sizeHint and paintEvent, so these
 * must change together.
 */
#include "ui/kit/feature_views.h"

#include "core/clock.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/round_icon_button.h"
#include "ui/kit/voice_note_player.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
class Dot : public QWidget {
public:
    Dot(QColor c, QWidget *parent) : QWidget(parent), m_c(c) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_c);
        p.drawEllipse(rect());
    }

private:
    QColor m_c;
};

} // namespace

// ---------------------------------------------------------------- VoiceRecordingBar

VoiceRecordingBar::VoiceRecordingBar(QDateTime startedAt, std::function<void()> onCancel, std::function<void()> onSend,
                                     QWidget *parent)
    : QWidget(parent), m_startedAt(std::move(startedAt))
{
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    auto *cancel = new RoundIconButton(QStringLiteral("delete"), pal.wrong, false,
                                       chatText(QStringLiteral("chat_rec_cancel")), std::move(onCancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    row->addWidget(cancel);
    row->addSpacing(4);
    row->addWidget(new Dot(pal.wrong, this));
    row->addSpacing(8);
    m_status = kit::label(QString(), 14, 700, pal.textSecondary, this);
    row->addWidget(m_status, 1);
    auto *send = new RoundIconButton(QStringLiteral("send"), pal.onAccent, true,
                                     chatText(QStringLiteral("chat_rec_send")), std::move(onSend), this);
    send->setObjectName(QStringLiteral("send"));
    row->addWidget(send);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &VoiceRecordingBar::tick);
    // Gives the label its text before the bar is first shown; m_status must exist by now.
    tick();
}

QString VoiceRecordingBar::elapsedText(const QDateTime &startedAt, const QDateTime &now)
{
    // A start later than now, as after a clock change, gives a negative span, which is counted as
    // zero: -2000 ms becomes 0.
    return localizeDigits(VoiceNotePlayerState::clockText(qMax<qint64>(0, startedAt.msecsTo(now))));
}

QString VoiceRecordingBar::statusText() const { return m_status->text(); }
bool VoiceRecordingBar::isTicking() const { return m_timer->isActive(); }

// The time is worked out afresh from m_startedAt on each call rather than counted up, so a late
// tick or a spell of being hidden adds no error.
void VoiceRecordingBar::tick()
{
    m_status->setText(chatText(QStringLiteral("chat_rec_recording")) + QStringLiteral("  ")
                      + elapsedText(m_startedAt, Clock::now()));
}

void VoiceRecordingBar::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The timer first fires a second after its start, so without this call a bar shown again would
    // keep its old time until then.
    tick();
    m_timer->start();
}

void VoiceRecordingBar::hideEvent(QHideEvent *e)
{
    m_timer->stop();
    QWidget::hideEvent(e);
}

// ---------------------------------------------------------------- WordRainPreview

WordRainPreview::WordRainPreview(QWidget *parent) : QWidget(parent)
{
    setFixedSize(100, 112);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(4000);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setValue(v.toReal()); });
}

// Each chip runs the same fall, 0.3 of a loop ahead of the one before. At t = 0 the phases are 0,
// 0.3 and 0.6, so the tops are -26, 1 and 28; at t = 1 fmod brings back the same phases, so the
// loop restarts without a jump.
QList<WordRainPreview::Chip> WordRainPreview::chipsAt(qreal t)
{
    static const char *words[] = {"Haus", "Wasser", "Baum"};
    QList<Chip> out;
    for (int j = 0; j < 3; ++j) {
        const qreal p = std::fmod(t + 0.3 * j, 1.0);
        // f is how far p is into the last fifth of the fall, where a chip fades out: p = 0.7 gives
        // f = 0 and opacity 1, p = 0.9 gives f = 0.1 and opacity 0.5.
        const qreal f = qBound(0.0, p - 0.8, 0.2);
        out << Chip{QString::fromLatin1(words[j]), QPointF(8 + 26 * j, 90 * p - 26), qBound(0.0, 1 - 5 * f, 1.0)};
    }
    return out;
}

void WordRainPreview::setValue(qreal t)
{
    m_t = t;
    update();
}

void WordRainPreview::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // With animations off the preview stands still at m_t, which is 0 unless setValue was called.
    if (!kit::animationsOff())
        m_anim->start();
}

void WordRainPreview::hideEvent(QHideEvent *e)
{
    m_anim->stop();
    QWidget::hideEvent(e);
}

void WordRainPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    // The clip hides the parts of chips that are still above the top edge and rounds the corners
    // of all that follows, the ground strip included.
    p.setClipPath(clip);
    p.fillPath(clip, QColor(0, 0, 0, 51));
    const QFont f = kit::font(11, 900);
    const QFontMetricsF fm(f);
    p.setFont(f);
    for (const Chip &c : chipsAt(m_t)) {
        QRectF r(c.topLeft, QSizeF(fm.horizontalAdvance(c.word) + 12, fm.height() + 8));
        // The last word's chip stays inside a narrow preview.
        if (r.right() > width() - 6)
            r.moveRight(width() - 6);
        p.setOpacity(c.opacity);
        QPainterPath chip;
        chip.addRoundedRect(r, 8, 8);
        p.fillPath(chip.translated(0, 2), QColor(0x2563EB));
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xBFDBFE));
        p.fillPath(chip, g);
        p.setPen(QColor(0x111936));
        p.drawText(r, Qt::AlignCenter, c.word);
    }
    // The painter keeps the last chip's opacity, which would otherwise fade the ground strip in
    // step with it.
    p.setOpacity(1);
    const QRectF ground(0, height() - 8, width(), 8);
    QLinearGradient g(ground.topLeft(), ground.bottomLeft());
    g.setColorAt(0, kit::alpha(QColor(0x3B82F6), 1.0 / 3));
    g.setColorAt(1, kit::alpha(QColor(0x1D4ED8), 2.0 / 3));
    p.fillRect(ground, g);
}

// ---------------------------------------------------------------- WordsHubTile

WordsHubTile::WordsHubTile(QString icon, QColor color, QString title, QString subtitle, std::function<void()> onTap,
                           QWidget *parent)
    : QWidget(parent)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new IconBadge(icon, color, 52), 0, Qt::AlignLeading);
    col->addSpacing(12);
    auto *t = new ClampedText(title, kit::font(15, 900), pal.text, 2);
    t->setObjectName(QStringLiteral("title"));
    col->addWidget(t);
    col->addSpacing(3);
    auto *s = new ClampedText(subtitle, kit::font(12), pal.textMuted, 3, 1.35);
    s->setObjectName(QStringLiteral("subtitle"));
    col->addWidget(s);
    col->addStretch();
    auto *card = new AppCard(content, QMargins(14, 14, 14, 14), 22);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tappableCard(card, std::move(onTap)));
}

// ---------------------------------------------------------------- ConnectionsEmblem

ConnectionsEmblem::ConnectionsEmblem(QWidget *parent) : QWidget(parent) { setFixedSize(112, 4 * 24); }

void ConnectionsEmblem::paintEvent(QPaintEvent *)
{
    // Each row holds the top and bottom colours of a bar's gradient, then the colour of the edge
    // below it.
    static const QRgb tones[4][3] = {{0xFDE047, 0xF59E0B, 0x92400E},
                                     {0x86EFAC, 0x22C55E, 0x14532D},
                                     {0x93C5FD, 0x3B82F6, 0x1E3A8A},
                                     {0xD8B4FE, 0xA855F7, 0x581C87}};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        // Bars repeat every 24 px: 20 for the bar, 2 for the edge and 2 free. The last one covers
        // 72 to 92 with its edge down to 94, inside the fixed height of 96.
        const QRectF bar(0, i * 24, 112, 20);
        QPainterPath path;
        path.addRoundedRect(bar, 7, 7);
        p.fillPath(path.translated(0, 2), QColor(tones[i][2]));
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, QColor(tones[i][0]));
        g.setColorAt(1, QColor(tones[i][1]));
        p.fillPath(path, g);
    }
}

// ---------------------------------------------------------------- ConnectionsFlashPill

ConnectionsFlashPill::ConnectionsFlashPill(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text))
{
    // The pill lies over other widgets, so clicks pass through to what is under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ConnectionsFlashPill::sizeHint() const
{
    const QFontMetrics fm(kit::font(20, 900));
    // Room for 24 px beside the text on each side plus 2 spare, 12 above and below, and 3 for the
    // lower edge that paintEvent keeps free under the pill.
    return QSize(fm.horizontalAdvance(m_text) + 48 + 2, fm.height() + 24 + 3);
}

void ConnectionsFlashPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(0, 0, width(), height() - 3);
    // Half the height gives round ends: a pill 40 high gets radius 20. The limit of 99 matters
    // only above a height of 198.
    const qreal r = qMin<qreal>(99, pill.height() / 2);
    QPainterPath path;
    path.addRoundedRect(pill, r, r);
    p.fillPath(path.translated(0, 3), QColor(0xA16207));
    p.fillPath(path, QColor(0xFBBF24));
    p.setFont(kit::font(20, 900));
    p.setPen(QColor(0x713F12));
    p.drawText(pill, Qt::AlignCenter, m_text);
}

// ---------------------------------------------------------------- CourseInfoTile

CourseInfoTile::CourseInfoTile(QString icon, QString label, QString value, std::optional<QColor> color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // m_color is set in the initializer list, before iconColor and valueColor are asked here.
    row->addWidget(new IconView(icon, iconColor(), 18, false, content), 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *l = kit::label(label, 11, 400, pal.textMuted);
    l->setObjectName(QStringLiteral("label"));
    col->addWidget(l);
    auto *v = kit::label(value, 13.5, 800, valueColor());
    v->setObjectName(QStringLiteral("value"));
    v->setWordWrap(true);
    col->addWidget(v);
    row->addLayout(col, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(content, QMargins(12, 12, 12, 12), 18));
}

// A given colour tints both icon and value; without one the icon takes the accent and the value
// the plain text colour.
QColor CourseInfoTile::iconColor() const { return m_color.value_or(appPalette().accent); }
QColor CourseInfoTile::valueColor() const { return m_color.value_or(appPalette().text); }
