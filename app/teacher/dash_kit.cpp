/*
 * Provides the common base of the teacher screens: the lifetime check for async state, the page
 * frame that admits only teachers, and small helpers for layout, names and dates. A page builds
 * its content when first shown, then starts its loads once per app generation. Changes of role,
 * generation or language lead back to rebuild, which updates the content in place if it can and
 * otherwise replaces it. State objects pair a generation noted before a request with isLive after
 * it, so late replies can be dropped.
 */
#include "teacher/dash_kit.h"

#include "api/api_errors.h"
#include "core/ui_language_state.h"
#include "state/app_state.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTimeZone>
#include <QVBoxLayout>

// ---------------------------------------------------------------- state

DashState::DashState(QObject *parent) : QObject(parent) {}

DashState::~DashState() { m_closed = true; }

void DashState::close() { m_closed = true; }

quint64 DashState::generationNow() { return AppState::instance().generation(); }

// False for good once the state is closed, and false for a generation that the app has moved past.
// A coroutine should ask again after each wait, since either can happen meanwhile.
bool DashState::isLive(quint64 generation) const
{
    return !m_closed && AppState::instance().isCurrent(generation);
}

// The arguments are taken by value because they must outlive the caller's statement while the
// coroutine waits. An exception from the action does not reach the caller: it is shown on the
// context and the result comes back without ok being set. If the context is gone, the action still
// finishes, but no toast appears.
QCoro::Task<ActionResult> runWithToast(
    QPointer<QWidget> context, std::function<QCoro::Task<QJsonValue>()> action, QString successKey)
{
    ActionResult result;
    try {
        result.data = co_await action();
        result.ok = true;
    } catch (...) {
        if (context)
            showApiError(context, std::current_exception());
        co_return result;
    }
    if (context && !successKey.isEmpty())
        showToast(context, trWeb(successKey));
    co_return result;
}

// ---------------------------------------------------------------- page

DashPage::DashPage(QWidget *parent) : TitledPage(QString(), new QWidget, parent)
{
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Starting values for the comparison in onAppStateChanged, so that a first unrelated signal is
    // not taken for a change.
    m_wasTeacher = isTeacher();
    m_generation = AppState::instance().generation();
    connect(&AppState::instance(), &AppState::changed, this, &DashPage::onAppStateChanged);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &DashPage::rebuild);
}

// Content is built at the first show and not in the constructor, where a derived page would not
// exist yet. Later shows neither rebuild nor reload.
void DashPage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    rebuild();
    maybeStart();
}

void DashPage::maybeStart()
{
    if (!m_shown || !isTeacher())
        return;
    const quint64 generation = AppState::instance().generation();
    if (m_loadedFor == generation)
        return;
    // Noted before the loads start, so a call that comes back here meanwhile can't start them
    // twice. Generation 7 loads once however often this runs; a move to 8 loads again.
    m_loadedFor = generation;
    startLoads();
}

void DashPage::onAppStateChanged()
{
    const bool teacher = isTeacher();
    const quint64 generation = AppState::instance().generation();
    // The signal also comes for changes that don't concern the page; only a new role or generation
    // goes on. Before the first show the new values are just recorded, as showEvent builds from
    // the current state anyway.
    if (teacher == m_wasTeacher && generation == m_generation)
        return;
    m_wasTeacher = teacher;
    m_generation = generation;
    if (!m_shown)
        return;
    rebuild();
    maybeStart();
}

void DashPage::rebuild()
{
    appBar()->setTitle(pageTitle());
    // An update in place is tried only if the present content was built for a teacher and the user
    // still is one. A true result from updateContent means that nothing needs replacing.
    if (m_content && m_contentForTeacher && isTeacher() && updateContent())
        return;
    // Read before the old content goes. It is set again one event loop turn later, because a
    // scroll bar clamps its value to its range, and the new content has no full range until it is
    // laid out.
    int scrolled = 0;
    if (m_content) {
        if (auto *scroll = m_content->findChild<QScrollArea *>())
            scrolled = scroll->verticalScrollBar()->value();
        // Hidden at once, since deleteLater keeps the widget until control returns to the event
        // loop. Deleting it directly could destroy a button whose click handler led to this
        // rebuild.
        m_content->hide();
        m_content->deleteLater();
    }
    const bool teacher = isTeacher();
    gateShown(teacher);
    QWidget *content = teacher ? buildContent() : makeNotTeacherNotice();
    m_content = content;
    m_contentForTeacher = teacher;
    m_box->addWidget(content);
    content->show();
    // A rebuild after a change keeps the place the teacher scrolled to.
    if (scrolled > 0)
        if (QPointer<QScrollArea> scroll = content->findChild<QScrollArea *>())
            QTimer::singleShot(0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

QWidget *makeNotTeacherNotice()
{
    auto *panel = new MessagePanel(QStringLiteral("school"), trWeb(QStringLiteral("teacher_dash_not_teacher_title")),
        trWeb(QStringLiteral("teacher_dash_not_teacher_subtitle")));
    panel->setObjectName(QStringLiteral("notTeacherNotice"));
    return panel;
}

QWidget *dashColumn(const QList<QWidget *> &items) { return new PageList(items, 760, QMargins(16, 8, 16, 32)); }

// ---------------------------------------------------------------- helpers

SectionHeading::SectionHeading(const QString &text, const QString &icon, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionHeading"));
    const Palette &pal = appPalette();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(6);
    if (!icon.isEmpty())
        row->addWidget(new IconView(icon, pal.textMuted, 14));
    auto *title = kit::label(text, 12.5, 800, pal.textMuted);
    title->setWordWrap(true);
    row->addWidget(title, 1);
}

TapRow::TapRow(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

// Child widgets that accept the press, such as buttons, keep their own clicks; a tap elsewhere in
// the row ends up here.
void TapRow::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

QWidget *equalPair(QWidget *a, QWidget *b)
{
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Equal stretch factors split the width evenly, as far as the minimum sizes of the two allow.
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return pair;
}

void alignToReadingStart(QLabel *label)
{
    // AlignAbsolute is needed because Qt otherwise mirrors left and right in a right-to-left
    // widget, which would undo the choice made here.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    label->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

QString nameFirstLine(const QString &name, const QString &separator, const QString &rest)
{
    // The two characters isolate the name, so its direction comes from its own letters and does
    // not disturb the text after it. In Persian a right-to-left mark goes in front, so the line
    // reads from the right even when the name is in Latin letters.
    QString line = QChar(0x2068) + name + QChar(0x2069) + separator + rest;
    if (uiLanguageCode() == QLatin1String("fa"))
        line.prepend(QChar(0x200F));
    return line;
}

QLabel *captionText(const QString &text, std::optional<QColor> color)
{
    auto *label = kit::label(text, 11.5, 500, color.value_or(appPalette().textMuted));
    label->setWordWrap(true);
    // Without this QLabel guesses the format, and text containing tags would be rendered as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

PersonAvatar *avatarFromMap(const QJsonObject &map, int size, const QString &idKey)
{
    const QJsonValue name = map.contains(QStringLiteral("name")) ? map.value(QStringLiteral("name"))
                                                                : map.value(QStringLiteral("user_name"));
    qint64 userId = 0;
    // The first key that is present and not null wins, and idKey goes first: with idKey "user_id",
    // {id: 5, user_id: 9} gives 9. If none is present the id stays 0.
    for (const QString &key : {idKey, QStringLiteral("id"), QStringLiteral("user_id")}) {
        const QJsonValue v = map.value(key);
        if (v.isUndefined() || v.isNull())
            continue;
        userId = asInt(v);
        break;
    }
    const QString photo = asText(map.value(QStringLiteral("photo_thumb_url")));
    // Keeps a missing or null entry apart from an empty text, which is passed on as it is.
    auto optionalText = [&map](const char *key) -> std::optional<QString> {
        const QJsonValue v = map.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return asText(v);
    };
    return new PersonAvatar(asText(name), photo.isEmpty() ? std::nullopt : std::optional<QString>(photo), size,
        std::nullopt, optionalText("avatar"), optionalText("frame"), userId);
}

QString localizedName(const QJsonObject &map, const QString &baseKey, const QString &enKey, const QString &deKey)
{
    const QString base = asText(map.value(baseKey));
    const QString en = asText(map.value(enKey));
    const QString de = asText(map.value(deKey));
    QStringList order;
    // The UI language's own text comes first, the others follow as fallbacks. With only an English
    // text, a German UI shows the English one; if all three are empty the result is empty.
    switch (uiLang()) {
    case Lang::de:
        order = {de, en, base};
        break;
    case Lang::en:
        order = {en, de, base};
        break;
    case Lang::fa:
        order = {base, en, de};
        break;
    }
    for (const QString &text : order)
        if (!text.isEmpty())
            return text;
    return QString();
}

QString localizedTitle(const QJsonObject &map)
{
    return localizedName(map, QStringLiteral("title_fa"), QStringLiteral("title_en"), QStringLiteral("title_de"));
}

QString formatIsoDate(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + twoDigits(date.month()) + QLatin1Char('-')
        + twoDigits(date.day());
}

QString serverDateTimeText(const QDateTime &moment)
{
    // The server keeps Iran time, a fixed +03:30 with no daylight saving.
    const QDateTime wall = moment.toUTC().addSecs(3 * 3600 + 30 * 60);
    // Day and time are both read from the shifted moment, as the shift can cross midnight: 21:00
    // UTC on 5 March becomes 00:30 on 6 March.
    const QDate d = wall.date();
    const QTime t = wall.time();
    return formatIsoDate(d) + QLatin1Char(' ') + twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute())
        + QLatin1Char(':') + twoDigits(t.second());
}

qint64 courseIdOf(const QJsonObject &course) { return asInt(course.value(QStringLiteral("id"))); }

CourseTab::CourseTab(const QJsonObject &course, QWidget *parent) : QWidget(parent), m_course(course) {}

// Only stores the new course and redraws nothing; a tab that shows course data overrides this to
// refresh itself.
void CourseTab::setCourse(const QJsonObject &course) { m_course = course; }
