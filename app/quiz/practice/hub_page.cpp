/*
 * Builds the practice tab from a snapshot of the level, the packs and the sign-in state, and
 * rebuilds it whenever one of its sources signals a change. Signals and returning flows queue a
 * build, which picks one view, gathers topics, finished counts and mistakes from the local
 * database or the server, and replaces the top part and the list. The search row stays in place
 * between them, and typing redraws just the list from the data of the last full build. Server
 * requests start after the build that wanted them and report back through the page state. Taps
 * start coroutines that wait for the opened page and then queue another build.
 */
#include "quiz/practice/hub_page.h"

#include "citizenship/citizenship_pages.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "core/user_profile.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "quiz/practice/mistakes_page.h"
#include "quiz/practice/no_pack_prompt.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_filter.h"
#include "quiz/practice/topic_filter_sheet.h"
#include "quiz/practice/topic_practice_start.h"
#include "quiz/practice/topic_subcategories_page.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/sign_in_gates.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/cefr_level.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "videos/videos_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Widest the content column may get. On a narrower page the column takes 100 of the 102 stretch
// parts between its two side stretches, so it nearly fills the width; on a wider one it stops at
// 760 and the stretches centre it.
constexpr int kHubColumn = 760;

// Plain text format makes a title or translation that contains markup characters appear as written
// instead of being read as rich text. The colour goes into the label's own palette, so a label
// keeps the colour it was built with until the next build makes a new one.
QLabel *hubLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(kit::font(size, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

// One stat of the totals row: icon, value and label on one line.
QWidget *hubInlineStat(const QString &icon, qint64 value, const QString &label, const QColor &color)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new IconView(icon, color, 16), 0, Qt::AlignVCenter);
    auto *number = hubLabel(localizeDigits(value), 13, 800, pal.text);
    // Wrapping is turned off again for both labels, otherwise a narrow row would break inside one
    // stat rather than between two.
    number->setWordWrap(false);
    number->setObjectName(QStringLiteral("hubStatValue"));
    row->addWidget(number, 0, Qt::AlignVCenter);
    auto *text = hubLabel(label, 12, 500, pal.textSecondary);
    text->setWordWrap(false);
    row->addWidget(text, 0, Qt::AlignVCenter);
    return w;
}

// Takes the pointer by reference and leaves it null, so dropping the same part twice, or one that
// was never built, does nothing.
void hubDrop(QWidget *&w)
{
    if (!w)
        return;
    // It may hold the control being clicked: out of the tree now, deleted later.
    w->hide();
    // Leaving the parent also takes the widget out of its layout and out of findChildren, so
    // lookups made before the real deletion no longer find the old part.
    w->setParent(nullptr);
    w->deleteLater();
    w = nullptr;
}

} // namespace

// Makes the lasting frame once: a slot for the top part, the search row and a slot for the list,
// in that order. Builds replace just the contents of the two slots, so anything placed directly in
// the column survives them.
TrainingHubPage::TrainingHubPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("nav_training")), new QWidget, parent)
    , m_state(new TrainingHubPageState(this))
{
    setObjectName(QStringLiteral("trainingHubPage"));
    auto *bodyBox = new QVBoxLayout(body());
    bodyBox->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(body());
    m_scroll->setObjectName(QStringLiteral("hubScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bodyBox->addWidget(m_scroll);
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 12, 16, 28);
    auto *column = new QWidget;
    column->setMaximumWidth(kHubColumn);
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    m_topBox = new QVBoxLayout;
    m_topBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_topBox);

    // The search row stays across builds so typing keeps its focus.
    m_searchRow = new QWidget;
    m_searchRow->setObjectName(QStringLiteral("hubSearchRow"));
    auto *searchRow = new QHBoxLayout(m_searchRow);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(8);
    // Typing changes only the list: the rest of the page is not read again for every letter.
    QPointer<TrainingHubPage> self(this);
    m_search = new SearchField(textFor(QStringLiteral("train_search")), [self](const QString &text) {
        if (!self)
            return;
        // Written straight into the state without emitting changed, because that signal is wired
        // to a full build.
        self->m_state->searchText = text;
        self->scheduleListRebuild();
    });
    m_search->edit()->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    col->addWidget(m_searchRow);
    m_listBox = new QVBoxLayout;
    m_listBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_listBox);
    col->addStretch(1);
    m_scroll->setWidget(holder);

    // The state, the app state and the UI language lead to the same queued build, so several of
    // them firing together cost one build.
    connect(m_state, &TrainingHubPageState::changed, this, &TrainingHubPage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &TrainingHubPage::scheduleRebuild);
    // The first build runs at once, so the page has content before it is shown. It is not visible
    // yet, so this build asks the server for nothing; the build queued by showEvent does that.
    rebuild();
}

// Reads everything a build depends on in one go, so the view, the top part and the list of that
// build are decided from the same values.
HubFacts TrainingHubPage::facts() const
{
    const AppState &app = readAppState();
    HubFacts f;
    f.online = app.online();
    f.signedIn = kit::isSignedIn();
    f.level = app.currentLevel();
    PackManager &packs = PackManager::instance();
    try {
        f.downloaded = packs.downloadedLevels();
        f.anyPack = packs.hasAnyPack();
    } catch (const std::exception &e) {
        // No readable database (being opened for another language): as without packs.
        qWarning("training hub packs: %s", e.what());
        // Both fields are reset together: the levels may have been read before the second call
        // failed, and a filled level list beside anyPack being false would contradict itself.
        f.downloaded.clear();
        f.anyPack = false;
    }
    return f;
}

// Names the set of server topics that belongs to the current language, level and learner. With
// language code de, level B1 and user id 42 the key is "de:B1@42"; for a guest it ends at the
// sign, "de:B1@".
QString TrainingHubPage::serverKeyFor(const HubFacts &facts) const
{
    // The learner is part of the key: counts of one account never show under another.
    const std::optional<UserProfile> &user = readAppState().user();
    return learnLangCode(readAppState().currentLearnLang()) + QLatin1Char(':') + facts.level + QLatin1Char('@')
        + (facts.signedIn && user ? QString::number(user->id()) : QString());
}

void TrainingHubPage::showEvent(QShowEvent *e)
{
    // One bar on screen: the shell's top bar for a tab, the outer bar when a titled page wraps this one.
    bool wrapped = false;
    // The wrapping page need not be the direct parent, so the search goes up through the ancestors
    // and stops at the first match.
    for (QWidget *w = parentWidget(); w && !wrapped; w = w->parentWidget())
        wrapped = qobject_cast<TitledPage *>(w) != nullptr;
    setAppBarVisible(!wrapped && !kit::insideBarScope(this));
    TitledPage::showEvent(e);
    // On screen again: the counts may have changed elsewhere, and the server lists wait for this.
    if (m_builds > 0)
        scheduleRebuild();
}

// Merges all requests made before the event loop runs again into one build. Waiting for the loop
// also lets the click handler that asked for the build return before its own button is removed.
void TrainingHubPage::scheduleRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // With the page as context the timer is dropped when the page is destroyed. The flag is tested
    // again because a direct rebuild in the meantime has already cleared it and done the work.
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildQueued)
            rebuild();
    });
}

// The light build for typing: it replaces the topic list and leaves the top part, the database and
// the server alone.
void TrainingHubPage::scheduleListRebuild()
{
    // A queued full build makes the list anew as well, so a second job would be wasted.
    if (m_rebuildQueued || m_listQueued)
        return;
    m_listQueued = true;
    QTimer::singleShot(0, this, [this] {
        // A full build that ran first has cleared the flag, and its list already uses the latest
        // search text.
        if (!m_listQueued)
            return;
        m_listQueued = false;
        // Outside the main view no list is on screen, so the choice of view is left to a full
        // build.
        if (m_view != HubView::main) {
            rebuild();
            return;
        }
        hubDrop(m_list);
        // Uses the facts, topics and finished counts saved by the last full build; the filter, the
        // order and the search text are read from the state as they are now.
        m_list = buildList(m_facts, m_topics, m_done);
        m_listBox->addWidget(m_list);
        m_list->show();
    });
}

// The full build, in an order that matters: save the scroll position, clear what the last build
// left, choose the view, gather the data, then replace the widgets. buildTop and the button
// handlers read the members set on the way.
void TrainingHubPage::rebuild()
{
    // Cleared before any work, so a change signalled during the build queues another one instead
    // of being swallowed by a flag that is still set.
    m_rebuildQueued = false;
    m_listQueued = false;
    ++m_builds;
    appBar()->setTitle(textFor(QStringLiteral("nav_training")));
    // The search row outlives the builds; its texts follow the UI language.
    m_search->edit()->setPlaceholderText(textFor(QStringLiteral("train_search")));
    // Read before the old parts go, since removing them shrinks the content and would move the
    // bar.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const HubFacts f = facts();
    const QString ui = uiLanguageCode();
    // The buttons belong to the top part that is about to be dropped, and the resume and weakest
    // topics to the old data. Views without a goal card leave all of these empty, so their start
    // methods find nothing to run.
    m_resume.reset();
    m_resumeRecord.reset();
    m_weakest.reset();
    m_resumeButton = nullptr;
    m_mixButton = nullptr;
    m_topics.clear();
    m_goalUsed = m_goalTarget = 0;

    const bool server = f.serverMode();
    const bool downloaded = f.levelDownloaded();
    HubView view;
    // The cases are tested in order: with neither a pack nor server mode there is nothing to show
    // but the prompt, even while the state is busy. Busy then wins over whatever hubView would
    // choose.
    if (!f.anyPack && !server) {
        view = HubView::noPackPrompt;
    } else if (m_state->busy) {
        view = HubView::preparing;
    } else {
        // The server lists are asked for only while the tab is on screen: a hidden tab costs no
        // requests, and showing it builds it again.
        if (!downloaded && server && isVisible()) {
            const QString key = serverKeyFor(f);
            // A true answer tells this build to start the request for that key.
            if (m_state->loadLevelCategories(key)) {
                QPointer<TrainingHubPageState> state(m_state);
                const QString level = f.level;
                // The task begins running as soon as it is called, so starting it here could
                // change the state halfway through the build. It waits for the next turn of the
                // event loop, with its own copies of the key and level. Letting go of the returned
                // task does not stop it.
                QTimer::singleShot(0, m_state, [state, key, level] {
                    if (state)
                        auto run = state->levelCategoriesTask(key, level);
                });
            }
        }
        view = hubView(f, m_state->busy, m_state->serverCategories.has_value(), bool(m_state->serverError));
    }
    // Set before buildTop, which switches on this member and not on a parameter.
    m_view = view;

    QList<PracticeCategory> topics;
    QHash<qint64, qint64> done;
    qint64 mistakes = 0;
    if (view == HubView::main) {
        ContentRepository &repo = ContentRepository::instance();
        // A downloaded level with the server at hand shows both sources: the topics of the pack
        // and extra ones asked from the server. The UI language joins the key here because this
        // request is made for a language too, so a switch of language gives a new key.
        if (downloaded && server) {
            const QString key = serverKeyFor(f) + QLatin1Char(':') + ui;
            if (isVisible() && m_state->loadExtraCategories(key, f.level, ui)) {
                QPointer<TrainingHubPageState> state(m_state);
                const QString level = f.level;
                QTimer::singleShot(0, m_state, [state, key, level, ui] {
                    if (state)
                        auto run = state->extraCategoriesTask(key, level, ui);
                });
            }
        } else if (!m_state->extraCategories.isEmpty() || !m_state->extraKey.isEmpty()) {
            // Without both sources the extras of an earlier level or account must not stay behind.
            // The test before it skips the call when nothing is held.
            m_state->clearExtraCategories();
        }
        try {
            // Without a local copy of the level the server's own numbers serve for everything: ok
            // fills the finished counts and wrong adds up to the mistakes. Two topics with 3 and 4
            // wrong give 7.
            if (server && !downloaded) {
                topics = m_state->serverCategories.value_or(QList<PracticeCategory>());
                for (const PracticeCategory &c : topics) {
                    done.insert(c.id, c.ok);
                    mistakes += c.wrong;
                }
            } else {
                topics = repo.categoriesWithCounts(f.level, ui);
                if (server)
                    topics += m_state->extraCategories;
                // This assignment replaces the whole map, so the counts of the online topics are
                // added after it; done earlier, they would be lost.
                done = repo.masteredPerCategory(f.level);
                for (const PracticeCategory &c : topics)
                    if (c.onlineOnly)
                        done.insert(c.id, c.ok);
                mistakes = repo.mistakeCount();
            }
        } catch (const std::exception &e) {
            // A database that cannot be read shows as an empty list rather than taking the tab down.
            qWarning("training hub: %s", e.what());
        }
    }
    // Kept for the time between full builds: the list build for typing uses all three, and the mix
    // starts from these topics.
    m_topics = topics;
    m_done = done;
    m_facts = f;

    hubDrop(m_list);
    // A prompt whose download runs stays: a new one would start the same download again.
    const NoPackPrompt *prompt = m_top ? m_top->findChild<NoPackPrompt *>() : nullptr;
    // The running prompt is kept only while the view is still the prompt. Any other view replaces
    // it, download or not.
    const bool keepPrompt = view == HubView::noPackPrompt && prompt && prompt->preparing();
    if (!keepPrompt) {
        hubDrop(m_top);
        m_top = buildTop(f, topics, done, mistakes);
        m_topBox->addWidget(m_top);
        // Shown here: a part put into the layout of the tab on screen stayed hidden otherwise.
        m_top->show();
    }
    m_searchRow->setVisible(view == HubView::main);
    if (view == HubView::main) {
        refreshFilterButton();
        m_list = buildList(f, topics, done);
        m_listBox->addWidget(m_list);
        m_list->show();
    }
    // The new content has no scroll range until it is laid out, so setting the value now would be
    // cut to the old or an empty range. The first range above zero restores it: a position of 900
    // with a new maximum of 600 ends at 600.
    if (scrolled > 0) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // A helper object serves as the connection's context, so deleting it ends the connection
        // and later range changes no longer move the page. As a child of the bar it goes with the
        // bar if no such range comes.
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

// Makes the part above the search row for the view in m_view. The other views return early with
// their own message; only the main view goes on to the goal card, the links and the topics header,
// which need the data passed in.
QWidget *TrainingHubPage::buildTop(
    const HubFacts &f, const QList<PracticeCategory> &topics, const QHash<qint64, qint64> &done, qint64 mistakes)
{
    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("hubTop"));
    auto *col = new QVBoxLayout(top);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    QPointer<TrainingHubPage> self(this);
    switch (m_view) {
    case HubView::noPackPrompt: {
        auto *prompt = new NoPackPrompt([self] {
            if (self)
                self->scheduleRebuild();
        });
        col->addWidget(prompt);
        return top;
    }
    case HubView::preparing: {
        col->addWidget(buildLevelBar(f));
        QString body = textFor(QStringLiteral("nopack_preparing_body"));
        if (!m_state->progressText.isEmpty())
            body += QLatin1Char(' ') + m_state->progressText;
        auto *panel
            = new MessagePanel(QStringLiteral("downloading"), textFor(QStringLiteral("nopack_preparing")), body);
        panel->setObjectName(QStringLiteral("hubPreparing"));
        col->addWidget(panel);
        return top;
    }
    case HubView::loading: {
        col->addWidget(buildLevelBar(f));
        col->addSpacing(24);
        auto *loading = new LoadingView;
        loading->setObjectName(QStringLiteral("hubLoading"));
        col->addWidget(loading);
        return top;
    }
    case HubView::noPackPanel:
        col->addWidget(buildLevelBar(f));
        col->addWidget(buildPanel(f));
        return top;
    case HubView::main:
        break;
    }
    col->addWidget(buildLevelBar(f));
    // The totals cover the whole level, not the filtered list: topics with 40 and 60 questions
    // show 100 whatever the search text is. The mastered total adds every entry of the finished
    // map.
    qint64 questions = 0, mastered = 0;
    for (const PracticeCategory &c : topics)
        questions += c.n;
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        mastered += it.value();
    col->addWidget(buildGoalCard(f, topics, questions, mastered, mistakes));
    // There is no links section when no tile applies, so the result may be null.
    if (QWidget *links = buildLinks(f, mistakes))
        col->addWidget(links);
    auto *header = new SectionHeader(textFor(QStringLiteral("w_topics_categories_section")));
    header->setObjectName(QStringLiteral("hubTopicsHeader"));
    col->addWidget(header);
    return top;
}

// While the state is busy the bar gets an empty refresh function and its level handler ignores the
// choice, so the level cannot be switched from here in the middle of that work.
QWidget *TrainingHubPage::buildLevelBar(const HubFacts &f)
{
    const AppState &app = readAppState();
    QPointer<TrainingHubPage> self(this);
    const bool busy = m_state->busy;
    std::function<void()> refresh;
    if (!busy)
        refresh = [self] {
            if (self)
                self->scheduleRebuild();
        };
    return new PracticeLevelBar(
        app.allowedLevels(app.currentLearnLang()), f.level,
        [self](const QString &level) {
            // Tested at the moment of the choice, as work may have started after this bar was
            // built.
            if (!self || self->m_state->busy)
                return;
            // The page stores no level of its own: the choice goes to the app state and facts()
            // reads it back at the next build.
            AppState::instance().setCurrentLevel(level);
        },
        refresh);
}

// Draws the daily goal, the main start button, the chips and the totals. It also sets the resume
// topic, the weakest topic and the button pointers that the start methods and later builds use, so
// it does more than return a widget.
QWidget *TrainingHubPage::buildGoalCard(
    const HubFacts &f, const QList<PracticeCategory> &topics, qint64 questions, qint64 mastered, qint64 mistakes)
{
    const Palette &pal = appPalette();
    const Lang lang = uiLang();
    ContentRepository &repo = ContentRepository::instance();
    // These stand when the database cannot be read: 0 of 20. If just the goal fails to load, the
    // count already read is kept and measured against 20.
    int used = 0, goal = 20;
    try {
        used = repo.practiceUsedToday();
        goal = repo.dailyQuestionGoal();
    } catch (const std::exception &e) {
        qWarning("training hub goal: %s", e.what());
    }
    m_goalUsed = used;
    m_goalTarget = goal;
    // Decides the colours and the text of the whole card. Going past the goal counts as reached,
    // so 25 of 20 shows the done text.
    const bool reached = used >= goal;

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    // Goal row.
    auto *goalRow = new QHBoxLayout;
    goalRow->setSpacing(14);
    const QColor ringColour = reached ? pal.success : pal.accent;
    auto *centre = hubLabel(localizeDigits(qint64(used)), 15, 800, pal.text);
    centre->setAlignment(Qt::AlignCenter);
    centre->setWordWrap(false);
    centre->setObjectName(QStringLiteral("hubGoalUsed"));
    // The share is held between 0 and 1: 15 of 20 fills 0.75 of the ring, and 25 of 20 fills it
    // once. A goal of zero gives an empty ring instead of a division by zero.
    auto *ring = new ProgressRing(goal > 0 ? qBound(0.0, double(used) / goal, 1.0) : 0.0, ringColour, 64, 7, centre);
    ring->setObjectName(QStringLiteral("hubGoalRing"));
    goalRow->addWidget(ring, 0, Qt::AlignVCenter);
    auto *goalText = new QVBoxLayout;
    goalText->setSpacing(2);
    goalText->addWidget(hubLabel(textFor(QStringLiteral("train_goal_title")), 16, 800, pal.text));
    auto *line = hubLabel(reached ? textFor(QStringLiteral("train_goal_done"))
                                  : textFor(QStringLiteral("train_goal_line"),
                                      { { QStringLiteral("n"), localizeDigits(qint64(used)) },
                                          { QStringLiteral("goal"), localizeDigits(qint64(goal)) } }),
        13, 500, reached ? pal.success : pal.textSecondary);
    line->setObjectName(QStringLiteral("hubGoalLine"));
    goalText->addWidget(line);
    goalRow->addLayout(goalText, 1);
    col->addLayout(goalRow);

    // Resume, only for a downloaded level and a topic of this level.
    if (f.levelDownloaded()) {
        // A failed read leaves the record empty, so the card falls back to the mix button instead
        // of failing the build.
        try {
            m_resumeRecord = loadLastTopic();
        } catch (const std::exception &e) {
            qWarning("training hub resume: %s", e.what());
        }
        m_resume = resumeTopicOf(m_resumeRecord, f.level, topics);
    }
    bool anyQuestions = false;
    for (const PracticeCategory &c : topics)
        anyQuestions = anyQuestions || c.n > 0;
    // Picked from all topics of the level, before any filter or search.
    m_weakest = weakestTopic(topics);
    QPointer<TrainingHubPage> self(this);
    // One wide button at most: resuming comes first, and the mix takes its place only when there
    // is nothing to resume and some topic has questions. With a resume topic the mix moves to a
    // chip below.
    if (m_resume) {
        // Reads the record without a check, relying on resumeTopicOf to give a topic only for a
        // record that exists.
        auto *title
            = new ClampedText(asText(m_resumeRecord->value(QLatin1String("title"))), kit::font(14, 700), pal.text, 2);
        title->setObjectName(QStringLiteral("hubResumeTitle"));
        col->addWidget(title);
        m_resumeButton = new AppButton(textFor(QStringLiteral("train_resume")), [self] {
            if (self)
                self->startResume();
        });
        m_resumeButton->setIconName(QStringLiteral("play_arrow"));
        m_resumeButton->setExpand(true);
        m_resumeButton->setObjectName(QStringLiteral("hubResume"));
        col->addWidget(m_resumeButton);
    } else if (anyQuestions) {
        m_mixButton = new AppButton(textFor(QStringLiteral("practice_mix")), [self] {
            if (self)
                self->startMix();
        });
        m_mixButton->setIconName(QStringLiteral("shuffle"));
        m_mixButton->setExpand(true);
        m_mixButton->setObjectName(QStringLiteral("hubMix"));
        col->addWidget(m_mixButton);
    }
    if (m_resume || m_weakest) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("hubChips"));
        auto *flow = new QHBoxLayout(chips);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setSpacing(8);
        if (m_resume && anyQuestions) {
            auto *mix
                = new TopicChip(QStringLiteral("shuffle"), pal.accent, textFor(QStringLiteral("practice_mix")), [self] {
                      if (self)
                          self->startMix();
                  });
            mix->setObjectName(QStringLiteral("hubMixChip"));
            flow->addWidget(mix);
        }
        if (m_weakest) {
            auto *weak = new TopicChip(QStringLiteral("trending_up"), pal.wrong, topicName(*m_weakest, lang), [self] {
                if (self)
                    self->startWeakest();
            });
            weak->setObjectName(QStringLiteral("hubWeakestChip"));
            flow->addWidget(weak);
        }
        flow->addStretch(1);
        // The stretch counts as one item, so more than one means that a chip was added. With a
        // resume topic but no questions and no weakest topic the count is 1, and the empty row is
        // deleted, as nothing else owns it yet.
        if (flow->count() > 1)
            col->addWidget(chips);
        else
            delete chips;
    }

    // Totals.
    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("hubTotals"));
    // A flow layout lets whole stats move to a second line when the card is narrow.
    auto *totalsFlow = new FlowLayout(totals, 16, 6);
    totalsFlow->addWidget(hubInlineStat(
        QStringLiteral("help"), questions, textFor(QStringLiteral("practice_stat_questions")), pal.accent));
    totalsFlow->addWidget(hubInlineStat(
        QStringLiteral("check_circle"), mastered, textFor(QStringLiteral("practice_stat_done")), pal.success));
    totalsFlow->addWidget(
        hubInlineStat(QStringLiteral("error"), mistakes, textFor(QStringLiteral("practice_stat_mistakes")), pal.wrong));
    col->addWidget(totals);

    auto *card = new AppCard(inner, QMargins(18, 16, 18, 16), 22);
    card->setObjectName(QStringLiteral("hubGoalCard"));
    const QColor tint = reached ? pal.success : pal.accent;
    card->setColor(kit::blend(kit::alpha(tint, pal.isDark ? 0.14 : 0.07), pal.surface));
    card->setGradient(kit::blend(kit::alpha(tint, 0.20), pal.surface), kit::blend(kit::alpha(tint, 0.06), pal.surface));
    return card;
}

// Collects the tiles that apply to the learning language, the sign-in state and the level, and
// returns null when none do. The mistake count is passed in so the badge and the totals show the
// same number.
QWidget *TrainingHubPage::buildLinks(const HubFacts &f, qint64 mistakes)
{
    const Palette &pal = appPalette();
    const AppState &app = readAppState();
    const LearnLang learn = app.currentLearnLang();
    QPointer<TrainingHubPage> self(this);
    QList<LinkTile *> tiles;
    // Wraps a function that makes a page, so the page is built at the click and not with each
    // tile. It is made only while the hub still exists, since otherwise nobody would take it over.
    const auto opener = [self](std::function<QWidget *()> make) {
        return [self, make] {
            if (self)
                self->openLink(make());
        };
    };
    // The mistakes tile needs the level on the device; in a level shown from the server alone it
    // is left out.
    if (f.levelDownloaded() && f.anyPack) {
        std::optional<QString> badge;
        // Zero mistakes leave the badge unset, so the tile shows no number rather than a 0.
        if (mistakes >= 1)
            badge = localizeDigits(mistakes);
        auto *tile = new LinkTile(QStringLiteral("error_outline"), pal.wrong, textFor(QStringLiteral("home_mistakes")),
            opener([] { return new MistakesPage(false); }), false, badge);
        tile->setObjectName(QStringLiteral("hubLinkMistakes"));
        tiles << tile;
    }
    if (featureAvailable(learn, LangFeature::shadowing)) {
        auto *tile = new LinkTile(QStringLiteral("record_voice_over"), pal.accent2,
            textFor(QStringLiteral("w_shadowing_title")),
            opener([] { return new MyVideosPage(QStringLiteral("video")); }));
        tile->setObjectName(QStringLiteral("hubLinkShadowing"));
        tiles << tile;
    }
    if (featureAvailable(learn, LangFeature::hoeren)) {
        auto *tile = new LinkTile(QStringLiteral("hearing"), pal.accent, textFor(QStringLiteral("w_dictation_title")),
            opener([] { return new MyVideosPage(QStringLiteral("video"), true); }));
        tile->setObjectName(QStringLiteral("hubLinkDictation"));
        tiles << tile;
    }
    // Needs a signed-in learner on top of the language feature, unlike the video tile, which uses
    // the same feature.
    if (featureAvailable(learn, LangFeature::shadowing) && f.signedIn) {
        auto *tile = new LinkTile(QStringLiteral("podcasts"), pal.streak, textFor(QStringLiteral("nav_podcasts")),
            opener([] { return new MyVideosPage(QStringLiteral("podcast")); }));
        tile->setObjectName(QStringLiteral("hubLinkPodcasts"));
        tiles << tile;
    }
    if (featureAvailable(learn, LangFeature::einbuergerung)) {
        // Guests count as A1.
        const QString level = app.user() && f.signedIn ? app.user()->level() : QStringLiteral("A1");
        // The lock follows the level in the learner's profile, not the one picked in the level
        // bar, so switching the bar does not open this tile.
        const bool locked = cefrLevelIndex(level) < 2;
        auto *tile = new LinkTile(QStringLiteral("account_balance"), pal.gold, textFor(QStringLiteral("w_einb_nav")),
            opener([] { return new CitizenshipHomePage; }), locked);
        tile->setObjectName(QStringLiteral("hubLinkCitizenship"));
        tiles << tile;
    }
    if (tiles.isEmpty())
        return nullptr;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("hubLinks"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(new SectionHeader(textFor(QStringLiteral("practice_more"))));
    auto *rowWidget = new QWidget;
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (LinkTile *t : tiles)
        row->addWidget(t, 0, Qt::AlignTop);
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("hubLinksScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(rowWidget);
    // Must come after setWidget, which turns the automatic background fill on. Together with the
    // viewport and the style sheet this lets the page's background show through.
    rowWidget->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The vertical bar is off, so a row taller than the area would be cut without a way to reach
    // the rest. The height is the row's own hint plus 14: a row of 96 gets at least 110.
    scroll->setMinimumHeight(rowWidget->sizeHint().height() + 14);
    col->addWidget(scroll);
    return box;
}

// Used by the full build and by the one for typing. It takes its data as parameters and reads just
// the filter, order and search text from the state.
QWidget *TrainingHubPage::buildList(
    const HubFacts &f, const QList<PracticeCategory> &topics, const QHash<qint64, qint64> &done)
{
    const Palette &pal = appPalette();
    const Lang lang = uiLang();
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("hubList"));
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const QList<PracticeCategory> shown
        = shownTopics(topics, m_state->filter, m_state->sort, m_state->descending, m_state->searchText, lang);
    QPointer<TrainingHubPage> self(this);
    QList<PracticeCategory> locked;
    int cards = 0;
    for (const PracticeCategory &c : shown) {
        // For a guest these topics are held back and added after the open ones, so they end up
        // together at the bottom whatever the chosen order is.
        if (!f.signedIn && !isNotEinbTopic(c)) {
            locked << c;
            continue;
        }
        // The click handler holds its own copy of the topic, since the list it came from is gone
        // when this method returns. A topic without an entry in the finished map counts as 0 done.
        auto *card = new TopicCard(c, done.value(c.id, 0), [self, c] {
            if (self)
                self->openTopic(c);
        });
        col->addWidget(card);
        ++cards;
    }
    if (!locked.isEmpty()) {
        auto *lockRow = new QWidget;
        lockRow->setObjectName(QStringLiteral("hubLockedLine"));
        auto *row = new QHBoxLayout(lockRow);
        row->setContentsMargins(4, 8, 4, 0);
        row->setSpacing(6);
        row->addWidget(new IconView(QStringLiteral("lock"), pal.textMuted, 16), 0, Qt::AlignVCenter);
        row->addWidget(hubLabel(textFor(QStringLiteral("guest_topics_locked")), 13, 600, pal.textMuted), 1);
        col->addWidget(lockRow);
        for (const PracticeCategory &c : locked) {
            QPointer<QWidget> page(this);
            // A locked card shows no progress, and a tap asks for sign-in instead of opening the
            // topic.
            auto *card = new TopicCard(
                c, 0,
                [page] {
                    if (page)
                        auto run = ensureSignedIn(page);
                },
                true);
            col->addWidget(card);
            ++cards;
        }
    }
    // Covers a level without topics as well as a search or filter that matches nothing. Locked
    // cards count too, so a guest who sees only those does not get this message.
    if (cards == 0) {
        auto *none = new MessagePanel(QStringLiteral("search_off"), textFor(QStringLiteral("train_none")));
        none->setObjectName(QStringLiteral("hubNone"));
        col->addWidget(none);
    }
    return list;
}

QWidget *TrainingHubPage::buildPanel(const HubFacts &f)
{
    QPointer<TrainingHubPage> self(this);
    // Decided when the panel is built: after a failed server request the same button tries the
    // request again, otherwise it downloads the level.
    const bool retry = f.serverMode() && m_state->serverError;
    auto *button = new AppButton(textFor(QStringLiteral("nopack_action")), [self, retry] {
        if (!self)
            return;
        if (retry) {
            // An empty key asks for the server's topics again at the next build.
            self->m_state->serverKey.clear();
            self->scheduleRebuild();
            return;
        }
        // Takes the level current at the click, not the one in the facts of the build.
        auto run = self->m_state->downloadLevel(self, readAppState().currentLevel());
    });
    button->setIconName(QStringLiteral("download"));
    button->setObjectName(QStringLiteral("hubDownload"));
    auto *panel = new MessagePanel(QStringLiteral("download_for_offline"), textFor(QStringLiteral("nopack_title")),
        textFor(QStringLiteral("nopack_body")), button);
    panel->setObjectName(QStringLiteral("hubNoPackPanel"));
    return panel;
}

// Makes a new button only when its kind or text has changed. A filter or an order other than the
// default gives the primary look; the descending flag alone does not.
void TrainingHubPage::refreshFilterButton()
{
    // Highlighted while the list is narrowed or ordered.
    const bool highlighted = m_state->filter != TopicFilter::all || m_state->sort != TopicSort::byDefault;
    // Kept while its look and its text still hold: a switch of the UI language makes it anew.
    if (m_filterButton && m_filterButton->kind() == (highlighted ? BtnKind::primary : BtnKind::secondary)
        && m_filterButton->text() == textFor(QStringLiteral("train_filter_btn")))
        return;
    QPointer<TrainingHubPage> self(this);
    auto *fresh = new AppButton(
        textFor(QStringLiteral("train_filter_btn")),
        [self] {
            if (self)
                self->openFilter();
        },
        highlighted ? BtnKind::primary : BtnKind::secondary);
    fresh->setObjectName(QStringLiteral("hubFilterButton"));
    fresh->setIconName(QStringLiteral("tune"));
    fresh->setSmall(true);
    // The cast relies on the constructor, which gives the search row a horizontal box layout;
    // another layout type there would break this.
    auto *row = static_cast<QHBoxLayout *>(m_searchRow->layout());
    if (m_filterButton) {
        // The new button takes the old one's place in the row. The old one leaves the layout but
        // stays a child of the row until hubDrop removes it.
        row->replaceWidget(m_filterButton, fresh);
        // hubDrop needs a reference to a plain QWidget pointer and sets it to null, so it works on
        // this copy; the member gets the new button below.
        QWidget *old = m_filterButton;
        hubDrop(old);
    } else {
        row->addWidget(fresh, 0, Qt::AlignVCenter);
    }
    m_filterButton = fresh;
}

// Looked up among the live children, so the answer always matches the current list. It is empty in
// views without a list.
QList<TopicCard *> TrainingHubPage::topicCards() const
{
    return m_list ? m_list->findChildren<TopicCard *>() : QList<TopicCard *>();
}

QList<LinkTile *> TrainingHubPage::linkTiles() const
{
    return m_top ? m_top->findChildren<LinkTile *>() : QList<LinkTile *>();
}

QList<TopicChip *> TrainingHubPage::chips() const
{
    return m_top ? m_top->findChildren<TopicChip *>() : QList<TopicChip *>();
}

void TrainingHubPage::openFilter()
{
    // The sheet may outlive this page, so its callback holds a guarded pointer to the state and
    // does nothing once that is gone.
    QPointer<TrainingHubPageState> state(m_state);
    openTopicFilterSheet(
        this, m_state->descending, m_state->filter,
        [state](const QString &filter, const QString &sort, bool descending) {
            if (!state)
                return;
            state->filter = filter;
            state->sort = sort;
            state->descending = descending;
            // Sent once, after all three values are set, so the build it causes never sees a new
            // filter with an old order. That build also updates the look of the filter button.
            Q_EMIT state->changed();
        },
        m_state->sort);
}

void TrainingHubPage::openTopic(const PracticeCategory &topic)
{
    auto run = openTopicFlow(topic, readAppState().currentLevel());
}

// The parameters are taken by value because the coroutine continues long after the call: a
// reference to a topic held by a card would be lost at the next build.
QCoro::Task<void> TrainingHubPage::openTopicFlow(PracticeCategory topic, QString level)
{
    QPointer<TrainingHubPage> self(this);
    // Resumes when the pushed page is done. The hub may be gone by then, hence the guard;
    // otherwise a build picks up counts changed by practising.
    co_await pushPage(this, new TopicSubcategoriesPage(topic, level));
    if (self)
        scheduleRebuild();
}

// Shared by the resume button and the weakest chip. Both pass a topic stored in a member that the
// next build clears, so the copies made here are what keeps it valid during the practice.
QCoro::Task<void> TrainingHubPage::startTopicFlow(
    PracticeCategory topic, QString title, std::optional<QString> subcategory)
{
    QPointer<TrainingHubPage> self(this);
    co_await startTopicPractice(this, topic, readAppState().currentLevel(), title, QStringLiteral("new"), subcategory);
    if (self)
        scheduleRebuild();
}

void TrainingHubPage::startResume()
{
    // Both can be cleared by a build after the button was made, so they are checked before use.
    if (!m_resume || !m_resumeRecord)
        return;
    const QJsonValue sub = m_resumeRecord->value(QLatin1String("sub"));
    // A missing or null entry becomes no subcategory. Any string is passed on, even an empty one,
    // so the two cases stay distinct.
    const std::optional<QString> subcategory
        = sub.isString() ? std::optional<QString>(sub.toString()) : std::optional<QString>();
    auto run = startTopicFlow(*m_resume, asText(m_resumeRecord->value(QLatin1String("title"))), subcategory);
}

void TrainingHubPage::startWeakest()
{
    // The title is made in the UI language at the click, whereas a resumed topic keeps the title
    // stored in its record.
    if (m_weakest)
        auto run = startTopicFlow(*m_weakest, topicName(*m_weakest, uiLang()), std::nullopt);
}

void TrainingHubPage::startMix()
{
    // Mixes the topics of the last full build, not the filtered list, but reads the facts anew, as
    // the connection or sign-in may have changed since.
    auto run = m_state->startMix(this, m_topics, facts());
}

// Lets a plain click handler start the coroutine; the task goes on after its handle is dropped.
void TrainingHubPage::openLink(QWidget *page)
{
    auto run = openLinkFlow(page);
}

QCoro::Task<void> TrainingHubPage::openLinkFlow(QWidget *page)
{
    QPointer<TrainingHubPage> self(this);
    co_await pushPage(this, page);
    // A build on return brings the badge of the mistakes tile and the goal up to date with what
    // was done on the linked page.
    if (self)
        scheduleRebuild();
}
