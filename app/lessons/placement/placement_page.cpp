/*
 * Turns the state object's data into one of several screens and replaces the whole content widget
 * whenever that state or the interface language changes. Buttons and tiles built here call back
 * into the state object, whose change signal then leads to the next rebuild, so no screen edits
 * itself in place. Loading begins with the first show event rather than in the constructor. Only
 * the pet and its praise bubble are carried from one question screen to the next, and they are
 * destroyed once a different screen appears.
 */
#include "lessons/placement/placement_page.h"

#include "api/api_error.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "lessons/placement/placement_page_state.h"
#include "lessons/placement/placement_result_view.h"
#include "pet_screens/pet_screens_pages.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/speech/tts_service.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPlacementColumnWidth = 680;
constexpr int kPlacementIntroWidth = 620;
constexpr int kPlacementLongPrompt = 140;

QString placementPageLearnLang()
{
    return learnLangCode(AppState::instance().currentLearnLang());
}

// Rethrowing is the only way to look inside an exception_ptr, so the pointer must not be null;
// rebuild calls this only after testing the error. Status 0 counts as no connection. Anything
// else, including exceptions that are not an ApiError, gives false and leads to the ordinary error
// view.
bool placementIsOffline(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status == 0;
    } catch (...) { }
    return false;
}

// Wrapping lets a long sentence grow downwards instead of forcing its column wider.
QLabel *placementPageText(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *l = kit::label(text, size, weight, color);
    l->setWordWrap(true);
    return l;
}

// The page's parts in one column for PageList, which renames the items it is given.
QWidget *placementPageColumn(const QList<QWidget *> &parts, int spacing = 14)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    // The layout is already installed on the box, so adding a part also makes the box its parent
    // and owner.
    for (QWidget *w : parts)
        col->addWidget(w);
    return box;
}

PageList *placementPageList(const QList<QWidget *> &parts, int maxWidth, QMargins outer, int spacing = 14)
{
    auto *list = new PageList({ placementPageColumn(parts, spacing) }, maxWidth, outer);
    // Nothing can be reached by scrolling sideways, so parts have to fit the width; this is why
    // the plain texts here wrap.
    list->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

} // namespace

qreal PlacementPage::promptPointSize(const QString &prompt)
{
    // QString::size counts UTF-16 units and the limit itself is included: 140 gives 22 points, 141
    // gives 16.
    return prompt.size() <= kPlacementLongPrompt ? 22 : 16;
}

// The state gets the page twice: as the screen it shows prompts and errors on, and as its QObject
// parent, so it is destroyed together with the page.
PlacementPage::PlacementPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new PlacementPageState(this, this))
    , m_bar(new AppBar(textFor(QStringLiteral("home_placement"))))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("placementPage"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_bar);
    connect(m_state, &PlacementPageState::changed, this, &PlacementPage::rebuild);
    // The state cannot close anything itself; it asks, and the page looks up its stack at that
    // moment. Outside a stack the request has no effect.
    connect(m_state, &PlacementPageState::closeRequested, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
    // Texts are looked up while the widgets are being built, so a new language only shows after
    // building them again.
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &PlacementPage::rebuild);
    // Nothing is loaded yet at this point, so this first pass ends in the loading view.
    rebuild();
}

// A widget gets a show event each time it reappears, so the flag limits the automatic load to the
// first one. It is set before the timer is queued, which keeps a quick second show from queuing
// another load.
void PlacementPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // After the first frame, as the page is already on screen.
    QPointer<PlacementPageState> state(m_state);
    // With the state as the timer's context object, the call is dropped if the state is destroyed
    // first. The task handle goes out of scope at once, but a QCoro task starts eagerly and keeps
    // running without it.
    QTimer::singleShot(0, m_state, [state] {
        if (state)
            auto run = state->load();
    });
}

// Used by both forms of the history screen, and only when the server allows a retake. A tap clears
// the old run and loads again, which replaces this card through the change signal.
QWidget *PlacementPage::buildRetakeCard()
{
    const Palette &pal = appPalette();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(placementPageText(textFor(QStringLiteral("w_placement_retake_note")), 14, 500, pal.text));
    QPointer<PlacementPageState> state(m_state);
    auto *button = new AppButton(textFor(QStringLiteral("w_placement_retake_button")), [state] {
        if (state)
            auto run = state->retake();
    });
    button->setObjectName(QStringLiteral("placementRetake"));
    col->addWidget(button);
    auto *card = new AppCard(body);
    card->setObjectName(QStringLiteral("placementRetakeCard"));
    return card;
}

// Needs a history answer to be present, since it is dereferenced unchecked; rebuild shows the
// loading view until there is one. An answer without a result object gives a short panel with the
// level, otherwise the full result is shown with attempt chips above it.
QWidget *PlacementPage::buildHistory()
{
    const QJsonObject &history = *m_state->historyAnswer();
    // A missing or non-boolean value counts as no, so the retake card needs an explicit true.
    const bool canRetake = history.value(QStringLiteral("can_retake")).toBool(false);
    const QJsonValue result = history.value(QStringLiteral("result"));
    PlacementReviewControls controls;
    // What is unfolded lives in the state, not in the view: each toggle rebuilds the view, and
    // anything kept in the widget would be lost.
    controls.expanded = m_state->reviewExpanded();
    controls.translationsShown = m_state->translationsShown();
    QPointer<PlacementPageState> state(m_state);
    controls.onToggleReview = [state] {
        if (state)
            state->toggleReview();
    };
    controls.onToggleTranslation = [state](qint64 id) {
        if (state)
            state->toggleTranslation(id);
    };

    if (!result.isObject()) {
        QString level = asText(history.value(QStringLiteral("level")));
        // The level in the answer comes first; the one in the user's profile only fills in when
        // that is empty.
        if (level.isEmpty() && AppState::instance().user())
            level = AppState::instance().user()->level();
        QList<QWidget *> parts;
        auto *panel = new MessagePanel(QStringLiteral("school"),
            textFor(QStringLiteral("w_placement_result_title")) + QLatin1Char(' ') + level,
            textFor(QStringLiteral("w_placement_no_saved_review")));
        panel->setObjectName(QStringLiteral("placementNoReview"));
        parts << panel;
        if (canRetake)
            parts << buildRetakeCard();
        return placementPageList(parts, kPlacementColumnWidth, QMargins(16, 12, 16, 32));
    }

    QList<QWidget *> leading;
    const QList<QJsonObject> attempts = asMapItems(history.value(QStringLiteral("attempts")));
    // A single attempt leaves nothing to switch to, so the chips start at two.
    if (attempts.size() >= 2) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("placementAttempts"));
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // If the answer names no attempt, -1 is used so that ordinary ids do not match and no chip
        // is marked.
        const qint64 shownId = asInt(history.value(QStringLiteral("attempt_id")), -1);
        for (const QJsonObject &attempt : attempts) {
            const qint64 id = asInt(attempt.value(QStringLiteral("id")));
            const QString label = textFor(QStringLiteral("w_placement_attempt_label")) + QLatin1Char(' ')
                + localizeDigits(asInt(attempt.value(QStringLiteral("attempt_no")))) + QStringLiteral(" · ")
                + hskLevelName(asText(attempt.value(QStringLiteral("level"))), placementPageLearnLang());
            // The mark follows the attempt id in the server's answer, not the tap. If fetching
            // fails, the old attempt stays on screen and stays marked.
            auto *chip = new LevelTag(label, id == shownId, std::nullopt, [state, id] {
                if (state)
                    auto run = state->openAttempt(id);
            });
            chip->setObjectName(QStringLiteral("placementAttempt_%1").arg(id));
            chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Equal stretch and an expanding policy share the row evenly among the chips.
            row->addWidget(chip, 1);
        }
        leading << chips;
    }
    if (canRetake)
        leading << buildRetakeCard();
    // The chips and the retake card are passed into the view so that everything scrolls as one
    // column. The result right after a run uses the same view, but with true as the flag and no
    // date.
    auto *view = new PlacementResultView(
        result.toObject(), asText(history.value(QStringLiteral("taken_at"))), false, controls, leading);
    return placementPageList({ view }, kPlacementColumnWidth, QMargins(16, 12, 16, 32));
}

QWidget *PlacementPage::buildIntro()
{
    const Palette &pal = appPalette();
    const QString lang = placementPageLearnLang();
    // German uses the bare text keys, other languages append their code: a code of "zh" would look
    // up "w_placement_intro_title_zh".
    const QString suffix = lang == QLatin1String("de") ? QString() : QLatin1Char('_') + lang;
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    auto *badge = new IconBadge(QStringLiteral("school"), pal.accent, 64);
    col->addWidget(badge, 0, Qt::AlignHCenter);
    QLabel *title = placementPageText(textFor(QStringLiteral("w_placement_intro_title") + suffix), 22, 800, pal.text);
    title->setObjectName(QStringLiteral("placementIntroTitle"));
    title->setAlignment(Qt::AlignHCenter);
    col->addWidget(title);
    QLabel *desc
        = placementPageText(textFor(QStringLiteral("w_placement_intro_desc") + suffix), 15, 400, pal.textSecondary);
    desc->setObjectName(QStringLiteral("placementIntroDesc"));
    desc->setAlignment(Qt::AlignHCenter);
    col->addWidget(desc);
    QPointer<PlacementPageState> state(m_state);
    auto *start = new AppButton(textFor(QStringLiteral("w_placement_start_button")), [state] {
        // This only sets a flag and needs no loading, because rebuild shows the intro only after
        // the questions have arrived.
        if (state)
            state->start();
    });
    start->setObjectName(QStringLiteral("placementStart"));
    col->addWidget(start, 0, Qt::AlignHCenter);
    auto *card = new AppCard(body, QMargins(24, 28, 24, 24));
    card->setObjectName(QStringLiteral("placementIntro"));
    return placementPageList({ card }, kPlacementIntroWidth, QMargins(16, 24, 16, 32));
}

// Needs a current question, which rebuild checks first. The screen is built anew for each
// question, and again when the last answer is being sent, when busy turns the options and the skip
// button off.
QWidget *PlacementPage::buildQuestionScreen()
{
    const Palette &pal = appPalette();
    const Question q = *m_state->currentQuestion();
    const int index = m_state->currentIndex();
    const int total = int(m_state->questions()->size());
    const bool busy = m_state->busy();
    const QString learnLang = placementPageLearnLang();
    QPointer<PlacementPageState> state(m_state);

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("placementQuestionScreen"));
    auto *col = new QVBoxLayout(screen);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    // Top bar: close at once (nothing is kept), the title, the question number.
    auto *bar = new AppBar(textFor(QStringLiteral("home_placement")));
    bar->setObjectName(QStringLiteral("placementQuestionBar"));
    // Capturing the page itself is fine here: the button sits inside the page and is destroyed no
    // later than it.
    auto *close = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
    close->setObjectName(QStringLiteral("placementClose"));
    bar->setLeading(close);
    bar->setTitleMaxLines(1);
    auto *counter = new StatPill(countOfTotal(index + 1, total));
    counter->setObjectName(QStringLiteral("placementCounter"));
    bar->addAction(counter);
    col->addWidget(bar);

    // Progress row: the bar, and for a signed-in learner the pet and the word of encouragement.
    auto *progressBox = new QWidget;
    auto *progressCol = new QVBoxLayout(progressBox);
    progressCol->setContentsMargins(16, 8, 16, 8);
    progressCol->setSpacing(6);
    auto *progressRow = new QHBoxLayout;
    progressRow->setSpacing(10);
    // The bar shows the questions already answered while the counter shows the current one. On the
    // fifth of 20 the index is 4, so the counter reads 5 and the bar stands at 4 / 20 = 0.2.
    auto *progress = new QuizProgressBar(total > 0 ? double(index) / total : 0.0);
    progress->setObjectName(QStringLiteral("placementProgress"));
    progressRow->addWidget(progress, 1);
    if (AppState::instance().isSignedIn()) {
        // Both are created on the first question of a run and then reused. Adding them to the
        // layouts below makes them children of this screen, which is why rebuild has to detach
        // them before dropping it.
        if (!m_buddy)
            m_buddy = new PetAnswerBuddy(48);
        if (!m_toast)
            m_toast = new PetPraiseBubble(true);
        // The index equals the number of questions answered before this one. A rebuild without a
        // new question, such as after a language change, passes the same number again.
        m_buddy->setAnswers(index, true);
        m_toast->setEvent(index, true);
        progressRow->addWidget(m_buddy);
        progressCol->addLayout(progressRow);
        progressCol->addWidget(m_toast);
    } else {
        progressCol->addLayout(progressRow);
    }
    col->addWidget(progressBox);

    // The question card and the options scroll between the bars.
    auto *card = new QWidget;
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(0, 0, 0, 0);
    cardCol->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(makeLevelStatPill(q.level, learnLang));
    head->addStretch(1);
    const QString prompt = q.promptDe;
    auto *listen = new IconButton(QStringLiteral("volume"), textFor(QStringLiteral("quiz_listen")),
        [prompt] { auto run = TtsService::instance().speak(prompt); });
    listen->setObjectName(QStringLiteral("placementListen"));
    head->addWidget(listen);
    cardCol->addLayout(head);
    // The absolute left alignment and fixed direction keep the prompt left-to-right even when the
    // interface runs right-to-left, as in Persian.
    auto *promptText = new TappableText(prompt, kit::font(promptPointSize(prompt), 700), pal.text,
        Qt::AlignLeft | Qt::AlignAbsolute, true, Qt::LeftToRight);
    promptText->setObjectName(QStringLiteral("placementPrompt"));
    cardCol->addWidget(promptText);
    if (const std::optional<QString> translation = q.promptTranslation(uiLanguageCode())) {
        QLabel *t = placementPageText(*translation, 14, 400, pal.textSecondary);
        t->setObjectName(QStringLiteral("placementPromptTranslation"));
        cardCol->addWidget(t);
    }
    auto *cardBox = new AppCard(card);
    // While sending, the last recorded answer tells which tile to mark: a tap on the third option
    // stored 2, so the tile with i == 2 shows as pending. A skip stored -1, which matches no tile.
    const int pending = busy && !m_state->answers().isEmpty()
        ? int(asInt(m_state->answers().last().value(QStringLiteral("chosen")), -1))
        : -1;
    QList<QWidget *> items { cardBox };
    for (int i = 0; i < q.options.size(); ++i) {
        std::function<void()> onTap;
        // An empty callback leaves the tile without an action while sending; the state's answer
        // method refuses a second call as well.
        if (!busy)
            onTap = [state, i] {
                if (state)
                    auto run = state->answer(i);
            };
        // Tiles are numbered from 1 for the learner, but the zero-based index is what gets
        // recorded.
        auto *tile = new OptionTile(i + 1, q.options.at(i),
            busy && i == pending ? OptionTileState::Pending : OptionTileState::Idle, std::move(onTap));
        tile->setObjectName(QStringLiteral("placementOption_%1").arg(i));
        items << tile;
    }
    // The list takes all spare height, so the bars above and the skip button below keep their
    // places while it scrolls.
    col->addWidget(placementPageList(items, kPlacementColumnWidth, QMargins(16, 8, 16, 16), 10), 1);

    // Skipping goes through the same method as an answer, with -1 as the choice, so it also moves
    // the run forward.
    auto *skip = new AppButton(textFor(QStringLiteral("quiz_skip")),
        busy ? std::function<void()>() : [state] {
            if (state)
                auto run = state->answer(-1);
        },
        BtnKind::secondary);
    skip->setObjectName(QStringLiteral("placementSkip"));
    auto *skipBox = new QWidget;
    auto *skipRow = new QHBoxLayout(skipBox);
    skipRow->setContentsMargins(16, 8, 16, 16);
    skipRow->addWidget(skip);
    col->addWidget(skipBox);
    return screen;
}

// The order of the tests decides what is seen. Error, queued and result come before the questions,
// because the questions stay set after the last answer and would otherwise bring the question
// screen back. The history is passed over during a retake, although the learner still counts as
// having taken the test.
void PlacementPage::rebuild()
{
    // The pet and the word card live through the run; take them out before the old screen goes.
    for (QWidget *kept : { static_cast<QWidget *>(m_buddy.data()), static_cast<QWidget *>(m_toast.data()) })
        if (kept)
            kept->setParent(nullptr);
    // Rebuild often runs inside a tap on a button of this very screen, so deleting it directly
    // would destroy the button during its own handler. Hiding it at once keeps old and new content
    // from showing together until the event loop deletes it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    const PlacementPageState &s = *m_state;
    QWidget *content = nullptr;
    bool questionScreen = false;
    const QPointer<PlacementPageState> state(m_state);
    // Loading clears the error first, so a retry leaves the error view right away.
    const auto retry = [state] {
        if (state)
            auto run = state->load();
    };
    if (s.error()) {
        // The cast gives the conditional operator a common type, since the two views are different
        // widget classes.
        content = placementIsOffline(s.error()) ? static_cast<QWidget *>(new OnlineOnlyView(retry))
                                                : new ErrorView(s.error(), retry);
    } else if (s.queuedOffline()) {
        auto *panel = new MessagePanel(QStringLiteral("cloud_upload"),
            uiText("آزمون تمام شد", "Test finished", "Test beendet"),
            uiText("بدون اینترنت ثبت شد. به محض اتصال به اینترنت تصحیح می\u200cشود و سطحت به\u200cروز می\u200cشود.",
                "Saved without internet. It is graded as soon as you are online, and your level is updated.",
                "Ohne Internet gespeichert. Sobald du online bist, wird er bewertet und dein Niveau aktualisiert."));
        panel->setObjectName(QStringLiteral("placementQueued"));
        content = placementPageList({ panel }, kPlacementColumnWidth, QMargins(16, 24, 16, 32));
    } else if (s.result()) {
        PlacementReviewControls controls;
        controls.expanded = s.reviewExpanded();
        controls.translationsShown = s.translationsShown();
        controls.onToggleReview = [state] {
            if (state)
                state->toggleReview();
        };
        controls.onToggleTranslation = [state](qint64 id) {
            if (state)
                state->toggleTranslation(id);
        };
        content = placementPageList({ new PlacementResultView(*s.result(), std::nullopt, true, controls) },
            kPlacementColumnWidth, QMargins(16, 12, 16, 32));
    } else if (s.takenBefore().value_or(false) && !s.retaking()) {
        // It can be known that the test was taken before the saved answer has arrived; the loading
        // view covers that gap.
        content = s.historyAnswer() ? buildHistory() : new LoadingView();
    } else if (!s.questions()) {
        content = new LoadingView();
    } else if (!s.started()) {
        content = buildIntro();
    } else if (s.currentQuestion()) {
        content = buildQuestionScreen();
        questionScreen = true;
    } else {
        // Reached when a run has started but the index points at no question.
        content = new LoadingView();
    }
    // Every state but the question screen has the plain bar.
    m_bar->setTitle(textFor(QStringLiteral("home_placement")));
    m_bar->setVisible(!questionScreen);
    if (!questionScreen) {
        // Both were detached at the top and now have no parent to delete them, so it has to happen
        // here. The guarded pointers turn null, and the next run creates a new pair.
        delete m_buddy;
        delete m_toast;
    }
    m_content = content;
    // Adding the content to the layout makes the page its owner; the stretch gives it all height
    // below the bar.
    m_column->addWidget(content, 1);
}
