/*
 * Shows a learner's past quizzes, matches and speaking-partner rooms in three tabs, below the
 * profile, the statistics and two shortcuts. The state object holds the chosen tab and the fetched
 * data, and emits changed whenever one of them moves; the page answers by building its whole body
 * anew from that state. One load fetches the data for every tab, first the history for quizzes and
 * matches, then the rooms, so switching tabs sends no request. Callbacks in the widgets hold
 * guarded pointers, since page and state may be gone when they run.
 */
#include "home/activity_history_page.h"

#include "account/account_pages.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "duels/duels_pages.h"
#include "home/achievements_page.h"
#include "ui/values/server_time.h"
#include "ui/learning/course_home/progress_boxes.h"
#include "home/progress_records.h"
#include "social/social_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QFrame>
#include <QJsonArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace progressbox;

namespace {




// Keeps the number as a QVariant for the functions that format it for display. A missing or
// non-numeric field reads as 0, so a row still shows a figure.
QVariant numberOf(const QJsonObject &e, const QString &key)
{
    const QJsonValue v = e.value(key);
    return v.isDouble() ? v.toVariant() : QVariant(0);
}


// Tells an absent field from an empty one: a string that is empty is still returned as a value.
std::optional<QString> textOrNone(const QJsonObject &m, const QString &key)
{
    const QJsonValue v = m.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// A row that reacts to a tap anywhere outside its own buttons.
class TapRow : public QWidget {
public:
    // An empty callback is allowed; the row then shows the pointing hand but does nothing.
    explicit TapRow(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }
    // Apart from the mouse handler, so that a tap can also be triggered from code.
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. The check on the rectangle lets the user cancel a tap by dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            tap();
    }

private:
    std::function<void()> m_onTap;
};

// The outcome pill of a match.
class OutcomePill : public QWidget {
public:
    OutcomePill(QString text, QColor colour) : m_text(std::move(text)), m_colour(colour)
    {
        setFixedSize(56, 26);
        setObjectName(QStringLiteral("outcomePill"));
        // The painted text is shortened to fit the fixed width, so the full outcome is kept here
        // for assistive tools.
        setAccessibleName(m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kit::alpha(m_colour, 0.19), 1));
        p.setBrush(kit::alpha(m_colour, 0.09));
        // A radius of 13 is half the height of 26, which gives the pill its round ends.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
        p.setPen(m_colour);
        p.setFont(kit::font(11, 800));
        p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 6));
    }

private:
    QString m_text;
    QColor m_colour;
};

// The round rematch button.
class RematchButton : public QWidget {
public:
    // This widget just paints. The tap is handled by the PressScale that buildMatchList wraps
    // around it.
    RematchButton() { setFixedSize(36, 36); }
    QSize sizeHint() const override { return { 36, 36 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = appPalette().accent;
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(accent, 0.16));
        p.drawEllipse(QRectF(rect()));
        // An inset of 8 on each side leaves a 20-pixel icon in the 36-pixel circle.
        kit::paintIcon(p, QRectF(rect()).adjusted(8, 8, -8, -8), QStringLiteral("replay"), accent);
    }
};

} // namespace

// Cuts a date and time at the first blank, so the lists show the day without the hour. A text
// without a blank is returned whole.
QString historyDatePart(const QString &createdAt)
{
    const qsizetype blank = createdAt.indexOf(u' ');
    return blank < 0 ? createdAt : createdAt.left(blank);
}

QList<QJsonObject> historyItems(const QJsonValue &value)
{
    return asMapItems(value);
}

// The entry carries the category's name in Persian. Other languages look the name up by the
// category's id, with the Persian name handed along as the alternative.
QString soloCategoryName(const QJsonObject &entry)
{
    const QString fa = record::text(entry, QStringLiteral("category_name_fa"));
    if (uiLang() == Lang::fa)
        return fa;
    return categoryNameOr(record::id(entry, QStringLiteral("category_id")), fa);
}

// ---- state ----

ActivityHistoryPageState::ActivityHistoryPageState(QString initialTab, QObject *parent)
    : QObject(parent)
{
    // The tab may be named by whoever opens the page, so an unknown name is replaced by "solo";
    // the page's tab comparisons count on one of these three.
    static const QStringList tabs { QStringLiteral("solo"), QStringLiteral("match"), QStringLiteral("sprechen") };
    m_tab = tabs.contains(initialTab) ? initialTab : QStringLiteral("solo");
}

void ActivityHistoryPageState::setTab(const QString &tab)
{
    // Choosing the current tab again is ignored, which spares a full rebuild of the page.
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

// Fetches the history and then the rooms, announcing each as it arrives, so the quiz and match
// tabs need not wait for the second request. A failed history does not stop the rooms from being
// fetched.
QCoro::Task<void> ActivityHistoryPageState::load()
{
    // Each load takes the next number, and a load that finds a newer one after a wait gives up.
    // After a quick retry, a late answer to the first request so cannot overwrite the second.
    const int seq = ++m_loadSeq;
    // The error goes but the old history stays, so a reload keeps showing the list it had.
    m_error = nullptr;
    Q_EMIT changed();
    QPointer<ActivityHistoryPageState> self(this);
    const QString action = QStringLiteral("history");
    const FetchedRecord fetched = co_await fetchRecord(action);
    // The pointer is tested before the number, because the state may have been deleted with its
    // page during the wait.
    if (!self || seq != self->m_loadSeq)
        co_return;
    // On failure m_history is left as it was. The page shows the error only when there is no
    // history at all.
    if (fetched.failure)
        self->m_error = fetched.failure;
    else
        self->m_history = asJsonMapOrEmpty(fetched.data);
    Q_EMIT self->changed();

    QJsonObject rooms;
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("sprechen_partner_my_rooms"));
        rooms = asJsonMapOrEmpty(answer);
    } catch (...) {
        // A failed rooms request is not reported. It is stored as an empty result, because the
        // partner tab shows its loading view for as long as no rooms are set.
        rooms = QJsonObject { { QStringLiteral("total"), 0 }, { QStringLiteral("recent"), QJsonArray() } };
    }
    // The second wait needs the same check again, as the first says nothing about what happened
    // since.
    if (!self || seq != self->m_loadSeq)
        co_return;
    self->m_partnerRooms = rooms;
    Q_EMIT self->changed();
}

// Asks for a rematch and opens the new match. After the wait it touches only the guarded screen
// and no member of the state, so the state may be deleted meanwhile.
QCoro::Task<void> ActivityHistoryPageState::rematch(QWidget *screen, qint64 matchId)
{
    // An id of 0 is what buildMatchList passes for an entry without one; nothing is sent then.
    if (matchId <= 0)
        co_return;
    QPointer<QWidget> context(screen);
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        const QJsonObject body { { QStringLiteral("match_id"), matchId } };
        answer = co_await ApiClient::instance().post(QStringLiteral("rematch"), body);
    } catch (...) {
        // The failure is kept and shown further down, after the check that there is still a screen
        // to show it on.
        failure = std::current_exception();
    }
    if (!context)
        co_return;
    if (failure) {
        showApiError(context, failure);
        co_return;
    }
    showToast(context, textFor(QStringLiteral("match_rematch_sent")));
    // Only a real match opens; an answer without one leaves the toast alone.
    const qint64 newId = asInt(asJsonMapOrEmpty(answer).value(QStringLiteral("match_id")));
    if (newId >= 1)
        auto pushing = pushPage(context, new MatchPage(int(newId)));
}

// ---- page ----

ActivityHistoryPage::ActivityHistoryPage(QString initialTab, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_home_solo")), new QWidget, parent)
    , m_initialTab(initialTab)
    , m_state(new ActivityHistoryPageState(initialTab, this))
{
    // The body's layout is made before the signals are connected and the first rebuild runs, as
    // rebuild places its widgets in it.
    setObjectName(QStringLiteral("activityHistoryPage"));
    m_host = new QVBoxLayout(body());
    m_host->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &ActivityHistoryPageState::changed, this, &ActivityHistoryPage::rebuild);
    // The profile and statistics cards follow the signed-in user's record.
    connect(&AppState::instance(), &AppState::changed, this, &ActivityHistoryPage::rebuild);
    // Builds the first view at once, from a state that has no history yet, so the page opens with
    // its loading view.
    rebuild();
    // A QCoro task starts running right away and goes on after the returned object is dropped, so
    // nothing has to hold it.
    auto loading = m_state->load();
}

void ActivityHistoryPage::openPage(QWidget *page)
{
    auto pushing = pushPage(this, page);
}

// Returns null when nobody is signed in, and rebuild then leaves the card out. The card follows a
// sign-in or an edited profile because the page also listens to AppState.
QWidget *ActivityHistoryPage::buildProfileCard()
{
    const auto &user = readAppState().user();
    if (!user)
        return nullptr;
    const Palette &pal = appPalette();
    const QJsonObject &m = user->map();
    const QString name = record::text(m, QStringLiteral("name"));
    auto *avatar = new UserAvatar(name, textOrNone(m, QStringLiteral("photo_thumb_url")), 64, std::nullopt,
        textOrNone(m, QStringLiteral("avatar")), textOrNone(m, QStringLiteral("frame")));
    avatar->setObjectName(QStringLiteral("profileAvatar"));
    auto *nameText = new ClampedText(name, kit::font(17, 800), pal.text, 2);
    nameText->setObjectName(QStringLiteral("profileName"));
    // The level shown is the one for the language the user is learning, since levels are held per
    // language.
    const LearnLang lang = learnLangFromCode(textOrNone(m, QStringLiteral("learn_lang")));
    QList<QWidget *> col { hboxStart({ nameText, new LevelBadge(user->levelFor(lang), learnLangCode(lang)) }, 8) };
    // The title line is added only when there is a title, so that no empty gap stays between name
    // and email.
    const QString title = record::text(m, QStringLiteral("title"));
    if (!title.isEmpty()) {
        auto *t = named(kit::label(title, 12.5, 600, pal.accent), QStringLiteral("profileTitle"));
        col << t;
    }
    auto *email = new ClampedText(record::text(m, QStringLiteral("email")), kit::font(12, 400), pal.textMuted, 2);
    email->setObjectName(QStringLiteral("profileEmail"));
    // An address reads from left to right even when the interface is in Persian.
    email->setLayoutDirection(Qt::LeftToRight);
    col << email;
    auto *card = new AppCard(hbox({ avatar, vbox(col, 4) }, 14, { 0, 1 }));
    card->setObjectName(QStringLiteral("profileCard"));
    return card;
}

// Null without a signed-in user, like the profile card. The figures come from the user's record
// and not from the loaded history, so they show before the load has ended.
QWidget *ActivityHistoryPage::buildStatsCard()
{
    const auto &user = readAppState().user();
    if (!user)
        return nullptr;
    const Palette &pal = appPalette();
    // Makes one column, the figure above its label. The object name is given to the figure, which
    // lets each value be found separately.
    const auto cell = [&](qint64 value, const QString &labelKey, const QColor &colour, const QString &name) {
        auto *v = named(kit::label(localizeDigits(value), 20, 900, colour), name);
        v->setAlignment(Qt::AlignCenter);
        auto *l = new ClampedText(textFor(labelKey), kit::font(11.5, 500), pal.textMuted, 2, 1.0, Qt::AlignHCenter);
        return vbox({ v, l }, 4);
    };
    auto *card = new AppCard(hbox({ cell(user->points(), QStringLiteral("w_home_stat_points"), pal.accent, QStringLiteral("statPoints")),
                                      cell(user->wins(), QStringLiteral("w_home_stat_wins"), pal.success, QStringLiteral("statWins")),
                                      cell(user->streakCount(), QStringLiteral("w_history_stat_streak"), pal.streak, QStringLiteral("statStreak")) },
        8, { 1, 1, 1 }));
    card->setObjectName(QStringLiteral("statsCard"));
    return card;
}

// Builds one tab button. Whether it is selected is settled here and not updated later, which works
// because a change of tab rebuilds every chip.
QWidget *ActivityHistoryPage::buildTabChip(const QString &key, const QString &icon, const QString &labelKey)
{
    const Palette &pal = appPalette();
    const bool on = m_state->tab() == key;
    const QColor colour = on ? pal.accent : pal.textMuted;
    auto *label = kit::label(textFor(labelKey), 13, 700, colour);
    auto *inner = hbox({ new IconView(icon, colour, 16), label }, 6);
    inner->setContentsMargins(12, 7, 12, 7);
    auto *card = new AppCard(inner, QMargins(0, 0, 0, 0), 18);
    card->setColor(on ? kit::alpha(pal.accent, 0.07) : Qt::transparent);
    card->setBorderColor(on ? kit::alpha(pal.accent, 0.19) : pal.border);
    QPointer<ActivityHistoryPageState> state(m_state);
    auto *chip = new PressScale(card, [state, key] {
        // The signal that follows replaces the page body, this chip included, so nothing is done
        // here after the call.
        if (state)
            state->setTab(key);
    });
    chip->setObjectName(QStringLiteral("tab_") + key);
    // Exposes the selection as a property too, since otherwise it would show in the colours alone.
    chip->setProperty("selected", on);
    return chip;
}

// Builds one row per finished quiz inside a single card, or a panel with a hint when there are
// none. The caller makes sure that a history has been loaded.
QWidget *ActivityHistoryPage::buildSoloList(const QJsonObject &history)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> quizzes = historyItems(history.value(QStringLiteral("solo")));
    if (quizzes.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("menu_book"), textFor(QStringLiteral("w_history_solo_empty_title")),
            textFor(QStringLiteral("w_history_solo_empty_subtitle")));
        panel->setObjectName(QStringLiteral("soloEmpty"));
        return panel;
    }
    QList<QWidget *> rows;
    for (const QJsonObject &q : quizzes) {
        // A divider goes before every row but the first, so none is left at the top or the bottom.
        if (!rows.isEmpty())
            rows << divider();
        // These two feed the ratio that picks the score's colour; the printed figures are read
        // separately with numberOf.
        const double correct = record::number(q, QStringLiteral("correct"));
        const double total = record::number(q, QStringLiteral("total"));
        auto *name = new ClampedText(soloCategoryName(q), kit::font(14, 700), pal.text, 1);
        name->setObjectName(QStringLiteral("soloName"));
        auto *date = named(kit::label(localDateTimeText(historyDatePart(record::text(q, QStringLiteral("created_at")))), 12, 500, pal.textMuted),
            QStringLiteral("soloDate"));
        auto *left = vbox({ name, hboxStart({ new LevelBadge(record::text(q, QStringLiteral("level"))), date }, 8) }, 4);
        auto *score = named(kit::label(countOfTotal(numberOf(q, QStringLiteral("correct")), numberOf(q, QStringLiteral("total"))),
                                18, 900, scoreBandColour(answerRatio(correct, total))),
            QStringLiteral("soloScore"));
        // Keeps the score from being mirrored in a right-to-left interface, where the two numbers
        // could be read the wrong way round.
        score->setLayoutDirection(Qt::LeftToRight);
        score->setAlignment(Qt::AlignCenter);
        auto *points = named(kit::label(QStringLiteral("+") + localizeDigits(numberOf(q, QStringLiteral("points"))), 12, 700, pal.gold),
            QStringLiteral("soloPoints"));
        points->setAlignment(Qt::AlignCenter);
        auto *row = hbox({ left, vbox({ score, points }, 2) }, 10, { 1, 0 });
        row->setObjectName(QStringLiteral("soloRow"));
        rows << row;
    }
    auto *card = new AppCard(vbox(rows, 10));
    card->setObjectName(QStringLiteral("soloList"));
    return card;
}

// Builds the matches in the same form as the quiz list. A row has two separate targets: the
// rematch button, and the rest of the row, which opens the match.
QWidget *ActivityHistoryPage::buildMatchList(const QJsonObject &history)
{
    const Palette &pal = appPalette();
    const QList<QJsonObject> matches = historyItems(history.value(QStringLiteral("matches")));
    if (matches.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("sports_esports"), textFor(QStringLiteral("w_history_match_empty_title")),
            textFor(QStringLiteral("w_history_match_empty_subtitle")));
        panel->setObjectName(QStringLiteral("matchEmpty"));
        return panel;
    }
    QList<QWidget *> rows;
    QPointer<ActivityHistoryPage> self(this);
    for (const QJsonObject &m : matches) {
        if (!rows.isEmpty())
            rows << divider();
        // The outcome decides both the colour and the text. Whatever is neither a win nor a loss
        // takes gold.
        const QString outcome = record::text(m, QStringLiteral("outcome"));
        const QColor colour = outcome == QLatin1String("win") ? pal.success
            : outcome == QLatin1String("loss")               ? pal.danger2
                                                              : pal.gold;
        // A missing id becomes 0, which turns off both actions: the row opens ids from 1 upwards,
        // and rematch returns at once for 0.
        const qint64 id = record::id(m, QStringLiteral("id")).value_or(0);
        // The outcome completes the text key, so "win" looks up w_match_outcome_win. A new outcome
        // from the server needs a text of its own.
        auto *pill = new OutcomePill(textFor(QStringLiteral("w_match_outcome_") + outcome), colour);
        auto *name = new ClampedText(textFor(QStringLiteral("w_history_vs_prefix")) + u' ' + record::text(m, QStringLiteral("opponent_name")),
            kit::font(14, 700), pal.text, 1);
        name->setObjectName(QStringLiteral("matchName"));
        const LearnLang oppLang = learnLangFromCode(textOrNone(m, QStringLiteral("opponent_level_lang")));
        auto *date = kit::label(localDateTimeText(historyDatePart(record::text(m, QStringLiteral("created_at")))), 12, 500, pal.textMuted);
        auto *mid = vbox({ name, hboxStart({ new LevelBadge(record::text(m, QStringLiteral("opponent_level")), learnLangCode(oppLang)), date }, 8) }, 4);
        // The user's own score is larger and coloured by the outcome, which is why the two scores
        // are separate labels.
        auto *mine = kit::label(localizeDigits(numberOf(m, QStringLiteral("your_score"))), 18, 900, colour);
        auto *theirs = kit::label(QStringLiteral(" - ") + localizeDigits(numberOf(m, QStringLiteral("opponent_score"))), 13, 600, pal.textMuted);
        auto *score = hbox({ mine, theirs }, 0);
        score->setObjectName(QStringLiteral("matchScore"));
        // Holds the own score on the left in every interface language.
        score->setLayoutDirection(Qt::LeftToRight);
        auto *rematch = new PressScale(new RematchButton, [self, id] {
            if (self)
                auto asking = self->m_state->rematch(self, id);
        });
        rematch->setObjectName(QStringLiteral("rematchButton"));
        auto *row = new TapRow([self, id] {
            if (self && id >= 1)
                self->openPage(new MatchPage(int(id)));
        });
        row->setObjectName(QStringLiteral("matchRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(pill);
        // The middle part alone stretches, so the pill, score and button keep their widths and
        // line up from row to row.
        line->addWidget(mid, 1);
        line->addWidget(score);
        line->addWidget(rematch);
        rows << row;
    }
    auto *card = new AppCard(vbox(rows, 10));
    card->setObjectName(QStringLiteral("matchList"));
    return card;
}

// Goes through three stages: a loading view until rooms are set, a panel when there are no recent
// ones, and otherwise the list. The heading stays on top in all three.
QWidget *ActivityHistoryPage::buildPartnerTab()
{
    const Palette &pal = appPalette();
    const auto &rooms = m_state->partnerRooms();
    QList<QWidget *> heading { new IconView(QStringLiteral("history"), pal.text, 20),
        kit::label(textFor(QStringLiteral("w_sprechen_partner_my_history_title")), 15, 800, pal.text) };
    if (rooms) {
        // This is the total given by the server, which may be larger than the number of recent
        // rooms listed below.
        auto *total = new StatPill(localizeDigits(asInt(rooms->value(QStringLiteral("total")))), pal.accent);
        total->setObjectName(QStringLiteral("roomsTotal"));
        heading << total;
    }
    QList<QWidget *> col { hbox(heading, 8, { 0, 0, 0 }) };
    // The stretch at the end keeps the heading together at its start. The cast counts on hbox
    // giving its widget a QHBoxLayout.
    static_cast<QHBoxLayout *>(col.first()->layout())->addStretch(1);
    if (!rooms) {
        auto *loading = new LoadingView;
        loading->setObjectName(QStringLiteral("roomsLoading"));
        col << loading;
        return vbox(col, 12);
    }
    const QList<QJsonObject> recent = historyItems(rooms->value(QStringLiteral("recent")));
    if (recent.isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("mic"), textFor(QStringLiteral("w_history_sprechen_partner_empty_title")),
            textFor(QStringLiteral("w_history_sprechen_partner_empty_subtitle")));
        panel->setObjectName(QStringLiteral("roomsEmpty"));
        col << panel;
        return vbox(col, 12);
    }
    const auto &user = readAppState().user();
    QPointer<ActivityHistoryPage> self(this);
    QList<QWidget *> rows;
    for (const QJsonObject &room : recent) {
        // A room may have no partner yet. It then shows a question mark as avatar and the waiting
        // label as name.
        const auto partner = record::map(room, QStringLiteral("partner"));
        QList<QWidget *> parts;
        // The user's own avatar is left out when nobody is signed in, so a row has either three or
        // four parts.
        if (user) {
            const QJsonObject &m = user->map();
            parts << new UserAvatar(record::text(m, QStringLiteral("name")), textOrNone(m, QStringLiteral("photo_thumb_url")), 36,
                std::nullopt, textOrNone(m, QStringLiteral("avatar")), textOrNone(m, QStringLiteral("frame")));
        }
        const QString partnerName = partner ? record::text(*partner, QStringLiteral("name")) : QString();
        auto *partnerAvatar = new UserAvatar(partnerName.isEmpty() ? QStringLiteral("?") : partnerName,
            partner ? textOrNone(*partner, QStringLiteral("photo_thumb_url")) : std::nullopt, 36, std::nullopt,
            partner ? textOrNone(*partner, QStringLiteral("avatar")) : std::nullopt,
            partner ? textOrNone(*partner, QStringLiteral("frame")) : std::nullopt,
            partner ? record::id(*partner, QStringLiteral("id")) : std::nullopt);
        partnerAvatar->setObjectName(QStringLiteral("partnerAvatar"));
        parts << partnerAvatar;
        auto *name = new ClampedText(partner && !partnerName.isEmpty() ? partnerName : textFor(QStringLiteral("w_sprechen_partner_waiting_label")),
            kit::font(14, 700), pal.text, 2);
        name->setObjectName(QStringLiteral("partnerName"));
        // Like the match outcome, the status both picks a colour and completes a text key; "open"
        // gives gold and "active" the success colour.
        const QString status = record::text(room, QStringLiteral("status"));
        const QColor statusColour = status == QLatin1String("open") ? pal.gold
            : status == QLatin1String("active")                    ? pal.success
                                                                    : pal.textMuted;
        auto *statusText = named(kit::label(textFor(QStringLiteral("w_admin_video_calls_sp_status_") + status), 11.5, 700, statusColour),
            QStringLiteral("roomStatus"));
        parts << vbox({ name, hboxStart({ new LevelBadge(record::text(room, QStringLiteral("level"))), statusText }, 8) }, 4);
        parts << new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true);
        const qint64 roomId = record::id(room, QStringLiteral("id")).value_or(0);
        auto *row = new TapRow([self, roomId] {
            if (self)
                self->openPage(new SpeakingPartnerRoomPage(int(roomId)));
        });
        row->setObjectName(QStringLiteral("roomRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(10);
        // The part next to last is the one with the name, and it takes the spare width. It is
        // counted from the end because the first avatar may be missing: index 2 of four parts,
        // index 1 of three.
        for (int i = 0; i < parts.size(); ++i)
            line->addWidget(parts.at(i), i == parts.size() - 2 ? 1 : 0);
        rows << row;
    }
    auto *card = new AppCard(vbox(rows, 8));
    card->setObjectName(QStringLiteral("roomList"));
    col << card;
    return vbox(col, 12);
}

// Makes the whole body anew from the state and the signed-in user. No widget is updated in place,
// so whatever must outlive a change belongs in the state.
void ActivityHistoryPage::rebuild()
{
    const Palette &pal = appPalette();
    Q_UNUSED(pal);
    QList<QWidget *> items;
    // Both cards are null without a user and are then skipped, so the page also works signed out.
    if (QWidget *profile = buildProfileCard())
        items << profile;
    if (QWidget *stats = buildStatsCard())
        items << stats;

    QPointer<ActivityHistoryPage> self(this);
    auto *customize = new AppButton(textFor(QStringLiteral("w_history_customize_label")), [self] {
        if (self)
            self->openPage(new CustomizeProfilePage);
    }, BtnKind::secondary);
    customize->setIconName(QStringLiteral("palette"));
    customize->setObjectName(QStringLiteral("customizeButton"));
    customize->setExpand(true);
    auto *achievements = new AppButton(textFor(QStringLiteral("w_home_feature_achievements")), [self] {
        if (self)
            self->openPage(new AchievementsPage);
    }, BtnKind::secondary);
    achievements->setIconName(QStringLiteral("emoji_events"));
    achievements->setObjectName(QStringLiteral("achievementsButton"));
    achievements->setExpand(true);
    items << hbox({ customize, achievements }, 10, { 1, 1 });

    auto *chips = hbox({ buildTabChip(QStringLiteral("solo"), QStringLiteral("track_changes"), QStringLiteral("w_home_solo")),
                           buildTabChip(QStringLiteral("match"), QStringLiteral("sports_esports"), QStringLiteral("w_history_tab_matches")),
                           buildTabChip(QStringLiteral("sprechen"), QStringLiteral("mic"), QStringLiteral("w_history_tab_sprechen_partner")) },
        8);
    static_cast<QHBoxLayout *>(chips->layout())->addStretch(1);
    // The chips sit in a scroll area of their own, so on a narrow window they scroll sideways
    // instead of widening the page.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("historyTabs"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(chips);
    // Taken from the finished chips, so it follows their font; the extra 8 pixels leave some room
    // below them.
    scroll->setFixedHeight(chips->sizeHint().height() + 8);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which switches the background fill on for the widget it is
    // given; set earlier, it would be undone.
    chips->setAutoFillBackground(false);
    items << scroll;

    const QString tab = m_state->tab();
    QWidget *content = nullptr;
    // The partner tab is tested first because it depends on the rooms and not on the history, so a
    // failed history does not hide it.
    if (tab == QLatin1String("sprechen")) {
        content = buildPartnerTab();
    } else if (m_state->error() && !m_state->history()) {
        // The retry starts a new load, which clears the error and so brings the loading view back
        // until the answer arrives.
        QPointer<ActivityHistoryPageState> state(m_state);
        content = new ErrorView(m_state->error(), [state] {
            if (state)
                auto loading = state->load();
        });
        content->setObjectName(QStringLiteral("historyError"));
    } else if (!m_state->history()) {
        content = new LoadingView;
        content->setObjectName(QStringLiteral("historyLoading"));
    } else if (tab == QLatin1String("match")) {
        content = buildMatchList(*m_state->history());
    } else {
        content = buildSoloList(*m_state->history());
    }
    items << content;

    QWidget *next = pageList(items, true, 12);
    next->setObjectName(QStringLiteral("historyBody"));
    // The new body is remembered so that the next rebuild can name it as the one to replace.
    m_current = replaceBody(m_host, m_current, next);
}
