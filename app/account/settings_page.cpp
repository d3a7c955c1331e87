#include "account/settings_page.h"

#include "account/account_card.h"
#include "account/account_pages.h"
#include "account/account_shell_links.h"
#include "account/delete_account_page.h"
#include "account/review_reminders.h"
#include "ui/learning/course_home/share_card.h"
#include "account/settings_cards.h"
#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "core/platform/url_launcher.h"
#include "offline/offline_pages.h"
#include "home/home_pages.h"
#include "social/social_pages.h"
#include "ui/kit/avatars.h"
#include "ui/kit/control_trace.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "vocab/vocab_pages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QList<int> kGoals{10, 20, 50, 100};


// A place on the page whose content is rebuilt; the old content goes after the current event, so
// a control may rebuild the part it sits in from its own click.
QWidget *makeSlot(const QString &name)
{
    auto *slot = new QWidget;
    slot->setObjectName(name);
    auto *col = new QVBoxLayout(slot);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    return slot;
}

void fillSlot(QWidget *slot, QWidget *content)
{
    QLayout *col = slot->layout();
    while (QLayoutItem *item = col->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    col->addWidget(content);
}

// Blank space between two items (the list sizes its items by their size hints).
class Gap : public QWidget {
public:
    explicit Gap(int height) : m_height(height) { setFixedHeight(height); }
    QSize sizeHint() const override { return {0, m_height}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_height;
};

QWidget *gap(int height) { return new Gap(height); }

// The reading start of the interface, whatever the text's own direction.
Qt::Alignment readingStart()
{
    return (uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
}


int shownGoal()
{
    const auto &user = readAppState().user();
    return user ? userDailyGoalXp(*user) : 20;
}

// The app logo with rounded corners.
QLabel *logoLabel(int side, int radius)
{
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("appLogo"));
    logo->setPixmap(roundedLogo(side, radius));
    logo->setFixedSize(side, side);
    return logo;
}

} // namespace

// ---------------------------------------------------------------- helpers

void openExternalLink(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !UrlLauncher::isAllowedLink(url))
        return;
    auto open = [](QUrl u) -> QCoro::Task<void> {
        try {
            co_await UrlLauncher::launch(u);
        } catch (...) {
        }
    }(url);
}

QString siteAddress(const QString &path)
{
    QString base = ApiClient::instance().siteBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path;
}

QString inviteLink(const std::optional<UserProfile> &user)
{
    return siteAddress(QStringLiteral("/register?ref=")) + QString::number(user ? user->id() : 0);
}

QString syncRowTitle(int pending, const std::optional<QDateTime> &lastOk)
{
    if (pending < 1)
        return textFor(lastOk ? QStringLiteral("sync_all_saved") : QStringLiteral("sync_never"));
    if (pending == 1)
        return textFor(QStringLiteral("sync_pending_one"));
    return textFor(QStringLiteral("sync_pending"), {{QStringLiteral("n"), pending}});
}

QString syncTimeText(const QDateTime &time)
{
    return twoDigits(time.time().hour()) + QLatin1Char(':') + twoDigits(time.time().minute());
}

QString syncRowSubtitle(int pending, const std::optional<QDateTime> &lastOk)
{
    if (!lastOk)
        return pending < 1 ? QString() : textFor(QStringLiteral("sync_never"));
    const QString time = syncTimeText(*lastOk);
    return textFor(QStringLiteral("sync_last"), {{QStringLiteral("time"), uiLang() == Lang::fa ? toPersianDigits(time) : time}});
}

// ---------------------------------------------------------------- page

SettingsPage::SettingsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    // For the tools that drive the real program: the rows to the personal pages.
    traceControlPlaces(this, { QStringLiteral("rowProgress"), QStringLiteral("rowNotifications") });
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    build();
    connect(&readAppState(), &AppState::changed, this, &SettingsPage::followState);
}

void SettingsPage::followState()
{
    if (readAppState().uiLangCode() != m_lang || useLatinDigits != m_latinDigits) {
        // Every text changes: the whole page, kept at the place it was scrolled to.
        const int scrolled = m_list ? m_list->scrollArea()->verticalScrollBar()->value() : 0;
        build();
        QPointer<SettingsPage> self(this);
        QTimer::singleShot(0, this, [self, scrolled] {
            if (self && self->m_list)
                self->m_list->scrollArea()->verticalScrollBar()->setValue(scrolled);
        });
        return;
    }
    refresh();
}

QStringList SettingsPage::itemNames() const
{
    QStringList names;
    for (QWidget *w : m_items)
        names << w->objectName();
    return names;
}

void SettingsPage::openPage(QWidget *page)
{
    if (!page)
        return;
    auto pushing = pushPage(this, page);
}

void SettingsPage::build()
{
    m_lang = readAppState().uiLangCode();
    m_latinDigits = useLatinDigits;
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_items.clear();
    const Palette &pal = appPalette();
    QPointer<SettingsPage> self(this);
    auto open = [self](std::function<QWidget *()> make) {
        return [self, make] {
            if (self)
                self->openPage(make());
        };
    };
    auto row = [](const char *name, const QString &icon, std::optional<QColor> colour, const QString &title,
                   const QString &subtitle, std::function<void()> onTap, bool danger = false) {
        auto *r = new ActionRow(icon, colour, title, subtitle, nullptr, std::move(onTap), danger);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    auto item = [this](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        m_items << w;
        return w;
    };
    auto section = [&](const char *key) {
        auto *header = new SectionHeader(textFor(QLatin1String(key)));
        header->setProperty("sectionKey", QLatin1String(key));
        return header;
    };

    QList<QWidget *> children;
    // 1. the notice of a newer version
    if (const auto &make = accountShellLinks().updateNoticeCard) {
        if (QWidget *card = make())
            children << item(card, "updateNoticeCard");
    }
    // 2. who the user is
    m_headerSlot = makeSlot(QStringLiteral("profileHeader"));
    children << item(m_headerSlot, "profileHeader") << gap(16);
    // 3. learning
    children << section("profile_learning")
             << item(new ActionRowGroup({row("rowProgress", QStringLiteral("insights"), pal.accent,
                                            textFor(QStringLiteral("progress_title")),
                                            textFor(QStringLiteral("progress_sub")),
                                            open([] { return new ProgressPage; }))}),
                    "learningGroup")
             << gap(16);
    // 4. the personal pages
    children << section("p2_section")
             << item(new ActionRowGroup({
                         row("rowFriends", QStringLiteral("group"), pal.accent2, textFor(QStringLiteral("fr_title")),
                             textFor(QStringLiteral("fr_sub")), open([] { return new FriendsPage; })),
                         row("rowWordOfDay", QStringLiteral("extension"), pal.gold, textFor(QStringLiteral("wotd_title")),
                             textFor(QStringLiteral("wotd_sub")), open([] { return new WordOfDayPage; })),
                         row("rowRanking", QStringLiteral("leaderboard"), pal.accent, textFor(QStringLiteral("rank_title")),
                             textFor(QStringLiteral("rank_sub")), open([] { return new RankingPage; })),
                         row("rowAchievements", QStringLiteral("military_tech"), pal.gold,
                             textFor(QStringLiteral("ach_title")), textFor(QStringLiteral("ach_sub")),
                             open([] { return new AchievementsPage; })),
                         row("rowNotifications", QStringLiteral("notifications"), pal.streak,
                             textFor(QStringLiteral("notif_title")), textFor(QStringLiteral("notif_sub")),
                             open([] { return new NotificationsPage; })),
                         row("rowMore", QStringLiteral("apps"), std::nullopt, textFor(QStringLiteral("more_menu")),
                             textFor(QStringLiteral("more_menu_sub")), open([]() -> QWidget * {
                                 const auto &make = accountShellLinks().morePage;
                                 return make ? make() : nullptr;
                             })),
                     }),
                    "personalGroup")
             << gap(16);
    // 5. reminders and sharing
    children << section("pro_section") << item(new RemindersAndSharingBlock, "remindersBlock") << gap(16);
    // 6. answers on the device
    m_syncSlot = makeSlot(QStringLiteral("syncGroup"));
    children << section("profile_offline") << item(m_syncSlot, "syncGroup") << gap(20);
    // 7.–10. the settings cards
    children << item(new SectionHeader(textFor(QStringLiteral("w_nav_settings"))), "settingsHeading");
    children << item(new LanguageSettingsCard, "languageCard") << gap(12);
    children << item(new DisplaySettingsCard, "displayCard") << gap(12);
    children << item(new NarratorSettingsCard, "narratorCard") << gap(12);
    // 11. daily goal, 12. invitation
    m_goalSlot = makeSlot(QStringLiteral("dailyGoalCard"));
    children << item(m_goalSlot, "dailyGoalCard") << gap(12);
    m_inviteSlot = makeSlot(QStringLiteral("inviteCard"));
    children << item(m_inviteSlot, "inviteCard") << gap(12);
    // 13. Telegram, 14. the account card
    children << item(new TelegramLinkPage, "telegramLinkCard") << gap(12);
    children << item(new AccountPage, "accountCard") << gap(16);
    // 15. account rows
    children << section("profile_account")
             << item(new ActionRowGroup({
                         row("rowOffline", QStringLiteral("cloud_download"), pal.accent, textFor(QStringLiteral("od_title")),
                             textFor(QStringLiteral("od_sub")), open([] { return new OfflinePacksPage(false); })),
                         row("rowLogout", QStringLiteral("logout"), std::nullopt,
                             textFor(QStringLiteral("account_logout")), QString(),
                             [self] {
                                 if (self)
                                     auto out = self->signOut();
                             }),
                         row("rowDelete", QStringLiteral("delete_forever"), std::nullopt,
                             textFor(QStringLiteral("account_delete")), textFor(QStringLiteral("account_delete_sub")),
                             open([] { return new DeleteAccountPage; }), true),
                     }),
                    "accountGroup")
             << gap(16);
    // 16. privacy
    auto *usage = new UsageStatsSwitch;
    children << section("privacy_group")
             << item(new ActionRowGroup({usage,
                         row("rowPrivacy", QStringLiteral("privacy_tip"), std::nullopt,
                             textFor(QStringLiteral("privacy_policy")), QString(),
                             [] { openExternalLink(siteAddress(QStringLiteral("/privacy"))); })}),
                    "privacyGroup")
             << gap(16);
    // 17. about
    const QString version = accountShellLinks().appVersionText ? accountShellLinks().appVersionText() : QString();
    children << section("profile_about")
             << item(new ActionRowGroup({
                         row("rowTerms", QStringLiteral("description"), std::nullopt, textFor(QStringLiteral("terms")),
                             QString(), [] { openExternalLink(siteAddress(QStringLiteral("/terms"))); }),
                         row("rowSupport", QStringLiteral("support_agent"), pal.accent2, textFor(QStringLiteral("support")),
                             QString(), open([] { return new SupportTicketsPage(false, 0); })),
                         row("rowUpdate", QStringLiteral("system_update"), pal.accent,
                             textFor(QStringLiteral("upd_page_title")),
                             textFor(QStringLiteral("upd_page_sub"), {{QStringLiteral("v"), version}}),
                             [] {
                                 if (const auto &openPage = accountShellLinks().openUpdatePage)
                                     openPage();
                             }),
                     }),
                    "aboutGroup")
             << gap(20);
    // 18. footer
    children << item(buildFooter(), "settingsFooter");

    QStringList names;
    for (QWidget *w : m_items)
        names << w->objectName();
    m_list = new PageList(children, 760, QMargins(16, 12, 16, 32), 0, false);
    // The list numbers its children; the items keep their own names.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setObjectName(names[i]);
    m_list->setObjectName(QStringLiteral("settingsList"));
    layout()->addWidget(m_list);
    refresh();
}

void SettingsPage::refresh()
{
    fillSlot(m_headerSlot, buildHeader());
    fillSlot(m_syncSlot, buildSyncGroup());
    fillSlot(m_goalSlot, buildGoalCard());
    fillSlot(m_inviteSlot, buildInviteCard());
}

QWidget *SettingsPage::buildHeader()
{
    const Palette &pal = appPalette();
    const AppState &state = readAppState();
    const auto &user = state.user();
    const QString name = user ? userDisplayName(*user) : QString();
    const QString email = user ? userEmail(*user) : QString();
    auto text = [&](const char *key) -> std::optional<QString> {
        if (!user)
            return std::nullopt;
        const QJsonValue v = user->map().value(QLatin1String(key));
        return v.isString() && !v.toString().isEmpty() ? std::optional<QString>(v.toString()) : std::nullopt;
    };

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    auto *avatar = new UserAvatar(name, user ? userPhotoThumbUrl(*user) : std::nullopt, 64, std::nullopt,
        text("avatar"), text("frame"), user ? std::optional<qint64>(user->id()) : std::nullopt);
    avatar->setObjectName(QStringLiteral("headerAvatar"));
    top->addWidget(avatar, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    auto *nameLabel = kit::label(name, 18, 800, pal.text);
    nameLabel->setObjectName(QStringLiteral("headerName"));
    nameLabel->setAlignment(readingStart());
    who->addWidget(nameLabel);
    auto *emailLabel = kit::label(email, 13, 400, pal.textMuted);
    emailLabel->setObjectName(QStringLiteral("headerEmail"));
    emailLabel->setLayoutDirection(Qt::LeftToRight);
    emailLabel->setAlignment(readingStart());
    who->addWidget(emailLabel);
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 4, 0, 0);
    const LearnLang lang = user ? user->learnLang() : LearnLang::de;
    const QString level = user ? user->levelFor(lang) : QStringLiteral("A1");
    const QString levelText = user && lang == LearnLang::zh
        ? userLevelLabel(*user)
        : textFor(QStringLiteral("level_n"), {{QStringLiteral("level"), isolated(level)}});
    auto *pill = new StatPill(levelText, pal.levelShade(level), QStringLiteral("school"));
    pill->setObjectName(QStringLiteral("headerLevel"));
    flow->addWidget(pill);
    who->addWidget(pills);
    who->addStretch(1);
    top->addLayout(who, 1);
    col->addLayout(top);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    auto tile = [&](const char *name, const QString &icon, qint64 value, const char *label, const QColor &colour) {
        auto *t = new StatTile(icon, localizeDigits(value), textFor(QLatin1String(label)), colour);
        t->setObjectName(QLatin1String(name));
        t->setProperty("value", localizeDigits(value));
        tiles->addWidget(t, 1);
    };
    tile("tileStreak", QStringLiteral("local_fire_department"), user ? user->streakCount() : 0, "stat_streak", pal.streak);
    tile("tilePoints", QStringLiteral("star"), user ? user->points() : 0, "stat_points", pal.gold);
    tile("tileRating", QStringLiteral("trending_up"), user ? user->overallRating() : 0, "stat_rating", pal.accent);
    col->addLayout(tiles);
    return makeTintCard(inner, QMargins(16, 16, 16, 16));
}

QWidget *SettingsPage::buildSyncGroup()
{
    const Palette &pal = appPalette();
    const AppState &state = readAppState();
    const int pending = state.pendingAnswers();
    std::function<void()> onSync;
    if (state.online())
        onSync = [] { auto run = readAppState().sync(false); };
    auto *button = new AppButton(textFor(QStringLiteral("sync_now")), onSync, BtnKind::secondary);
    button->setObjectName(QStringLiteral("syncNow"));
    button->setSmall(true).setLoading(state.syncing());
    auto *row = new ActionRow(pending < 1 ? QStringLiteral("cloud_done") : QStringLiteral("cloud_upload"),
        pending < 1 ? pal.success : pal.warning, syncRowTitle(pending, state.lastSyncOk()),
        syncRowSubtitle(pending, state.lastSyncOk()), button);
    row->setObjectName(QStringLiteral("syncRow"));
    row->setProperty("title", syncRowTitle(pending, state.lastSyncOk()));
    row->setProperty("subtitle", syncRowSubtitle(pending, state.lastSyncOk()));
    return new ActionRowGroup({row});
}

QWidget *SettingsPage::buildGoalCard()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(kit::label(textFor(QStringLiteral("w_settings_daily_goal_title")), 16, 800, pal.text));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const int goal = shownGoal();
    QPointer<SettingsPage> self(this);
    for (const int g : kGoals) {
        const QString label = uiLang() == Lang::fa ? toPersianDigits(QString::number(g)) : QString::number(g);
        auto *chip = new LevelTag(label, g == goal, pal.accent, [self, g] {
            if (self && !self->m_goalBusy)
                auto run = self->setDailyGoal(g);
        });
        chip->setObjectName(QStringLiteral("goalChip%1").arg(g));
        chip->setProperty("selected", g == goal);
        chip->setEnabled(!m_goalBusy);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chips->addWidget(chip, 1);
    }
    col->addLayout(chips);
    return makeTintCard(inner, QMargins(16, 16, 16, 16));
}

QWidget *SettingsPage::buildInviteCard()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(kit::label(textFor(QStringLiteral("w_settings_invite_title")), 16, 800, pal.text));
    col->addWidget(new ClampedText(textFor(QStringLiteral("w_settings_invite_subtitle")), kit::font(13), pal.textMuted, 2));
    col->addSpacing(6);
    auto *boxInner = new QWidget;
    auto *row = new QHBoxLayout(boxInner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *link = new ClampedText(inviteLink(readAppState().user()), kit::font(13, 600), pal.text, 2);
    link->setObjectName(QStringLiteral("inviteLink"));
    link->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(link, 1);
    QPointer<SettingsPage> self(this);
    auto *copy = new AppButton(textFor(QStringLiteral("w_settings_share_btn")), [self] {
        if (self)
            self->copyInviteLink();
    });
    copy->setObjectName(QStringLiteral("inviteCopy"));
    copy->setIconName(QStringLiteral("content_copy")).setSmall(true);
    row->addWidget(copy, 0, Qt::AlignVCenter);
    auto *box = new AppCard(boxInner, QMargins(12, 10, 10, 10), 14);
    box->setColor(pal.surfaceAlt);
    col->addWidget(box);
    return makeTintCard(inner, QMargins(16, 16, 16, 16));
}

QWidget *SettingsPage::buildFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(logoLabel(22, 7));
    const QString version = accountShellLinks().appVersionText ? accountShellLinks().appVersionText() : QString();
    auto *text = kit::label(QStringLiteral("Quorivelta ") + codeText(version), 12, 500, appPalette().textMuted);
    text->setObjectName(QStringLiteral("footerVersion"));
    text->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(text);
    row->addStretch(1);
    return footer;
}

// ---------------------------------------------------------------- actions

QCoro::Task<void> SettingsPage::signOut()
{
    QPointer<SettingsPage> self(this);
    AppState &state = readAppState();
    const bool done = co_await state.logout(false);
    if (!done && self) {
        const int pending = state.pendingAnswers();
        const QString title = textFor(QStringLiteral("logout_pending_title"));
        const QString message = textFor(QStringLiteral("logout_pending_body"), {{QStringLiteral("n"), pending}});
        const QString confirmLabel = textFor(QStringLiteral("account_logout"));
        const bool confirmed = co_await confirmDialog(self, title, message, true, confirmLabel);
        if (confirmed)
            co_await state.logout(true);
    }
    if (!self)
        co_return;
    if (auto *nav = qobject_cast<Navigator *>(PageStack::of(self)))
        nav->popToFirst();
    else if (Navigator *key = navigatorKey())
        key->popToFirst();
}

QCoro::Task<void> SettingsPage::setDailyGoal(int goal)
{
    if (goal == shownGoal() || m_goalBusy)
        co_return;
    QPointer<SettingsPage> self(this);
    m_goalBusy = true;
    fillSlot(m_goalSlot, buildGoalCard());
    std::exception_ptr failure;
    try {
        QJsonObject body{{QStringLiteral("daily_goal_xp"), goal}};
        co_await ApiClient::instance().post(QStringLiteral("set_daily_goal"), body);
        // The server took the goal: the record in memory shows it even when the reload below can
        // only reach a stored copy.
        AppState &state = readAppState();
        if (state.user()) {
            QJsonObject record = state.user()->map();
            record.insert(QStringLiteral("daily_goal_xp"), goal);
            state.setUserAndNotify(record);
        }
        co_await state.refreshMe();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_goalBusy = false;
    fillSlot(m_goalSlot, buildGoalCard());
    if (failure)
        showApiError(self, failure);
}

void SettingsPage::copyInviteLink()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(inviteLink(readAppState().user()));
    showToast(this, textFor(QStringLiteral("w_settings_copied")));
}
