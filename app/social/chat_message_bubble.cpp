/*
 * Shows one chat message as a bubble on its sender's side, holding either a voice player or the
 * text, with a small line below for the time or sending state. The constructor picks the content
 * from the message's JSON once, then calls setScreenWidth, which limits the card's width and can
 * be called again when the screen changes. Presses on the card reach the bubble through an event
 * filter, which runs a hold timer and ends in longPress. A pending message drops its long-press
 * handler, so neither a hold nor a context menu does anything on it. The avatar and the date pill
 * are separate helpers that share no state with the bubble.
 */
#include "social/chat_message_bubble.h"

#include "social/chat_labels.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/paragraph_text.h"
#include "ui/kit/voice_note_player.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"
#include "ui/values/text_direction_of.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keeps a missing or null field apart from one that has a value: only the first two give none, and
// an empty string still goes through asText.
std::optional<QString> textOrNone(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return asText(v);
}

// The bubble's shape: 18 round, the lower corner on the sender's side 5.
class BubbleCard : public QWidget {
public:
    BubbleCard(bool mine, QWidget *parent) : QWidget(parent), m_mine(mine) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
        // widget, where it would otherwise be cut off at the edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal big = 18, small = 5;
        // Left and right are physical here, since painter coordinates are not mirrored for
        // right-to-left. An own message gets bl = 18 and br = 5, matching its place on the right.
        const qreal bl = m_mine ? big : small, br = m_mine ? small : big;
        QPainterPath path;
        path.moveTo(r.left() + big, r.top());
        path.lineTo(r.right() - big, r.top());
        // The outline runs clockwise from the top edge. Angles count anticlockwise from three
        // o'clock, so start 90 with sweep -90 goes from the top of the corner circle to its right
        // side; each arc must start where the line before it ends.
        path.arcTo(QRectF(r.right() - 2 * big, r.top(), 2 * big, 2 * big), 90, -90);
        path.lineTo(r.right(), r.bottom() - br);
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
        path.lineTo(r.left() + bl, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
        path.lineTo(r.left(), r.top() + big);
        path.arcTo(QRectF(r.left(), r.top(), 2 * big, 2 * big), 180, -90);
        path.closeSubpath();
        if (m_mine) {
            p.fillPath(path, kit::alpha(pal.accent, pal.isDark ? 0.14 : 0.16));
            p.strokePath(path, QPen(kit::alpha(pal.accent, 0.35), 1));
        } else {
            p.fillPath(path, pal.surface);
            p.strokePath(path, QPen(pal.border, 1));
        }
    }

private:
    bool m_mine;
};

} // namespace

// ---------------------------------------------------------------- InitialAvatar

InitialAvatar::InitialAvatar(QString name, std::optional<QString> photoUrl, int size, std::optional<QString> avatar,
                             std::optional<QString> frame, std::optional<qint64> userId, QWidget *parent)
    : UserAvatar(std::move(name), std::move(photoUrl), size, std::nullopt, std::move(avatar), std::move(frame), userId,
                 parent)
{
    setObjectName(QStringLiteral("initialAvatar"));
}

// The display name comes from the caller and is not read from the user object. Absent photo,
// avatar or frame fields are passed on as none.
InitialAvatar *InitialAvatar::forUser(const QJsonObject &user, const QString &name, int size, QWidget *parent)
{
    return new InitialAvatar(name, textOrNone(user.value(QLatin1String("photo_thumb_url"))), size,
                             textOrNone(user.value(QLatin1String("avatar"))),
                             textOrNone(user.value(QLatin1String("frame"))), userIdOf(user), parent);
}

// ---------------------------------------------------------------- ChatMessageBubble

int ChatMessageBubble::maxBubbleWidth(int screenWidth) { return qBound(180, int(screenWidth * 0.78), 480); }

// Joins the parts that apply, so an edited message shows its time, the dot and the edited text.
// With no pending flag, no readable time and no edit the result is empty, and the constructor then
// hides the label.
QString ChatMessageBubble::metaText(const QJsonObject &message)
{
    QStringList parts;
    // A pending message shows the sending text instead of a time, even if it carries created_at.
    if (message.value(QLatin1String("_pending")).toBool()) {
        parts << chatText(QStringLiteral("chat_sending"));
    } else if (const auto t = parseServerTimeLocal(message.value(QLatin1String("created_at")))) {
        parts << localizeDigits(twoDigits(t->time().hour()) + QLatin1Char(':') + twoDigits(t->time().minute()));
    }
    const QJsonValue edited = message.value(QLatin1String("edited_at"));
    if (!edited.isUndefined() && !edited.isNull())
        parts << chatText(QStringLiteral("chat_edited"));
    return parts.join(QStringLiteral(" · "));
}

// The initialisers read m_message and m_pending rather than the moved-from parameter, so the class
// must declare m_message, m_pending and m_onLongPress in that order.
ChatMessageBubble::ChatMessageBubble(QJsonObject message, bool mine, std::function<void()> onLongPress,
                                     int screenWidth, QWidget *parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_mine(mine)
    , m_pending(m_message.value(QLatin1String("_pending")).toBool())
    , m_onLongPress(m_pending ? std::function<void()>() : std::move(onLongPress))
{
    setObjectName(QStringLiteral("chatBubble"));
    const Palette &pal = appPalette();
    // Read before the bubble is forced left-to-right, then set on the card again, because child
    // widgets would otherwise inherit the forced direction.
    const Qt::LayoutDirection uiDirection = QGuiApplication::layoutDirection();
    // Own messages right, the other user's left: physical sides, not the reading direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    m_card = new BubbleCard(mine, this);
    m_card->setObjectName(QStringLiteral("bubbleCard"));
    m_card->setLayoutDirection(uiDirection);
    // Maximum lets the card shrink below its preferred width but not grow past it, which leaves
    // the spare room to the stretch.
    m_card->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(m_card);
    col->setContentsMargins(14, 9, 14, 7);
    col->setSpacing(3);
    const QJsonValue audio = m_message.value(QLatin1String("audio_url"));
    // Audio wins over text: with an audio_url the body is not shown and no m_body is created,
    // which is why setScreenWidth checks for it.
    if (!audio.isNull() && !audio.isUndefined()) {
        col->addWidget(new VoiceNotePlayer(asText(audio), m_card));
    } else {
        const QString body = asText(m_message.value(QLatin1String("body")));
        // The text's own direction decides; the interface's direction is used when none can be
        // told from the text.
        const Qt::LayoutDirection direction = textDirectionOf(body).value_or(uiDirection);
        m_body = new ParagraphText(body, kit::font(14.5, 400), pal.text, kBodyLineHeight, direction, m_card);
        m_body->setObjectName(QStringLiteral("bubbleBody"));
        m_body->setLayoutDirection(direction);
        col->addWidget(m_body);
    }
    m_meta = kit::label(metaText(m_message), 10.5, 500, pal.textMuted, m_card);
    m_meta->setObjectName(QStringLiteral("bubbleMeta"));
    m_meta->setVisible(!m_meta->text().isEmpty());
    col->addWidget(m_meta);
    // The stretch before the card pushes it right; for the other user it follows the card and
    // pushes it left.
    if (mine)
        row->addStretch(1);
    row->addWidget(m_card);
    if (!mine)
        row->addStretch(1);
    if (m_pending) {
        // The effect fades the card together with everything inside it, and the card takes
        // ownership of it.
        auto *faint = new QGraphicsOpacityEffect(m_card);
        faint->setOpacity(0.6);
        m_card->setGraphicsEffect(faint);
    }
    // Only the card is watched, so the empty space beside it does not start a hold.
    m_card->installEventFilter(this);
    m_hold = new QTimer(this);
    m_hold->setSingleShot(true);
    m_hold->setInterval(500);
    connect(m_hold, &QTimer::timeout, this, &ChatMessageBubble::longPress);
    // Must come last, as it uses the card, its layout margins and the body.
    setScreenWidth(screenWidth);
}

void ChatMessageBubble::setScreenWidth(int screenWidth)
{
    // 78% of the screen, kept within 180 to 480: a width of 400 gives 312, 200 gives 180 and 800
    // gives 480.
    const int max = maxBubbleWidth(screenWidth);
    m_card->setMaximumWidth(max);
    if (m_body) {
        // The bubble takes the width of the text's longest line, up to its maximum.
        const QMargins m = m_card->layout()->contentsMargins();
        // With a maximum of 312 and side margins of 14 each, the text has 284: a longest line of
        // 120 asks for 120, one of 500 asks for 284 and wraps.
        m_body->setMinimumWidth(qMin(m_body->naturalWidth(), max - m.left() - m.right()));
    }
    // The bubble's own hints changed with its card's: the entry holding it measures it again.
    updateGeometry();
}

QString ChatMessageBubble::meta() const { return m_meta->text(); }

void ChatMessageBubble::longPress()
{
    if (m_onLongPress)
        m_onLongPress();
}

// A left press starts the 500 ms hold, and a release or any move before it runs out cancels it.
// These events are passed on after that, so the card still handles them.
bool ChatMessageBubble::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_onLongPress)
            m_hold->start();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (event->type() == QEvent::MouseButtonRelease || m_hold->isActive())
            m_hold->stop();
        break;
    case QEvent::ContextMenu:
        longPress();
        // Consumes the menu request, so it does not travel on to parent widgets, even when
        // longPress had no handler to call.
        return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- date label

QWidget *makeChatDateLabel(const QDateTime &time, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("chatDateLabel"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 8, 0, 6);
    // Equal stretches on both sides keep the pill centred at its own width.
    row->addStretch(1);
    auto *pill = new StatPill(chatDateLabelText(time), appPalette().textMuted, {}, box);
    pill->setObjectName(QStringLiteral("chatDatePill"));
    row->addWidget(pill);
    row->addStretch(1);
    return box;
}
