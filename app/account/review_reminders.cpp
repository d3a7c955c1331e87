/*
 * Loads the reminder choices, shows them as switch rows and posts each change, next to rows for
 * sharing, inviting and the questions page. ReviewPrefsSheetState holds the values and talks to
 * the server; ReviewPrefsSheet only draws them and rebuilds its rows whenever the state emits
 * changed(). A tap runs save(), which alters the local copy and emits first, then posts, and takes
 * the change back if the post fails. The coroutines can outlive the widgets, so they hold a
 * QPointer to the state and test it after waiting.
 */
#include "account/review_reminders.h"

#include "account/faq_page.h"
#include "ui/learning/course_home/share_card.h"
#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "duels/duels_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>
#include <memory>

namespace {

// These names serve as record fields, as request body keys and as keys of m_changes. The switches
// in rebuild() spell two of them out again, so a renamed key has to change there too.
const QString kOn = QStringLiteral("srs_on");
const QString kHour = QStringLiteral("srs_hour");
const QString kWeekly = QStringLiteral("weekly_email");

// A missing field, 2 or the text "1" all count as off. A record without srs_on therefore reads as
// off, although a default ReviewPrefs has the reminder on.
bool isOnValue(const QJsonValue &v)
{
    return (v.isBool() && v.toBool()) || (v.isDouble() && v.toDouble() == 1.0);
}

// The static inside a function is built on first use, whatever the order in which other statics
// are set up. An empty picker stands for showHourDial.
ReviewPrefsSheetState::HourPicker &hourPicker()
{
    static ReviewPrefsSheetState::HourPicker picker;
    return picker;
}

} // namespace

std::optional<ReviewPrefs> parseReviewPrefs(const QJsonObject &record)
{
    ReviewPrefs prefs;
    prefs.on = isOnValue(record.value(kOn));
    prefs.weekly = isOnValue(record.value(kWeekly));
    const QJsonValue hour = record.value(kHour);
    // Examples: null gives 18, 25 gives 23 and -3 gives 0. The text "7" makes the whole record
    // unusable, and load() then leaves the section hidden.
    if (hour.isUndefined() || hour.isNull())
        prefs.hour = 18;
    else if (hour.isDouble())
        prefs.hour = int(asWhole(hour, {.min = 0, .max = 23, .outside = OutOfRange::Clamp}).value_or(18));
    else
        return std::nullopt;
    return prefs;
}

// ---------------------------------------------------------------- state

void ReviewPrefsSheetState::setHourPicker(HourPicker picker) { hourPicker() = std::move(picker); }

// The sheet is both the parent and the place for dialogs and errors, so the state is deleted
// together with it.
ReviewPrefsSheetState::ReviewPrefsSheetState(QWidget *sheet) : QObject(sheet), m_sheet(sheet) {}

QString ReviewPrefsSheetState::hourText() const
{
    // Padded to two digits: 7 gives "07:00", 18 gives "18:00".
    const QString text = QStringLiteral("%1:00").arg(m_prefs.hour, 2, 10, QLatin1Char('0'));
    return uiLang() == Lang::fa ? toPersianDigits(text) : text;
}

QCoro::Task<void> ReviewPrefsSheetState::load()
{
    QPointer<ReviewPrefsSheetState> self(this);
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("review_prefs"));
        // The state may be gone after the wait; no member may be touched before this test.
        if (!self)
            co_return;
        const std::optional<ReviewPrefs> prefs = parseReviewPrefs(answer.toObject());
        if (!prefs)
            co_return;
        m_prefs = *prefs;
        // Set before changed(), because the rebuild it triggers asks loaded() whether to show
        // anything.
        m_loaded = true;
        Q_EMIT changed();
    } catch (...) {
        // The section stays hidden; there is no retry.
    }
}

// Changes the local copy only; the caller emits changed(). For the two switches just 1 means on,
// and an unknown key changes nothing.
void ReviewPrefsSheetState::apply(const QString &key, int value)
{
    if (key == kOn)
        m_prefs.on = value == 1;
    else if (key == kWeekly)
        m_prefs.weekly = value == 1;
    else if (key == kHour)
        m_prefs.hour = value;
}

QCoro::Task<void> ReviewPrefsSheetState::save(QString key, int value)
{
    QPointer<ReviewPrefsSheetState> self(this);
    const ReviewPrefs before = m_prefs;
    // Numbers the change within its key. Switch the reminder off (1) and on again (2): if the
    // first post fails, the counter reads 2, not 1, and the newer choice stays.
    const int change = ++m_changes[key];
    apply(key, value);
    Q_EMIT changed();
    try {
        QJsonObject body{{key, value}};
        co_await ApiClient::instance().post(QStringLiteral("review_prefs"), body);
    } catch (...) {
        if (!self)
            co_return;
        // Only this key goes back, and only when nothing newer was chosen for it meanwhile.
        if (m_changes.value(key) == change) {
            // apply() takes an int, so the two flags go back as 0 or 1 and the hour as it is.
            const int old = key == kOn ? int(before.on) : key == kWeekly ? int(before.weekly) : before.hour;
            apply(key, old);
            Q_EMIT changed();
        }
        // Shown even when the value was not put back, since the post failed either way.
        showApiError(m_sheet, std::current_exception());
    }
}

QCoro::Task<void> ReviewPrefsSheetState::pickHour()
{
    QPointer<ReviewPrefsSheetState> self(this);
    // A copy kept for the whole wait, so setHourPicker() can swap the shared picker without
    // destroying the one that is running.
    const HourPicker picker = hourPicker() ? hourPicker() : HourPicker(showHourDial);
    const std::optional<QTime> picked = co_await picker(m_sheet, m_prefs.hour);
    if (!self || !picked || !picked->isValid())
        co_return;
    // Only the hour is kept: a picked 07:30 is saved as 7.
    co_await save(kHour, picked->hour());
}

// ---------------------------------------------------------------- sheet

ReviewPrefsSheet::ReviewPrefsSheet(QWidget *parent) : QWidget(parent), m_state(new ReviewPrefsSheetState(this))
{
    setObjectName(QStringLiteral("reviewPrefsSheet"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Connected before load() starts, so the sheet cannot miss its changed(). The first rebuild()
    // hides the still empty sheet.
    connect(m_state, &ReviewPrefsSheetState::changed, this, &ReviewPrefsSheet::rebuild);
    rebuild();
    auto loading = m_state->load();
}

void ReviewPrefsSheet::rebuild()
{
    if (m_body) {
        // save() emits changed() while the tapped switch is still handling its click, so the old
        // rows are hidden now and deleted later rather than at once.
        m_body->hide();
        m_body->deleteLater();
        m_body = nullptr;
    }
    setVisible(m_state->loaded());
    if (!m_state->loaded())
        return;
    const Palette &pal = appPalette();
    const ReviewPrefs &prefs = m_state->prefs();
    QPointer<ReviewPrefsSheetState> state(m_state);
    QList<QWidget *> rows;
    auto *reminder = new RowSwitch(prefs.on, [state](bool on) {
        if (state)
            auto run = state->save(QStringLiteral("srs_on"), on ? 1 : 0);
    });
    reminder->setObjectName(QStringLiteral("reminderSwitch"));
    auto *reminderRow = new ActionRow(QStringLiteral("notifications_active"), pal.streak, textFor(QStringLiteral("rs_title")),
        textFor(QStringLiteral("rs_srs")), reminder);
    reminderRow->setObjectName(QStringLiteral("reminderRow"));
    rows << reminderRow;
    // The hour row exists only while the reminder is on; switching it brings the row in or out
    // through the next rebuild.
    if (prefs.on) {
        auto *hourRow = new ActionRow(QStringLiteral("schedule"), pal.accent, textFor(QStringLiteral("rs_hour")),
            m_state->hourText(), nullptr, [state] {
                if (state)
                    auto run = state->pickHour();
            });
        hourRow->setObjectName(QStringLiteral("reminderHourRow"));
        hourRow->setProperty("subtitle", m_state->hourText());
        rows << hourRow;
    }
    auto *weekly = new RowSwitch(prefs.weekly, [state](bool on) {
        if (state)
            auto run = state->save(QStringLiteral("weekly_email"), on ? 1 : 0);
    });
    weekly->setObjectName(QStringLiteral("weeklySwitch"));
    auto *weeklyRow = new ActionRow(QStringLiteral("mark_email_unread"), pal.accent2, textFor(QStringLiteral("rs_weekly")),
        textFor(QStringLiteral("rs_weekly_hint")), weekly);
    weeklyRow->setObjectName(QStringLiteral("weeklyRow"));
    rows << weeklyRow;
    m_body = new ActionRowGroup(rows);
    layout()->addWidget(m_body);
}

// ---------------------------------------------------------------- block

RemindersAndSharingBlock::RemindersAndSharingBlock(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("remindersBlock"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Without a user and a token there is no reminder sheet, and so no request for the preferences
    // either.
    if (readAppState().user() && ApiClient::instance().hasToken()) {
        col->addWidget(new ReviewPrefsSheet);
        auto *gap = new QWidget;
        gap->setFixedHeight(12);
        col->addWidget(gap);
    }
    const Palette &pal = appPalette();
    QPointer<RemindersAndSharingBlock> self(this);
    auto *share = new ActionRow(QStringLiteral("share"), pal.accent, textFor(QStringLiteral("share_progress")), QString(),
        nullptr, [self] { auto run = shareProgress(QPointer<QWidget>(self.data())); });
    share->setObjectName(QStringLiteral("rowShareProgress"));
    auto *invite = new ActionRow(QStringLiteral("person_add"), pal.accent2, textFor(QStringLiteral("share_invite")),
        textFor(QStringLiteral("share_invite_sub")), nullptr, [self] { auto run = shareInviteLink(QPointer<QWidget>(self.data())); });
    invite->setObjectName(QStringLiteral("rowInvite"));
    auto *faq = new ActionRow(QStringLiteral("help"), pal.gold, textFor(QStringLiteral("faq_title")),
        textFor(QStringLiteral("faq_sub")), nullptr, [self] {
            if (self)
                auto pushing = pushPage(self, new FaqPage);
        });
    faq->setObjectName(QStringLiteral("rowFaq"));
    col->addWidget(new ActionRowGroup({share, invite, faq}));
}

QCoro::Task<void> RemindersAndSharingBlock::shareProgress(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    // The user's values are read into locals before the dialog is awaited, so the card shows the
    // state at the tap.
    const auto &user = readAppState().user();
    const qint64 streak = user ? user->streakCount() : 0;
    const QString level = user ? userLevelLabel(*user) : QStringLiteral("A1");
    const qint64 points = user ? user->points() : 0;
    ShareCard card;
    card.headline = textFor(QStringLiteral("share_card_streak"), {{QStringLiteral("n"), streak}});
    card.lines = {textFor(QStringLiteral("share_card_level"), {{QStringLiteral("l"), level}}),
        textFor(QStringLiteral("share_card_points"), {{QStringLiteral("n"), points}})};
    card.icon = QStringLiteral("local_fire_department");
    const QString text = shareText();
    co_await showShareCardDialog(context, card, text);
}

QCoro::Task<std::optional<QTime>> showHourDial(QPointer<QWidget> context, int hour)
{
    // The hour is held to 0..23 because QTime(24, 0) would be invalid; 30 opens the dial at 23.
    co_return co_await showTimeDial(context, QTime(qBound(0, hour, 23), 0),
        TimeDialOptions{.minutes = false, .help = textFor(QStringLiteral("rs_hour"))});
}
