#include "social/social_pages.h"

#include "core/detached_task.h"
#include "ui/kit/body_slot.h"
#include "duels/duels_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "social/friends_parts.h"
#include "social/user_profile_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/reused_widgets.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "core/ui_language_state.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {



QLabel *profileText(const QString &text, qreal size, int weight, const QColor &colour)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A Latin title in a Persian page still starts at the page's start.
    label->setAlignment((uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    return label;
}

QColor profileOutcomeColour(const QString &outcome)
{
    const Palette &pal = appPalette();
    if (outcome == QLatin1String("win"))
        return pal.success;
    if (outcome == QLatin1String("loss"))
        return pal.wrong;
    return pal.gold;
}

// The square cover over a dark gradient: the large photo when there is one (over http(s) only,
// through the framed avatar's own loading), else the framed avatar.
class ProfileCover : public QWidget {
public:
    ProfileCover(const QJsonObject &user, int userId)
    {
        setObjectName(QStringLiteral("profileCover"));
        setFixedHeight(220);
        setMaximumWidth(320);
        const QString orig = asText(user.value(QStringLiteral("photo_orig_url")));
        const bool web = orig.startsWith(QLatin1String("https://")) || orig.startsWith(QLatin1String("http://"));
        auto *l = new QVBoxLayout(this);
        l->setAlignment(Qt::AlignCenter);
        l->addWidget(new FramedAvatar({asTextOrNone(user.value(QStringLiteral("avatar"))), asTextOrNone(user.value(QStringLiteral("frame"))),
                                       web ? std::optional<QString>(orig) : std::nullopt, 120, userId}),
                     0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x1E, 0x1B, 0x2E));
        g.setColorAt(1, QColor(0x0B, 0x0A, 0x12));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 22, 22);
    }
};

QWidget *profileStatCell(const QJsonValue &value, const QString &labelKey, const QColor &colour)
{
    auto *cell = new QWidget;
    auto *l = new QVBoxLayout(cell);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *number = kit::label(localizeDigits(asInt(value)), 19, 900, colour);
    number->setAlignment(Qt::AlignCenter);
    number->setObjectName(QStringLiteral("profileStat_") + labelKey);
    auto *caption = kit::label(textFor(labelKey), 10.5, 500, appPalette().textMuted);
    caption->setAlignment(Qt::AlignCenter);
    l->addWidget(number);
    l->addWidget(caption);
    return cell;
}

// The outcome pill of a shared duel, 56 pixels wide, wider where its word needs it ("Unentschieden").
QWidget *profileOutcomeChip(const QString &outcome)
{
    const QColor c = profileOutcomeColour(outcome);
    auto *chip = kit::label(textFor(QStringLiteral("w_match_outcome_") + outcome), 11.5, 900, c);
    chip->setAlignment(Qt::AlignCenter);
    chip->setContentsMargins(6, 0, 6, 0);
    chip->setFixedWidth(std::max(56, chip->sizeHint().width()));
    chip->setMinimumHeight(24);
    chip->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;border-radius:12px;")
                            .arg(kit::alpha(c, 0.09).name(QColor::HexArgb), kit::alpha(c, 0.19).name(QColor::HexArgb)));
    return chip;
}

} // namespace

UserProfilePage::UserProfilePage(int userId, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("fr_title")), new QWidget, parent), m_userId(userId)
{
    setObjectName(QStringLiteral("userProfilePage"));
    m_state = new UserProfilePageState(userId, this);
    m_slot = new BodySlot(body(), [this] { return build(); });
    connect(m_state, &UserProfilePageState::changed, m_slot, &BodySlot::schedule);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        appBar()->setTitle(textFor(QStringLiteral("fr_title")));
        m_slot->schedule();
    });
    rebuildNow();
    startDetached(m_state->load());
}

void UserProfilePage::rebuildNow()
{
    m_slot->rebuildNow();
}

QWidget *UserProfilePage::build()
{
    UserProfilePageState *st = m_state;
    const Palette &pal = appPalette();
    if (st->loadError)
        return new ErrorView(st->loadError, [st] { startDetached(st->load()); });
    if (!st->data)
        return new LoadingView;
    const QJsonObject u = st->user();
    const bool self = st->isSelf();
    const bool blockedByMe = asFlag(u.value(QStringLiteral("is_blocked_by_me")));
    const bool blockedMe = asFlag(u.value(QStringLiteral("is_blocked_me")));
    const QString name = asText(u.value(QStringLiteral("name")));
    const bool online = u.value(QStringLiteral("online")) == QJsonValue(true);
    QPointer<UserProfilePage> page(this);
    QList<QWidget *> items;

    auto *coverRow = new QWidget;
    auto *cr = new QHBoxLayout(coverRow);
    cr->setContentsMargins(0, 0, 0, 0);
    cr->addWidget(new ProfileCover(u, m_userId));
    items << coverRow;

    // The header card.
    auto *header = new QWidget;
    auto *hl = new QVBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(10);
    auto *who = new QWidget;
    auto *wl = new QVBoxLayout(who);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->setSpacing(4);
    auto *line = new QWidget;
    auto *ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(8);
    auto *nameLabel = profileText(name, 20, 900, pal.text);
    nameLabel->setObjectName(QStringLiteral("profileName"));
    ll->addWidget(nameLabel);
    if (const QString level = asText(u.value(QStringLiteral("level"))); !level.isEmpty())
        ll->addWidget(new LevelBadge(level, asTextOrNone(u.value(QStringLiteral("level_lang"))).value_or(QStringLiteral("de"))));
    ll->addWidget(new StatPill(QStringLiteral("★ ") + localizeDigits(asInt(u.value(QStringLiteral("overall_rating")))), pal.gold));
    ll->addStretch();
    wl->addWidget(line);
    if (const QString title = asText(u.value(QStringLiteral("title"))); !title.isEmpty())
        wl->addWidget(profileText(title, 12, 700, pal.accent));
    wl->addWidget(profileText(textFor(online ? QStringLiteral("w_profile_online") : QStringLiteral("w_profile_offline")), 12, 500, pal.textMuted));
    auto *top = new QWidget;
    auto *tl = new QHBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(12);
    tl->addWidget(presenceAvatar(u, {}, 64, 13, online), 0, Qt::AlignTop);
    tl->addWidget(who, 1);
    hl->addWidget(top);
    if (!self) {
        auto *controls = new QWidget;
        auto *cl = new QHBoxLayout(controls);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(8);
        cl->addStretch();
        if (!blockedByMe) {
            const int id = m_userId;
            auto *message = new AppButton(chatText(QStringLiteral("chat_message_btn")), [page, id, name] {
                if (page)
                    startDetached(openChatWith(page, id, name));
            }, BtnKind::ghost);
            message->setIconName(QStringLiteral("chat_bubble")).setSmall(true);
            message->setObjectName(QStringLiteral("profileMessage"));
            cl->addWidget(message);
        }
        const ProfileRelationAction action = profileRelationAction(u, self);
        auto relationButton = [&](const QString &key, const QString &icon, BtnKind kind, bool loading) {
            auto *b = new AppButton(textFor(key), [st] { startDetached(st->relationTapped()); }, kind);
            b->setIconName(icon).setSmall(true).setLoading(loading);
            b->setObjectName(QStringLiteral("profileRelation"));
            cl->addWidget(b);
        };
        switch (action) {
        case ProfileRelationAction::continueMatch:
            relationButton(QStringLiteral("w_profile_continue_match"), QStringLiteral("sports_esports"), BtnKind::ghost, false);
            break;
        case ProfileRelationAction::challenge:
            relationButton(QStringLiteral("w_profile_challenge_btn"), QStringLiteral("sports_esports"), BtnKind::primary, st->busy);
            break;
        case ProfileRelationAction::acceptRequest:
            relationButton(QStringLiteral("w_profile_accept_request"), QStringLiteral("check"), BtnKind::primary, st->busy);
            break;
        case ProfileRelationAction::addFriend:
            relationButton(QStringLiteral("w_profile_add_friend"), QStringLiteral("person_add"), BtnKind::ghost, st->busy);
            break;
        case ProfileRelationAction::requestSent: {
            auto *sent = new QWidget;
            auto *sl = new QHBoxLayout(sent);
            sl->setContentsMargins(0, 0, 0, 0);
            sl->setSpacing(4);
            sl->addWidget(new IconView(QStringLiteral("schedule"), pal.textMuted, 16));
            sl->addWidget(profileText(textFor(QStringLiteral("w_profile_request_sent")), 12.5, 600, pal.textMuted));
            sent->setObjectName(QStringLiteral("profileRequestSent"));
            cl->addWidget(sent);
            break;
        }
        case ProfileRelationAction::none:
            break;
        }
        auto *menu = new IconButton(QStringLiteral("more_vert"), textFor(QStringLiteral("fr_report")), {}, nullptr, 38);
        menu->setObjectName(QStringLiteral("profileMenu"));
        menu->setIconColor(pal.textMuted);
        QObject::connect(menu, &QAbstractButton::clicked, menu, [st, menu, blockedByMe] {
            auto *popup = new QMenu(menu);
            popup->setAttribute(Qt::WA_DeleteOnClose);
            popup->addAction(textFor(blockedByMe ? QStringLiteral("fr_unblock") : QStringLiteral("fr_block")), st,
                             [st] { startDetached(st->onMenuSelected(QStringLiteral("block"))); });
            popup->addAction(textFor(QStringLiteral("fr_report")), st, [st] { startDetached(st->onMenuSelected(QStringLiteral("report"))); });
            popup->popup(menu->mapToGlobal(QPoint(0, menu->height())));
        });
        cl->addWidget(menu);
        hl->addWidget(controls);
    }
    items << new AppCard(header, QMargins(16, 14, 16, 14), 20);

    if (blockedByMe || blockedMe) {
        auto *note = profileText(textFor(blockedByMe ? QStringLiteral("w_user_actions_blocked_banner")
                                               : QStringLiteral("w_user_actions_blocked_by_them_banner")),
                           12.5, 600, pal.gold);
        auto *box = new AppCard(note, QMargins(14, 10, 14, 10), 14);
        box->setColor(kit::blend(pal.surface, kit::alpha(pal.gold, 0.12)));
        box->setBorderColor(kit::alpha(pal.gold, 0.4));
        box->setObjectName(QStringLiteral("profileBlockNote"));
        items << box;
    }

    auto *stats = new QWidget;
    auto *sl = new QHBoxLayout(stats);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(profileStatCell(u.value(QStringLiteral("points")), QStringLiteral("w_home_stat_points"), pal.accent), 1);
    sl->addWidget(profileStatCell(u.value(QStringLiteral("wins")), QStringLiteral("w_match_outcome_win"), pal.success), 1);
    sl->addWidget(profileStatCell(u.value(QStringLiteral("losses")), QStringLiteral("w_match_outcome_loss"), pal.danger2), 1);
    sl->addWidget(profileStatCell(u.value(QStringLiteral("draws")), QStringLiteral("w_match_outcome_draw"), pal.gold), 1);
    items << new AppCard(stats, QMargins(12, 14, 12, 14), 20);

    if (asText(u.value(QStringLiteral("relation"))) == QLatin1String("friend") && !self && !blockedByMe) {
        // The pet card of the last build moves over, with its loaded pet and the entry being
        // typed, while the language and theme it was made in still hold.
        const QString look = ReusedWidgets::lookKey();
        auto *pet = m_slot->current() ? m_slot->current()->findChild<PetVisitCard *>() : nullptr;
        if (!pet || pet->property("qvLook").toString() != look) {
            pet = new PetVisitCard(m_userId);
            pet->setProperty("qvLook", look);
        }
        items << pet;
    }

    const QString suffix = textFor(QStringLiteral("w_profile_shared_history_subtitle_suffix"));
    QString subtitle = textFor(QStringLiteral("w_profile_shared_history_subtitle_prefix")) + QLatin1Char(' ') + name;
    if (!suffix.isEmpty())
        subtitle += QLatin1Char(' ') + suffix;
    items << new SectionHeader(textFor(QStringLiteral("w_profile_shared_history_title")), subtitle);
    const QList<QJsonObject> shared = asMapItems(st->data->value(QStringLiteral("matches_together")));
    if (shared.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("sports_esports"), textFor(QStringLiteral("w_profile_shared_history_empty_title")),
                                       textFor(QStringLiteral("w_profile_shared_history_empty_subtitle")));
        panel->setObjectName(QStringLiteral("profileNoShared"));
        items << panel;
    } else {
        auto *rows = new QWidget;
        auto *rl = new QVBoxLayout(rows);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        for (int i = 0; i < shared.size(); ++i) {
            const QJsonObject &m = shared[i];
            if (i > 0) {
                auto *rule = new QWidget;
                rule->setFixedHeight(1);
                rule->setStyleSheet(QStringLiteral("background:%1;").arg(pal.border.name()));
                rl->addWidget(rule);
            }
            const QString outcome = asText(m.value(QStringLiteral("outcome")));
            auto *row = new QWidget;
            auto *r = new QHBoxLayout(row);
            r->setContentsMargins(4, 8, 4, 8);
            r->setSpacing(10);
            r->addWidget(profileOutcomeChip(outcome));
            auto *when = kit::label(formatMatchTime(asText(m.value(QStringLiteral("created_at")))), 12, 500, pal.textMuted);
            when->setObjectName(QStringLiteral("profileMatchTime"));
            r->addWidget(when, 1);
            // The score always reads left to right: "yours - theirs".
            auto *score = new QWidget;
            score->setLayoutDirection(Qt::LeftToRight);
            auto *scl = new QHBoxLayout(score);
            scl->setContentsMargins(0, 0, 0, 0);
            scl->setSpacing(0);
            scl->addWidget(kit::label(localizeDigits(asInt(m.value(QStringLiteral("your_score")))), 18, 900, profileOutcomeColour(outcome)));
            scl->addWidget(kit::label(QStringLiteral(" - ") + localizeDigits(asInt(m.value(QStringLiteral("their_score")))), 14, 700,
                                      pal.textMuted));
            score->setObjectName(QStringLiteral("profileMatchScore"));
            r->addWidget(score);
            const qint64 matchId = asInt(m.value(QStringLiteral("id")));
            auto *rowCard = new AppCard(row, QMargins(0, 0, 0, 0), 0);
            rowCard->setColor(Qt::transparent).setBorderColor(Qt::transparent);
            auto *tap = tappableCard(rowCard, [st, matchId] { startDetached(st->openMatch(matchId)); });
            tap->setObjectName(QStringLiteral("profileSharedRow"));
            rl->addWidget(tap);
        }
        items << new AppCard(rows, QMargins(10, 4, 10, 4), 18);
    }
    return new PageList(items, 760, QMargins(16, 8, 16, 32), 12, true);
}
