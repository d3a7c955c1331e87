/*
 * Drives a picker for mock exams through a state object and a widget that draws it. A tap calls a
 * method of the state, which changes its fields and emits changed(); the widget then drops its
 * content and builds it again from those fields. The exam list is fetched for one family and one
 * skill, while the level only filters what is already loaded. Requests are numbered, so an answer
 * overtaken by a newer request is thrown away. Closing an exam page fetches the list once more.
 */
#include "lessons/path/path_exams_tab.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "exams/exams_pages.h"
#include "ui/values/localized_field.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString examsFamilyTitle(const QString &family)
{
    // Anything but "osd" gets the second title, so a further entry in families() also needs its
    // own case here.
    return textFor(family == QLatin1String("osd") ? QStringLiteral("w_mock_family_osd")
                                                  : QStringLiteral("w_mock_family_netzwerk_a1"));
}

QString examsSkillIcon(const QString &skill)
{
    if (skill == QLatin1String("listening"))
        return QStringLiteral("headphones");
    if (skill == QLatin1String("reading"))
        return QStringLiteral("menu_book");
    if (skill == QLatin1String("writing"))
        return QStringLiteral("edit_note");
    // Speaking has no test of its own; an unknown skill would get the microphone too.
    return QStringLiteral("mic");
}

// A card with an icon, a title, an optional check mark and a forward chevron.
QWidget *examsRowCard(
    const QString &objectName, const QString &icon, const QString &title, bool done, std::function<void()> onTap)
{
    const Palette &pal = appPalette();
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconBadge(icon, std::nullopt, 40));
    QLabel *label = kit::label(title, 15, 700, pal.text);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("examsRowTitle"));
    // The stretch hands the title the spare width, which pushes the check mark and the chevron to
    // the far end.
    row->addWidget(label, 1);
    if (done) {
        auto *check = new IconView(QStringLiteral("check_circle"), pal.success, 22);
        check->setObjectName(QStringLiteral("examsDone"));
        row->addWidget(check);
    }
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true));
    auto *card = new AppCard(body, QMargins(14, 12, 14, 12));
    if (done)
        card->setColor(kit::blend(kit::alpha(pal.success, 0.10), pal.surface));
    QWidget *tappable = tappableCard(card, std::move(onTap));
    // The name goes on the outer widget, the one that takes the tap, and not on the card inside
    // it.
    tappable->setObjectName(objectName);
    return tappable;
}

} // namespace

PathExamsTabState::PathExamsTabState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

QStringList PathExamsTabState::families()
{
    return { QStringLiteral("osd"), QStringLiteral("netzwerk_a1") };
}

QStringList PathExamsTabState::levels()
{
    return { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
        QStringLiteral("C1") };
}

QStringList PathExamsTabState::skills()
{
    return { QStringLiteral("listening"), QStringLiteral("reading"), QStringLiteral("writing"),
        QStringLiteral("speaking") };
}

// Before a list has arrived or a level is set the result is empty. The comparison is exact: with
// "A2" chosen, entries of level A1, A2 and A2 give the last two.
QList<QJsonObject> PathExamsTabState::listedExams() const
{
    QList<QJsonObject> out;
    if (!m_exams || !m_level)
        return out;
    for (const QJsonObject &e : *m_exams)
        if (asText(e.value(QStringLiteral("level"))) == *m_level)
            out << e;
    return out;
}

void PathExamsTabState::chooseFamily(const QString &family)
{
    // Nothing is fetched here, since load() also needs a skill and back() has cleared it.
    m_family = family;
    if (!m_level)
        m_level = AppState::instance().currentLevel();
    Q_EMIT changed();
}

void PathExamsTabState::back()
{
    m_family.reset();
    // Without this the next family would open on the previous skill instead of the hint to pick
    // one.
    m_skill.reset();
    m_exams.reset();
    m_error = nullptr;
    Q_EMIT changed();
}

void PathExamsTabState::chooseLevel(const QString &level)
{
    m_level = level;
    Q_EMIT changed();
}

// The skill is taken by value so that the coroutine owns it: the string captured by the tapped
// chip may be gone once the chips have been rebuilt.
QCoro::Task<void> PathExamsTabState::chooseSkill(QString skill)
{
    m_skill = std::move(skill);
    // load() returns without a signal when no family is chosen, so the new skill is announced
    // here.
    Q_EMIT changed();
    co_await load();
}

QCoro::Task<void> PathExamsTabState::load()
{
    if (!m_family || !m_skill)
        co_return;
    // The object can be deleted while the request is out. After the await this pointer has to be
    // tested before any member is read.
    QPointer<PathExamsTabState> self(this);
    // Tapping reading while listening is still loading raises the number from 1 to 2; the
    // listening answer then comes back with 1 and is dropped.
    const int request = ++m_request;
    // List and error are both emptied before the signal, because that is the combination
    // buildFamily() draws as loading.
    m_exams.reset();
    m_error = nullptr;
    Q_EMIT changed();

    const QString skill = *m_skill;
    const QString family = *m_family;
    QString action;
    ApiQuery query;
    // The listening list is requested without the family; the other three send it along.
    if (skill == QLatin1String("listening")) {
        action = QStringLiteral("listening_exams");
    } else if (skill == QLatin1String("reading")) {
        action = QStringLiteral("lesen_quizzes");
        query = { { QStringLiteral("family"), family }, { QStringLiteral("section"), QStringLiteral("lesen") } };
    } else if (skill == QLatin1String("writing")) {
        action = QStringLiteral("writing_exams");
        query = { { QStringLiteral("family"), family } };
    } else {
        action = QStringLiteral("sprechen_exams");
        query = { { QStringLiteral("family"), family } };
    }
    QJsonValue answer;
    // The exception is kept for later, so that success and failure both pass the same check for an
    // outdated answer.
    std::exception_ptr failure;
    try {
        answer = co_await ApiClient::instance().get(action, query);
    } catch (...) {
        failure = std::current_exception();
    }
    // The tab was left, or a newer request went out.
    if (!self || request != m_request)
        co_return;
    // One of the two fields is set and the other stays empty. An empty list still counts as loaded
    // and leads to the "none" text, not to the loading view.
    if (failure)
        m_error = failure;
    else
        m_exams = asMapItems(answer);
    Q_EMIT changed();
}

QCoro::Task<void> PathExamsTabState::openExam(qint64 examId)
{
    // The screen is held weakly and reads as null once it has been destroyed.
    if (!m_skill || !m_screen)
        co_return;
    QPointer<PathExamsTabState> self(this);
    QWidget *page = nullptr;
    if (*m_skill == QLatin1String("listening"))
        page = new ListeningExamPage(examId);
    else if (*m_skill == QLatin1String("reading"))
        page = new LesenQuizPage(examId);
    else if (*m_skill == QLatin1String("writing"))
        page = new WritingExamPage(examId);
    else
        page = new SprechenExamPage(examId);
    co_await pushPage(m_screen, page);
    // The tab may have been destroyed while the exam page was open. The reload lets the completion
    // marks follow what happened there.
    if (self)
        co_await self->load();
}

// ---------------------------------------------------------------- PathExamsTab

PathExamsTab::PathExamsTab(QWidget *parent)
    : QWidget(parent)
    , m_state(new PathExamsTabState(this, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pathExamsTab"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The state has not emitted anything yet, so the first content is built by hand below.
    connect(m_state, &PathExamsTabState::changed, this, &PathExamsTab::rebuild);
    rebuild();
}

QWidget *PathExamsTab::buildFamilies()
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The tap handlers hold the state weakly and test it, so a late tap does nothing once the
    // state is gone.
    QPointer<PathExamsTabState> state(m_state);
    for (const QString &family : PathExamsTabState::families()) {
        col->addWidget(examsRowCard(QStringLiteral("examsFamily_") + family,
            family == QLatin1String("osd") ? QStringLiteral("workspace_premium") : QStringLiteral("auto_stories"),
            examsFamilyTitle(family), false, [state, family] {
                if (state)
                    state->chooseFamily(family);
            }));
    }
    return box;
}

// A family must be chosen, because the title dereferences it; rebuild() calls this only in that
// case.
QWidget *PathExamsTab::buildFamily()
{
    const Palette &pal = appPalette();
    const PathExamsTabState &s = *m_state;
    QPointer<PathExamsTabState> state(m_state);
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *head = new QHBoxLayout;
    auto *back = new IconButton(QStringLiteral("arrow_back"), uiText("بازگشت", "Back", "Zurück"), [state] {
        if (state)
            state->back();
    });
    back->setMirrored(true);
    back->setObjectName(QStringLiteral("examsBack"));
    head->addWidget(back);
    head->addWidget(kit::label(examsFamilyTitle(*s.family()), 17, 800, pal.text), 1);
    col->addLayout(head);

    auto *levelRow = new QWidget;
    auto *levels = new QHBoxLayout(levelRow);
    levels->setContentsMargins(0, 0, 0, 0);
    levels->setSpacing(8);
    for (const QString &level : PathExamsTabState::levels()) {
        // While no level is set the comparison is false, so no chip is highlighted.
        auto *chip = new LevelTag(level, s.level() == level, std::nullopt, [state, level] {
            if (state)
                state->chooseLevel(level);
        });
        chip->setObjectName(QStringLiteral("examsLevel_") + level);
        levels->addWidget(chip);
    }
    levels->addStretch(1);
    auto *levelScroll = new QScrollArea;
    levelScroll->setWidget(levelRow);
    levelScroll->setWidgetResizable(true);
    levelScroll->setFrameShape(QFrame::NoFrame);
    levelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is pinned to the height of the chips plus 4 pixels, otherwise it would claim
    // more vertical room than one row.
    levelScroll->setFixedHeight(levelRow->sizeHint().height() + 4);
    levelScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    col->addWidget(levelScroll);

    auto *skillBox = new QWidget;
    auto *skills = new FlowLayout(skillBox, 8, 8);
    for (const QString &skill : PathExamsTabState::skills()) {
        auto *chip = new LevelTag(
            textFor(QStringLiteral("w_home_skill_") + skill), s.skill() == skill, std::nullopt, [state, skill] {
                // The returned task goes out of scope at once, but the coroutine carries on by
                // itself.
                if (state)
                    auto run = state->chooseSkill(skill);
            });
        chip->setObjectName(QStringLiteral("examsSkill_") + skill);
        skills->addWidget(chip);
    }
    col->addWidget(skillBox);

    const auto centred = [&pal](const QString &key) {
        QLabel *l = kit::label(textFor(key), 14, 500, pal.textSecondary);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter);
        l->setObjectName(key);
        return l;
    };
    // The order of these tests matters: a missing skill hides everything else, an error comes
    // before the loading view, and an empty filter result is only reported once a list is there.
    if (!s.skill()) {
        col->addWidget(centred(QStringLiteral("path_exams_pick_skill")));
    } else if (s.error()) {
        col->addWidget(new ErrorView(s.error(), [state] {
            if (state)
                auto run = state->load();
        }));
    } else if (!s.exams()) {
        col->addWidget(new LoadingView());
    } else if (const QList<QJsonObject> listed = s.listedExams(); !listed.isEmpty()) {
        const QString icon = examsSkillIcon(*s.skill());
        // Titles are asked for in Persian or German when the interface uses one of them, and in
        // English otherwise.
        const QString ui = uiLanguageCode();
        for (const QJsonObject &exam : listed) {
            const qint64 id = asInt(exam.value(QStringLiteral("id")));
            // Only a JSON true counts as done; a missing field, 1 or "true" does not.
            const bool done = exam.value(QStringLiteral("has_completed_before")) == QJsonValue(true);
            col->addWidget(examsRowCard(QStringLiteral("examsEntry_%1").arg(id), icon,
                localizedField(
                    exam, ui == QLatin1String("fa") || ui == QLatin1String("de") ? ui : QStringLiteral("en")),
                done, [state, id] {
                    if (state)
                        auto run = state->openExam(id);
                }));
        }
    } else {
        col->addWidget(centred(QStringLiteral("path_exams_none")));
    }
    return box;
}

void PathExamsTab::rebuild()
{
    if (m_content) {
        // This often runs inside a tap handler of the old content, so deletion waits for the event
        // loop. Hiding it first keeps old and new from showing together.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = m_state->family() ? buildFamily() : buildFamilies();
    m_column->addWidget(m_content);
}
