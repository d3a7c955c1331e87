/*
 * Turns JSON records of people into finished widgets: avatars, subtitles, friend, request and
 * search rows, and the invite card. The row functions put a leading avatar, the name, a subtitle
 * and a trailing control into a card, and the small helpers at the top supply the shared pieces.
 * Taps leave through the callbacks handed in, and the busy flag decides how a row's button looks
 * at the moment it is built. A row keeps no link to its JSON, so new data or a new busy state
 * needs a new row. The functions return widgets without a parent, which the caller has to place.
 */
#include "social/friends_parts.h"

#include "core/user_profile.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/kit_style.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {



// The dot drawn over an avatar's corner, ringed in the background colour.
class FriendsPresenceDot : public QWidget {
public:
    // The side is fixed here because the dot is placed by hand, with no layout to give it a size.
    FriendsPresenceDot(QColor colour, int side, QWidget *parent) : QWidget(parent), m_colour(colour) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 2 px pen runs 1 px to each side of the outline, so the ellipse is inset by 1 px to
        // keep the ring inside the widget. With a side of 12 the ellipse spans 1 to 11, and 8 px
        // of the fill colour stay visible inside the ring.
        p.setPen(QPen(appPalette().background, 2));
        p.setBrush(m_colour);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_colour;
};

// Null items are skipped, so callers may pass optional parts. The stretch at the end takes the
// spare width and keeps the items packed at the reading start; the layout makes the box their
// parent.
QWidget *friendsLine(QList<QWidget *> items, int spacing)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *w : items)
        if (w)
            l->addWidget(w);
    l->addStretch();
    return box;
}

// The prefix selects which person in the record is meant: "from_" reads from_avatar, from_frame
// and from_photo_thumb_url, while an empty prefix reads the plain keys.
QWidget *friendsAvatar(const QJsonObject &person, const QString &prefix, int size)
{
    return new FramedAvatar({asTextOrNone(person.value(prefix + QStringLiteral("avatar"))),
                             asTextOrNone(person.value(prefix + QStringLiteral("frame"))),
                             asTextOrNone(person.value(prefix + QStringLiteral("photo_thumb_url"))), size, std::nullopt});
}

} // namespace

// The dot has to overlap the avatar, which a box layout can't do, so both are children of a
// fixed-size box and get their positions by hand.
QWidget *presenceAvatar(const QJsonObject &person, const QString &prefix, int size, int dot, bool online)
{
    auto *box = new QWidget;
    box->setFixedSize(size, size);
    QWidget *avatar = friendsAvatar(person, prefix, size);
    avatar->setParent(box);
    avatar->setGeometry(0, 0, size, size);
    auto *mark = new FriendsPresenceDot(online ? appPalette().success : appPalette().textMuted, dot, box);
    // The object name carries the state too, so the dot can be looked up and told apart without
    // comparing colours.
    mark->setObjectName(online ? QStringLiteral("presenceOnline") : QStringLiteral("presenceOffline"));
    // Widget coordinates aren't mirrored, so the dot stays at the left in right-to-left languages
    // as well. With size 40 and dot 12 it sits at y = 28.
    mark->move(0, size - dot);
    // Keeps the dot above the avatar whatever order the two were created in.
    mark->raise();
    return box;
}

CircleIconButton::CircleIconButton(QString icon, QColor colour, QString tooltip, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_colour(colour)
{
    // The button shows only an icon, so the same words serve as the tooltip and as the name read
    // by screen readers.
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(38, 38);
    // The connection keeps its own copy of the callback for as long as the button lives. An empty
    // callback is allowed, and the tap then does nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap] {
        if (onTap)
            onTap();
    });
}

// QAbstractButton draws nothing of its own, so fill, border, icon and the disabled look are all
// made here.
void CircleIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter's opacity multiplies the colours' own alpha, which fades fill, border and icon
    // together when the button is disabled.
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    p.setPen(QPen(kit::alpha(m_colour, 0.19), 1));
    p.setBrush(kit::alpha(m_colour, 0.09));
    // The half pixel inset keeps the 1 px border whole inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Centres the 18 px icon in the 38 px button: (38 - 18) / 2 = 10.
    kit::paintIcon(p, QRectF(10, 10, 18, 18), m_icon, m_colour);
}

// Collects only the parts the record has, in a fixed order: level, rating, status. The prefix
// applies to the level fields alone; rating and status are read by their plain keys.
QWidget *personSubtitle(const QJsonObject &person, bool isFriend, const QString &prefix)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    const QString level = asText(person.value(prefix + QStringLiteral("level")));
    // A level without a language is badged as "de".
    if (!level.isEmpty())
        items << new LevelBadge(level, asTextOrNone(person.value(prefix + QStringLiteral("level_lang"))).value_or(QStringLiteral("de")));
    const QJsonValue rating = person.value(QStringLiteral("overall_rating"));
    // Shown only for records read without a prefix. Null and missing both hide the star, while a
    // rating of 0 is still shown.
    if (prefix.isEmpty() && !rating.isNull() && !rating.isUndefined()) {
        items << new IconView(QStringLiteral("star"), pal.gold, 14);
        items << kit::label(localizeDigits(rating.toVariant()), 12, 700, pal.gold);
    }
    if (isFriend) {
        // A friend gets exactly one status, and the first match wins: a record with
        // active_match_id 7 and in_match true shows the match in progress, not the general
        // in-match text. in_match counts only as a JSON true, so the number 1 falls through to the
        // points.
        QLabel *status = nullptr;
        if (asInt(person.value(QStringLiteral("active_match_id"))) > 0)
            status = kit::label(textFor(QStringLiteral("w_friends_match_in_progress")), 12, 500, pal.accent);
        else if (person.value(QStringLiteral("in_match")) == QJsonValue(true))
            status = kit::label(textFor(QStringLiteral("w_friends_in_match")), 12, 500, pal.accent);
        else
            status = kit::label(localizeDigits(asInt(person.value(QStringLiteral("points")))) + QLatin1Char(' ')
                                    + textFor(QStringLiteral("w_home_stat_points")),
                                12, 500, pal.textMuted);
        status->setObjectName(QStringLiteral("personStatus"));
        items << status;
    }
    return friendsLine(items, 6);
}

// The running match decides the button first, so a teacher with one still gets the continue
// button; a teacher without one gets no button at all. The busy flag affects only the challenge
// button.
QWidget *friendRow(const QJsonObject &f, bool busy, std::function<void()> onContinue, std::function<void()> onChallenge,
                   std::function<void()> onOpen)
{
    QWidget *trailing = nullptr;
    if (asInt(f.value(QStringLiteral("active_match_id"))) > 0) {
        auto *b = new AppButton(textFor(QStringLiteral("w_friends_continue_match")), std::move(onContinue), BtnKind::ghost);
        b->setIconName(QStringLiteral("sports_esports")).setSmall(true);
        b->setObjectName(QStringLiteral("friendContinue"));
        trailing = b;
    } else if (!asFlag(f.value(QStringLiteral("is_teacher")))) {
        auto *b = new AppButton(textFor(QStringLiteral("w_friends_challenge_button")), std::move(onChallenge), BtnKind::primary);
        b->setIconName(QStringLiteral("sports_esports")).setSmall(true).setLoading(busy);
        b->setObjectName(QStringLiteral("friendChallenge"));
        trailing = b;
    }
    // Any status other than exactly "online", a missing one included, gives the muted dot.
    auto *row = new SpotlightCard(presenceAvatar(f, {}, 40, 12, asText(f.value(QStringLiteral("status"))) == QLatin1String("online")),
                                  asText(f.value(QStringLiteral("name"))), personSubtitle(f, true), trailing, std::move(onOpen));
    row->setObjectName(QStringLiteral("friendRow"));
    return row;
}

// Both buttons answer through the one callback, with true for accept and false for decline. It
// must hold a function: the lambdas around it are never empty, so the button's own check for an
// empty callback doesn't cover it.
QWidget *requestRow(const QJsonObject &r, bool busy, std::function<void(bool)> onAnswer, std::function<void()> onOpen)
{
    const Palette &pal = appPalette();
    auto *accept = new CircleIconButton(QStringLiteral("check"), pal.success, textFor(QStringLiteral("w_friends_accept_aria")),
                                        [onAnswer] { onAnswer(true); });
    accept->setObjectName(QStringLiteral("requestAccept"));
    auto *decline = new CircleIconButton(QStringLiteral("close"), pal.wrong, textFor(QStringLiteral("w_friends_reject_aria")),
                                         [onAnswer] { onAnswer(false); });
    decline->setObjectName(QStringLiteral("requestDecline"));
    // Both are disabled together, so that a request being accepted can't be declined while the
    // answer is on its way.
    accept->setEnabled(!busy);
    decline->setEnabled(!busy);
    auto *row = new SpotlightCard(friendsAvatar(r, QStringLiteral("from_"), 40), asText(r.value(QStringLiteral("from_name"))),
                                  personSubtitle(r, false, QStringLiteral("from_")), friendsLine({accept, decline}, 8), std::move(onOpen));
    row->setObjectName(QStringLiteral("requestRow"));
    return row;
}

// Only "friend" and "pending" replace the button with a label; every other relation, an empty one
// included, offers the add button. The busy flag matters only for that button.
QWidget *searchResultRow(const QJsonObject &u, bool busy, std::function<void()> onAdd, std::function<void()> onOpen)
{
    const Palette &pal = appPalette();
    const QString relation = asText(u.value(QStringLiteral("relation")));
    QWidget *trailing = nullptr;
    if (relation == QLatin1String("friend") || relation == QLatin1String("pending")) {
        const bool isFriend = relation == QLatin1String("friend");
        auto *label = kit::label(textFor(isFriend ? QStringLiteral("w_friends_relation_friend") : QStringLiteral("w_friends_relation_pending")),
                                 12.5, 700, isFriend ? pal.success : pal.textMuted);
        label->setObjectName(QStringLiteral("resultRelation"));
        trailing = label;
    } else {
        auto *b = new AppButton(textFor(QStringLiteral("w_friends_add_button")), std::move(onAdd), BtnKind::ghost);
        b->setIconName(QStringLiteral("person_add")).setSmall(true).setLoading(busy);
        b->setObjectName(QStringLiteral("resultAdd"));
        trailing = b;
    }
    auto *row = new SpotlightCard(friendsAvatar(u, {}, 40), asText(u.value(QStringLiteral("name"))), personSubtitle(u, false), trailing,
                                  std::move(onOpen));
    row->setObjectName(QStringLiteral("resultRow"));
    return row;
}

// The link is only displayed here. Neither callback receives it, so sharing and copying must get
// the link on their own.
QWidget *makeReferralCard(const QString &link, std::function<void()> onShare, std::function<void()> onCopy)
{
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(4);
    tl->addWidget(kit::label(textFor(QStringLiteral("w_friends_referral_title")), 14, 700, pal.text));
    // One paragraph with the highlighted middle; the texts are the app's own, so rich text is safe.
    auto *desc = new QLabel;
    desc->setTextFormat(Qt::RichText);
    desc->setWordWrap(true);
    desc->setFont(kit::font(12, 400));
    // The arg call with several strings fills the places in one pass, so a percent sign in a
    // translated text isn't taken for a place marker. Escaping keeps characters such as & and < as
    // plain text.
    desc->setText(QStringLiteral("<span style='color:%1;line-height:150%'>%2<b style='color:%3'>%4</b>%5</span>")
                      .arg(pal.textMuted.name(), textFor(QStringLiteral("w_friends_referral_desc_prefix")).toHtmlEscaped(),
                           pal.gold.name(), textFor(QStringLiteral("w_friends_referral_desc_highlight")).toHtmlEscaped(),
                           textFor(QStringLiteral("w_friends_referral_desc_suffix")).toHtmlEscaped()));
    tl->addWidget(desc);
    auto *top = new QWidget;
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(12);
    // Aligned to the top so the badge stays beside the title when the description wraps to more
    // lines.
    topRow->addWidget(new IconBadge(QStringLiteral("redeem"), pal.gold, 44), 0, Qt::AlignTop);
    topRow->addWidget(texts, 1);
    col->addWidget(top);

    // The link reads left to right in every language (no right-to-left mark in front).
    auto *linkLabel = new QLabel(link);
    // A QLabel otherwise guesses the format from its text; this makes it show the link literally.
    linkLabel->setTextFormat(Qt::PlainText);
    linkLabel->setFont(kit::font(12, 500));
    QPalette linkInk = linkLabel->palette();
    linkInk.setColor(QPalette::WindowText, pal.textMuted);
    linkLabel->setPalette(linkInk);
    linkLabel->setObjectName(QStringLiteral("referralLink"));
    // Qt mirrors AlignLeft in a right-to-left layout, so the direction is set together with the
    // alignment.
    linkLabel->setLayoutDirection(Qt::LeftToRight);
    linkLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The link's own width is ignored, so a long one can't widen the card. The height is capped at
    // two lines plus 4 px: a line spacing of 15 gives 34.
    linkLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    linkLabel->setWordWrap(true);
    linkLabel->setMaximumHeight(QFontMetrics(kit::font(12, 500)).lineSpacing() * 2 + 4);
    auto *linkBox = new AppCard(linkLabel, QMargins(10, 8, 10, 8), 12);
    linkBox->setColor(kit::blend(pal.surface, kit::alpha(pal.text, 0.05)));
    linkBox->setBorderColor(pal.border);
    auto *share = new AppButton(textFor(QStringLiteral("w_friends_referral_share")), std::move(onShare), BtnKind::primary);
    share->setIconName(QStringLiteral("share")).setSmall(true);
    share->setObjectName(QStringLiteral("referralShare"));
    auto *copy = new CircleIconButton(QStringLiteral("content_copy"), pal.textMuted, textFor(QStringLiteral("w_friends_referral_copy_aria")),
                                      std::move(onCopy));
    copy->setObjectName(QStringLiteral("referralCopy"));
    auto *bottom = new QWidget;
    auto *bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(8);
    // The link box takes all the width the two buttons leave.
    bl->addWidget(linkBox, 1);
    bl->addWidget(share);
    bl->addWidget(copy);
    col->addWidget(bottom);
    auto *card = new AppCard(content, QMargins(16, 14, 16, 14), 20);
    card->setObjectName(QStringLiteral("referralCard"));
    return card;
}
