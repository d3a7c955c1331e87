/*
 * Draws three pieces of the Duo game screen: a player's card, a board cell and the stepper for the
 * clue number. For the card and the cell, a plain function first turns the game facts into a set
 * of colours, and the widget keeps that as its settled look. A change of look can then be
 * attached: until its progress reaches 1, painting blends from the earlier look towards the
 * settled one. Progress is read from a LookChanges object that the widgets only point to, so it
 * has to stay alive as long as they may paint. The stepper and the cells keep no game state of
 * their own and report input through callbacks.
 */
#include "duels/duo_game_parts.h"

#include "state/app_state.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/small_controls.h"
#include "ui/kit/spinner.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor duoPartAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

} // namespace

// ---------------------------------------------------------------- player card

DuoPlayerCardLook duoPlayerCardLook(int player, bool active)
{
    // The idle halo keeps the player's hue at alpha 0 instead of being a different colour, so a
    // blend towards the active 0.18 starts from the same hue and paintEvent can skip it by its
    // alpha. Going active also raises the edge from 0.35 to 0.9, the fill from 0.08 to 0.28 and
    // the edge width from 1 to 2.
    const QColor colour = duoPlayerColor(player);
    return {active ? duoPartAlpha(colour, 0.18) : duoPartAlpha(colour, 0.0), duoPartAlpha(colour, active ? 0.9 : 0.35),
        duoPartAlpha(colour, active ? 0.28 : 0.08), active ? 2.0 : 1.0};
}

// Builds the avatar and the two text lines once, from one of three sources: the signed-in user
// when isMe is set, the partner's JSON when there is one, or a spinner while the partner object is
// empty. Name, line and avatar have no setters here, so a new partner or a new turn needs a new
// card.
DuoPlayerCard::DuoPlayerCard(int player, const QJsonObject &partner, bool isMe, bool active, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_active(active)
    , m_look(duoPlayerCardLook(player, active))
{
    setObjectName(QStringLiteral("duoPlayerCard%1").arg(player));
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    const QColor colour = duoPlayerColor(player);
    if (isMe) {
        const auto &user = AppState::instance().user();
        FramedAvatarArgs args;
        args.size = 36;
        // Without a signed-in user the avatar is still built, with nothing but its size set, so
        // the row keeps its shape.
        if (user) {
            const QJsonObject &u = user->map();
            args.avatarKey = duoOptText(u, QStringLiteral("avatar"));
            args.frameCode = duoOptText(u, QStringLiteral("frame"));
            args.photoUrl = duoOptText(u, QStringLiteral("photo_thumb_url"));
            args.userId = user->id();
        }
        row->addWidget(makeFramedAvatar(args));
    } else if (!partner.isEmpty()) {
        FramedAvatarArgs args;
        args.size = 36;
        args.avatarKey = duoOptText(partner, QStringLiteral("avatar"));
        args.frameCode = duoOptText(partner, QStringLiteral("frame"));
        args.photoUrl = duoOptText(partner, QStringLiteral("photo_thumb_url"));
        args.userId = asInt(partner.value(QStringLiteral("id")));
        row->addWidget(makeFramedAvatar(args));
    } else {
        auto *spinner = new Spinner(colour, 24, 3);
        spinner->setObjectName(QStringLiteral("duoPartnerSpinner"));
        row->addWidget(spinner);
    }
    auto *col = new QVBoxLayout;
    col->setSpacing(1);
    // An empty partner object and a partner without a name both end up as the ellipsis.
    QString name = isMe ? textFor(QStringLiteral("duo_you")) : asText(partner.value(QStringLiteral("name")));
    if (name.isEmpty())
        name = QStringLiteral("…");
    m_name = kit::label(name, 13.5, 800, pal.text);
    // A name is typed by a person; plain text keeps Qt from reading any tags in it as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("duoPlayerName"));
    m_name->setMinimumWidth(20);
    // Ignored makes the layout disregard the text's own width, so a long name cannot push the card
    // wider. The minimum of 20 keeps the label from vanishing.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QString line = textFor(duoColorNameKey(player));
    if (active)
        line += QStringLiteral(" · ") + textFor(QStringLiteral("duo_on_move"));
    m_line = kit::label(line.toUpper(), 10.5, 800, readableInk(colour, themeBrightness()));
    m_line->setObjectName(QStringLiteral("duoPlayerLine"));
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(m_name);
    col->addWidget(m_line);
    row->addLayout(col, 1);
}

QString DuoPlayerCard::nameText() const
{
    return m_name->text();
}

QString DuoPlayerCard::lineText() const
{
    return m_line->text();
}

DuoPlayerCardLook DuoPlayerCard::shownLook() const
{
    // With no change attached the settled look is returned as it is. Otherwise each part is
    // blended by t: an edge going from width 1 to 2 is 1.5 wide at t = 0.5.
    if (!m_change || !m_changes)
        return m_look;
    const qreal t = m_changes->progress(*m_change);
    const DuoPlayerCardLook &a = m_change->from;
    return {mixColours(a.halo, m_look.halo, t), mixColours(a.edge, m_look.edge, t), mixColours(a.fill, m_look.fill, t),
        a.edgeWidth + (m_look.edgeWidth - a.edgeWidth) * t};
}

void DuoPlayerCard::setChange(const LookChanges<DuoPlayerCardLook>::Change &change, const LookChanges<DuoPlayerCardLook> &changes)
{
    // Accepts only a change that ends in the look this card already has and is still running.
    // Anything else would blend towards a state the card does not show.
    if (!(change.to == m_look) || changes.progress(change) >= 1.0)
        return;
    m_change = change;
    // Only the address is kept; the LookChanges object must outlive the painting and the repaint
    // check below.
    m_changes = &changes;
    repaintUntilSettled(this, [this] { return m_changes->progress(*m_change) >= 1.0; });
}

void DuoPlayerCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const DuoPlayerCardLook look = shownLook();
    // The 3 pixel inset leaves room for the halo, which grows back to the full widget. Its radius
    // of 18 is the card's 15 plus those 3, so the corners stay parallel.
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (look.halo.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.halo);
        p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 18, 18);
    }
    p.setPen(QPen(look.edge, look.edgeWidth));
    p.setBrush(look.fill);
    p.drawRoundedRect(r, 15, 15);
}

// ---------------------------------------------------------------- board cell

DuoCellLook duoCellLook(const DuoCellFacts &f, const QColor &mine)
{
    const QColor white(Qt::white), ink(0x141826);
    // The order of the tests is the priority: a found word hides everything else, a used one hides
    // the tint of the user's key, and only then does the key choose the edge. Any value other than
    // '0' and '1' counts as player 2.
    if (f.found != QLatin1Char('0')) {
        const QColor edge = f.found == QLatin1Char('1') ? duoPlayerColor(1) : duoPlayerColor(2);
        return {edge, duoPartAlpha(edge, 0.35), QColor(0x1B1F33), QColor(0x0E1020), white, false};
    }
    if (f.used)
        return {QColor(0x2A2D3F), Qt::transparent, QColor(0x12131B), QColor(0x12131B), QColor(0x6B7090), true};
    if (f.myKey == QLatin1Char('g'))
        return {mine, duoPartAlpha(mine, 0.4), white, white, ink, false};
    if (f.myKey == QLatin1Char('x'))
        return {QColor(0xF59E0B), duoPartAlpha(QColor(0xF59E0B), 0.4), white, white, ink, false};
    return {QColor(0xD3D8E4), QColor(0xBCC2D3), white, white, ink, false};
}

DuoBoardCell::DuoBoardCell(int index, const QJsonObject &word, const DuoCellFacts &facts, const QColor &mine,
    const QColor &partner, bool showTranslation, bool persianUi, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_article(asText(word.value(QStringLiteral("a"))))
    , m_word(asText(word.value(QStringLiteral("w"))))
    , m_facts(facts)
    , m_look(duoCellLook(facts, mine))
    , m_mine(mine)
    , m_partner(partner)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("duoCell%1").arg(index));
    if (showTranslation)
        m_translation = duoTranslation(word, persianUi);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_word);
    // The taller cell is used only if there is a translation to show: asking for one that turns
    // out empty still gives 66.
    setMinimumHeight(showTranslation && !m_translation.isEmpty() ? 84 : 66);
}

DuoCellLook DuoBoardCell::shownLook() const
{
    if (!m_change || !m_changes)
        return m_look;
    const qreal t = m_changes->progress(*m_change);
    const DuoCellLook &a = m_change->from;
    // The strike-through cannot be blended, so it takes its final value from the first frame.
    return {mixColours(a.edge, m_look.edge, t), mixColours(a.glow, m_look.glow, t), mixColours(a.fillTop, m_look.fillTop, t),
        mixColours(a.fillBottom, m_look.fillBottom, t), mixColours(a.text, m_look.text, t), m_look.struck};
}

void DuoBoardCell::setFacts(const DuoCellFacts &facts)
{
    // Equal facts return early, so repeated updates with nothing new cause no repaint.
    if (facts.found == m_facts.found && facts.myKey == m_facts.myKey && facts.used == m_facts.used && facts.partnerKey == m_facts.partnerKey)
        return;
    m_facts = facts;
    // The look must follow the facts before setChange is called, since setChange compares the
    // change's end with it and drops a mismatch.
    m_look = duoCellLook(facts, m_mine);
    update();
}

void DuoBoardCell::setChange(const LookChanges<DuoCellLook>::Change &change, const LookChanges<DuoCellLook> &changes)
{
    if (!(change.to == m_look) || changes.progress(change) >= 1.0)
        return;
    // The same change again (a poll while it runs): its frames already run.
    if (m_change && m_change->since == change.since && m_change->from == change.from)
        return;
    m_change = change;
    m_changes = &changes;
    repaintUntilSettled(this, [this] { return m_changes->progress(*m_change) >= 1.0; });
}

void DuoBoardCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // While a change of look runs every frame differs: drawn straight away.
    if (m_change && m_changes && m_changes->progress(*m_change) < 1.0) {
        paintCell(p, shownLook());
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // The key decides whether the cached picture may be reused. It holds the colours, the facts,
    // the size, the pixel ratio and the font. The word, article, translation and player colours
    // are absent because the constructor sets them and no method here alters them; a setter for
    // one of them would have to extend the key.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(m_look.edge.rgba())
                            .arg(m_look.glow.rgba())
                            .arg(m_look.fillTop.rgba())
                            .arg(m_look.fillBottom.rgba())
                            .arg(m_look.text.rgba())
                            .arg(QStringLiteral("%1%2%3%4").arg(m_look.struck).arg(m_facts.found).arg(m_facts.myKey).arg(m_facts.used)
                                    + (m_facts.partnerKey ? QString(*m_facts.partnerKey) : QStringLiteral("-")))
                            .arg(width())
                            .arg(height())
                            .arg(QString::number(dpr) + QLatin1Char(' ') + font().key());
    if (key != m_pictureKey || m_picture.isNull()) {
        // The image is sized in device pixels: a cell of 100 by 66 at ratio 1.5 becomes 150 by 99.
        // Setting the ratio afterwards lets paintCell keep working in widget coordinates.
        m_picture = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the area outside the rounded corners is never
        // painted over.
        m_picture.fill(Qt::transparent);
        QPainter pp(&m_picture);
        paintCell(pp, m_look);
        m_pictureKey = key;
        ++m_pictureBuilds;
    }
    p.drawImage(QPointF(0, 0), m_picture);
}

// Serves both the running blend and the cached picture. Colours come from the look passed in,
// while text, marks and strike-through come from the members.
void DuoBoardCell::paintCell(QPainter &p, const DuoCellLook &look) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom gives up 4 pixels for the shadow: in a cell 66 high the face spans 1 to 62 and
    // the shadow, moved down by 3, spans 4 to 65.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -4);
    // The solid shadow below, in the glow colour.
    p.setPen(Qt::NoPen);
    p.setBrush(look.glow);
    p.drawRoundedRect(r.translated(0, 3), 10, 10);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, look.fillTop);
    fill.setColorAt(1, look.fillBottom);
    p.setBrush(fill);
    p.setPen(QPen(look.edge, m_facts.found != QLatin1Char('0') ? 2 : 1.2));
    p.drawRoundedRect(r, 10, 10);

    // Words of the learned language: left to right in every UI.
    p.setLayoutDirection(Qt::LeftToRight);
    const QRectF inner = r.adjusted(4, 4, -4, -4);
    QFont base = font();
    QFont small = base;
    small.setPointSizeF(8.5);
    QFont big = base;
    big.setPointSizeF(wordSize());
    big.setBold(true);
    big.setStrikeOut(m_look.struck);
    const QFontMetricsF smallM(small), bigM(big);
    const QString shownTr = m_translation.isEmpty() ? QString() : smallM.elidedText(m_translation, Qt::ElideRight, inner.width());
    const QRectF wordBox = bigM.boundingRect(inner, Qt::AlignCenter | Qt::TextWordWrap, m_word);
    // The word may wrap, but counts for at most three lines.
    const qreal wordH = qMin(wordBox.height(), bigM.lineSpacing() * 3);
    // The article, word and translation are centred as one block, and an empty part takes no
    // height. With heights of 14, 20 and 14 the total is 48, so drawing starts 24 above the
    // centre.
    const qreal total = (m_article.isEmpty() ? 0 : smallM.height()) + wordH + (shownTr.isEmpty() ? 0 : smallM.height());
    qreal y = inner.center().y() - total / 2;
    const QColor lighter = duoPartAlpha(look.text, 0.65);
    if (!m_article.isEmpty()) {
        p.setFont(small);
        p.setPen(lighter);
        p.drawText(QRectF(inner.left(), y, inner.width(), smallM.height()), Qt::AlignCenter, m_article);
        y += smallM.height();
    }
    p.setFont(big);
    p.setPen(look.text);
    p.drawText(QRectF(inner.left(), y, inner.width(), wordH), Qt::AlignCenter | Qt::TextWordWrap, m_word);
    y += wordH;
    if (!shownTr.isEmpty()) {
        p.setFont(small);
        p.setPen(lighter);
        p.drawText(QRectF(inner.left(), y, inner.width(), smallM.height()), Qt::AlignCenter, shownTr);
    }

    // A found cell shows no key marks. A used one goes on and keeps them.
    if (m_facts.found != QLatin1Char('0'))
        return;
    // The user's own mark sits at the top right and the partner's at the bottom right, so both can
    // show at once: a filled dot against a ring, or a full against a faded warning icon.
    const QRectF topRight(r.right() - 14, r.top() + 4, 10, 10);
    const QRectF bottomRight(r.right() - 14, r.bottom() - 14, 10, 10);
    if (m_facts.myKey == QLatin1Char('g')) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_mine);
        p.drawEllipse(topRight.adjusted(1, 1, -1, -1));
    } else if (m_facts.myKey == QLatin1Char('x')) {
        kit::paintIcon(p, topRight.adjusted(-2, -2, 2, 2), QStringLiteral("warning"), QColor(0xB45309));
    }
    // partnerKey is optional; while it is unset both comparisons are false and nothing is drawn.
    if (m_facts.partnerKey == QLatin1Char('g')) {
        p.setPen(QPen(m_partner, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(bottomRight.adjusted(1, 1, -1, -1));
    } else if (m_facts.partnerKey == QLatin1Char('x')) {
        // The opacity is not restored, as this is the last thing painted. Drawing added after it
        // would come out faded too.
        p.setOpacity(0.55);
        kit::paintIcon(p, bottomRight.adjusted(-2, -2, 2, 2), QStringLiteral("warning"), QColor(0xB45309));
    }
}

void DuoBoardCell::mouseReleaseEvent(QMouseEvent *e)
{
    // Releasing outside the cell cancels the tap. Found and used cells report taps as well, so the
    // callback has to decide what a tap means.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap(m_index);
}

// ---------------------------------------------------------------- clue number

ClueNumberStepper::ClueNumberStepper(int value, int max, std::function<void(int)> onChange, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("duoClueStepper"));
    // The maximum is bounded first so that the range for the value is valid. A max of 0 with value
    // 3 gives 1 and 1, which disables both buttons; a max of 12 becomes 9.
    max = qBound(1, max, 9);
    value = qBound(1, value, max);
    const ThemeBrightness b = themeBrightness();
    setAutoFillBackground(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Minus, number, plus from left to right, like the numbers they step through.
    setLayoutDirection(Qt::LeftToRight);
    // Both buttons capture the value given at construction: at 3, minus reports 2 and plus reports
    // 4, however often they are clicked. The shown number does not move by itself, so the receiver
    // has to build a new stepper with the new value. onChange is called without a check and must
    // not be empty.
    auto *minus = new IconButton(QStringLiteral("remove"), QStringLiteral("−"), [onChange, value] { onChange(value - 1); }, nullptr, 34);
    minus->setObjectName(QStringLiteral("duoClueMinus"));
    minus->setEnabled(value > 1);
    auto *plus = new IconButton(QStringLiteral("add"), QStringLiteral("+"), [onChange, value] { onChange(value + 1); }, nullptr, 34);
    plus->setObjectName(QStringLiteral("duoCluePlus"));
    plus->setEnabled(value < max);
    m_value = kit::label(localizeDigits(value), 17, 900, appPalette().text);
    m_value->setObjectName(QStringLiteral("duoClueValue"));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setMinimumWidth(22);
    row->addWidget(minus);
    row->addWidget(m_value);
    row->addWidget(plus);
    m_minus = minus;
    m_plus = plus;
    // The selector names this widget's id, which keeps the background and border off the buttons
    // and the label inside.
    setStyleSheet(QStringLiteral("#duoClueStepper { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(wgCardColor(b, QColor(0x1A1C2B)).name(), wgBorderColor(b, QColor(0x2C2F45)).name()));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
}

// Gives the text as shown, in localized digits, so it is not always plain ASCII.
QString ClueNumberStepper::valueText() const
{
    return m_value->text();
}
