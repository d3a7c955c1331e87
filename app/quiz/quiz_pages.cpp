/*
 * Runs the screen of one question session and keeps it in step with QuizPageState. The state's
 * changed signal leads to QuizPage::refresh, which hands the new values down to the progress bar,
 * the pet widgets, the timer row, the feedback card and the bottom bar; presses and keys travel
 * the other way as calls on the state. Loading starts when the page is first shown, after the
 * constructor has built and connected the widgets. The page ends once, through closeSelf or
 * showResult, and m_done keeps the second of them from acting. leaveFlow waits on a dialog and on
 * the state, so it checks a QPointer to the page before it touches members again.
 */
#include "quiz/quiz_pages.h"
#include "quiz/quiz_page_bars.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "core/platform/audio_player.h"
#include "ui/learning/course_home/guest_quota_banner.h"
#include "lessons/lessons_pages.h"
#include "pet_screens/pet_screens_pages.h"
#include "quiz/question_views.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/quiz_page_state.h"
#include "quiz/quiz_result_page.h"
#include "quiz/quiz_source.h"
#include "quiz/srs_grade_panel.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/report_dialog.h"
#include "ui/speech/pet_praise_bubble.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kQuizPageColumn = 680;
constexpr int kQuizPageGap = 14;

// A holder that keeps its content at most the column width, centred.
QWidget *quizPageCentred(QWidget *content, QMargins margins)
{
    auto *holder = new QWidget;
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(margins);
    h->setSpacing(0);
    content->setMaximumWidth(kQuizPageColumn);
    // The side stretches have 1 part against the content's 100, so a narrow window gives nearly
    // all its width to the content. Once the content reaches its maximum the sides share the rest:
    // with 1000 pixels inside the margins the content gets 680 and each side 160.
    h->addStretch(1);
    h->addWidget(content, 100);
    h->addStretch(1);
    return holder;
}

bool quizPageSignedIn()
{
    // Both parts are needed: a stored user without a token is treated as a guest.
    return AppState::instance().user().has_value() && ApiClient::instance().hasToken();
}

// The timer icon and the bar of the seconds left, in the accent colour or the warning red.
class QuizTimerBarView : public QWidget {
public:
    explicit QuizTimerBarView(QuizTimerRow *row)
        : QWidget(row)
        , m_row(row)
    {
        // The row is also the parent of this view, so m_row stays valid for as long as the view
        // can be painted.
        setObjectName(QStringLiteral("quizTimerBar"));
        setFixedHeight(20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        // The row is asked at paint time and nothing is cached here, so an update() after a change
        // of the seconds is enough to redraw the right state.
        const bool warn = m_row->warning();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal icon = 16;
        // Right to left mirrors the drawing by hand, as a painter does not follow the layout
        // direction. At a width of 300 the icon sits at 0 and the track runs from 24 to 300;
        // mirrored, the icon sits at 284 and the track runs from 0 to 276.
        const QRectF iconRect(rtl ? width() - icon : 0, (height() - icon) / 2, icon, icon);
        kit::paintIcon(p, iconRect, QStringLiteral("timer"), warn ? pal.wrong : pal.textMuted);
        const qreal barH = 7;
        const qreal left = rtl ? 0 : icon + 8;
        const QRectF track(left, (height() - barH) / 2, width() - icon - 8, barH);
        QPainterPath tp;
        tp.addRoundedRect(track, barH / 2, barH / 2);
        p.fillPath(tp, pal.isDark ? QColor::fromRgba(0x14FFFFFF) : QColor::fromRgba(0x140F172A));
        const qreal w = track.width() * m_row->fraction();
        // With no time left the track stays empty; a rounded fill of no width has nothing to draw.
        if (w <= 0)
            return;
        // The fill starts at the icon's end of the track in both directions. Half the time on the
        // mirrored 276 pixel track covers 138 to 276, so the bar shrinks towards the icon.
        const QRectF fill(rtl ? track.right() - w : track.left(), track.top(), w, barH);
        QPainterPath fp;
        fp.addRoundedRect(fill, barH / 2, barH / 2);
        p.fillPath(fp, warn ? pal.wrong : pal.accent);
    }

private:
    QuizTimerRow *m_row;
};

// The box in place of a button while the source looks up the question's review history.
class QuizWaitingBox : public QWidget {
public:
    QuizWaitingBox()
    {
        setObjectName(QStringLiteral("quizSrsWaiting"));
        setFixedHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, pal.isDark ? QColor::fromRgba(0x14FFFFFF) : QColor::fromRgba(0x0F0F172A));
    }
};

} // namespace

// ---------------------------------------------------------------- timer row

QuizTimerRow::QuizTimerRow(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("quizTimerRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_bar = new QuizTimerBarView(this);
    row->addWidget(m_bar, 1);
    m_powerUp = new IconButton(
        QStringLiteral("more_time"), textFor(QStringLiteral("powerup_time_title")),
        [this] { auto run = m_state->useTimePowerUp(); }, this, 32);
    m_powerUp->setObjectName(QStringLiteral("quizTimePowerUp"));
    m_powerUp->setIconColor(appPalette().success);
    row->addWidget(m_powerUp);
    refresh();
}

double QuizTimerRow::fraction() const
{
    // The cast makes this a floating point division. More seconds than kQuestionSeconds show as a
    // full bar, and a negative count as an empty one.
    return qBound(0.0, double(m_state->secondsLeft()) / QuizPageState::kQuestionSeconds, 1.0);
}

bool QuizTimerRow::warning() const
{
    // The limit itself counts as a warning: the bar turns red when exactly kWarnSeconds are left.
    return m_state->secondsLeft() <= kWarnSeconds;
}

void QuizTimerRow::refresh()
{
    // The row needs a timed source, a current question and no verdict yet, so it disappears as
    // soon as the answer has been judged. A null source hides it as well.
    const bool shown = m_state->source() && m_state->source()->timed() && m_state->current() && !m_state->check();
    setVisible(shown);
    m_powerUp->setEnabled(!m_state->powerUpBusy());
    m_bar->update();
}

// ---------------------------------------------------------------- bottom bar

QuizBottomBar::QuizBottomBar(QuizPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("quizBottomBar"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    // Builds the first content, so m_content is set before the page calls refresh itself.
    refresh();
}

void QuizBottomBar::refresh()
{
    // Works in three steps: choose what the state asks for, replace the widget if its kind or
    // label differs from the one in place, then renew the button's action and busy look. Keeping
    // an unchanged widget matters because the state may report changes often, and a new button
    // each time would lose focus and a press in progress.
    QuizPageState *st = m_state;
    const std::optional<Question> q = st->current();
    Shown shown = Shown::nothing;
    QString label;
    BtnKind kind = BtnKind::primary;
    std::function<void()> action;
    if (!q) {
        shown = Shown::nothing;
    } else if (!st->check()) {
        const QString &type = q->qType;
        // These types are answered by building up an answer first, so the button hands over what
        // the state holds at the moment of the press.
        if (type == QLatin1String("fill") || type == QLatin1String("order")) {
            shown = Shown::check;
            label = QStringLiteral("quiz_check");
            action = [st] { auto run = st->checkTyped(); };
        } else if (type == QLatin1String("speak") && st->spokenResult()) {
            shown = Shown::check;
            label = QStringLiteral("quiz_check");
            // A good spoken result is submitted as index 0 and a bad one as index 1. The result is
            // read when the button is pressed, and value_or covers the case that it has been
            // cleared since this refresh.
            action = [st] { auto run = st->submitAnswer(st->spokenResult().value_or(false) ? 0 : 1); };
        } else {
            // Choice, speak before a result, and write: a pad that cannot load its strokes must
            // not leave the learner without a way on.
            shown = Shown::skip;
            label = QStringLiteral("quiz_skip");
            kind = BtnKind::secondary;
            // An index of -1 lies outside any option list, so it stands for no choice.
            action = [st] { auto run = st->submitAnswer(-1); };
        }
    } else if (st->waitingForSrs()) {
        shown = Shown::waiting;
    } else if (!st->previousSrs()) {
        shown = Shown::next;
        // The label looks one question ahead. With 10 questions, index 8 gives 9 < 10 and the
        // button says next; index 9 gives 10 < 10, which fails, and it says finish. The action is
        // the same call in both cases.
        label = st->index() + 1 < st->questions().size() ? QStringLiteral("next") : QStringLiteral("quiz_finish");
        action = [st] { auto run = st->next(); };
    } else {
        shown = Shown::grading;
    }

    // The test for a missing m_content covers the first call, where the wanted kind and label may
    // already equal the members' starting values.
    if (shown != m_shown || label != m_label || !m_content) {
        if (m_content) {
            // The button may be the one being clicked: out of the tree now, deleted later.
            m_content->hide();
            m_content->setParent(nullptr);
            m_content->deleteLater();
        }
        // m_button is a second pointer to m_content in the button cases. Both are cleared, so that
        // the code after the switch does not reach a button already given up for deletion.
        m_content = nullptr;
        m_button = nullptr;
        m_shown = shown;
        m_label = label;
        switch (shown) {
        case Shown::nothing:
            m_content = new QWidget(this);
            break;
        case Shown::waiting:
            m_content = new QuizWaitingBox;
            break;
        case Shown::grading:
            m_content = new SrsGradePanel(st);
            break;
        // Check, skip and next share this branch and differ just in label, style and action.
        default:
            m_button = new AppButton(textFor(label), {}, kind);
            m_button->setExpand(true);
            m_button->setObjectName(QStringLiteral("quizBottomButton"));
            m_content = m_button;
            break;
        }
        m_box->addWidget(m_content);
        m_content->show();
    }
    // Runs also when the button was kept, since the busy state and the action can change while
    // kind and label stay the same.
    if (m_button) {
        // The skip button is only disabled while busy; the others show that they are loading.
        if (m_shown == Shown::skip) {
            m_button->setLoading(false);
            m_button->setOnPressed(st->busy() ? std::function<void()>() : action);
        } else {
            m_button->setOnPressed(action);
            m_button->setLoading(st->busy());
        }
    }
}

// ---------------------------------------------------------------- page

QuizPage::QuizPage(QuizSource *source, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
    , m_state(new QuizPageState(source, this))
{
    setObjectName(QStringLiteral("quizPage"));
    setFocusPolicy(Qt::StrongFocus);
    // The page becomes the owner, so the source is deleted with it unless showResult takes it away
    // first.
    if (m_source)
        m_source->setParent(this);
    // Read once: whether the page has the pet widgets or the guest banner is fixed for its
    // lifetime. rebuildActions asks again for each question.
    const bool signedIn = quizPageSignedIn();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_bar = new AppBar(m_source ? m_source->title() : QString(), this);
    m_bar->setTitleMaxLines(2);
    auto *closeButton
        = new IconButton(QStringLiteral("close"), textFor(QStringLiteral("close")), [this] { backRequested(); });
    closeButton->setObjectName(QStringLiteral("quizClose"));
    m_bar->setLeading(closeButton);
    // This holder stays for the page's lifetime. It carries the optional pinyin button and, next
    // to it, the question's own actions, which rebuildActions replaces.
    m_actions = new QWidget(m_bar);
    auto *actionsRow = new QHBoxLayout(m_actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(4);
    if (m_source && m_source->pinyinHelp()) {
        auto *pinyin = new PinyinChartButton();
        pinyin->setObjectName(QStringLiteral("quizPinyinChart"));
        actionsRow->addWidget(pinyin);
    }
    m_bar->addAction(m_actions);
    outer->addWidget(m_bar);

    auto *head = new QWidget;
    auto *headCol = new QVBoxLayout(head);
    headCol->setContentsMargins(0, 0, 0, 0);
    headCol->setSpacing(8);
    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(10);
    m_progress = new QuizProgressBar(0);
    m_progress->setObjectName(QStringLiteral("quizProgress"));
    progressRow->addWidget(m_progress, 1, Qt::AlignVCenter);
    if (signedIn) {
        m_buddy = new PetAnswerBuddy(48);
        m_buddy->setObjectName(QStringLiteral("quizBuddy"));
        progressRow->addWidget(m_buddy, 0, Qt::AlignVCenter);
    }
    headCol->addLayout(progressRow);
    if (signedIn) {
        m_toastCard = new PetPraiseBubble();
        m_toastCard->setObjectName(QStringLiteral("quizPraiseBubble"));
        headCol->addWidget(m_toastCard);
    } else {
        auto *banner = new GuestQuotaBanner();
        banner->setObjectName(QStringLiteral("quizGuestQuota"));
        headCol->addWidget(banner);
    }
    m_timerRow = new QuizTimerRow(m_state);
    headCol->addWidget(m_timerRow);
    outer->addWidget(quizPageCentred(head, QMargins(16, 8, 16, 4)));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("quizScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *views = new QWidget;
    auto *viewsCol = new QVBoxLayout(views);
    viewsCol->setContentsMargins(0, 0, 0, 0);
    viewsCol->setSpacing(kQuizPageGap);
    viewsCol->addWidget(new QuestionCard(m_state));
    viewsCol->addWidget(new AnswerArea(m_state));
    m_feedback = new FeedbackCard(m_state);
    viewsCol->addWidget(m_feedback);
    viewsCol->addStretch(1);
    QWidget *content = quizPageCentred(views, QMargins(16, 10, 16, 16));
    m_scroll->setWidget(content);
    // setWidget fills the content's background; the page's own ground shows through instead.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(m_scroll, 1);

    m_bottom = new QuizBottomBar(m_state);
    outer->addWidget(quizPageCentred(m_bottom, QMargins(16, 8, 16, 14)));

    // The connections come after every widget has been built, because refresh uses them without
    // null checks, apart from the two pet widgets a guest does not have. The call at the end of
    // the constructor shows the starting state.
    connect(m_state, &QuizPageState::changed, this, &QuizPage::refresh);
    connect(m_state, &QuizPageState::toast, this, [this](const QString &message) { showToast(this, message); });
    connect(m_state, &QuizPageState::failed, this, [this](std::exception_ptr error) { showApiError(this, error); });
    connect(m_state, &QuizPageState::answered, this, &QuizPage::onAnswered);
    connect(m_state, &QuizPageState::noQuestions, this, [this] {
        showToast(this, textFor(QStringLiteral("quiz_none_left")));
        auto run = m_state->leave();
        closeSelf();
    });
    connect(m_state, &QuizPageState::finished, this,
        [this](QList<QuizAnswer> answers, QuizOutcome outcome) { showResult(answers, outcome); });
    refresh();
}

QuizPage::~QuizPage()
{
    // The state is a child and still exists here; the base class deletes it later. closeSelf and
    // showResult call close() too, so it has to bear being called more than once.
    m_state->close();
}

void QuizPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Focus is taken at each show so that keys reach keyPressEvent, while loading happens just the
    // first time: a page that is hidden and shown again gets another show event and must keep its
    // session.
    setFocus(Qt::OtherFocusReason);
    if (!m_started) {
        m_started = true;
        auto run = m_state->load();
    }
}

void QuizPage::paintEvent(QPaintEvent *)
{
    // The page's own ground, in light and dark alike (the window behind it stays light).
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}

void QuizPage::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        // The stack hands the back action to this page; without one the page takes it here.
        if (PageStack::of(parentWidget())) {
            e->ignore();
        } else {
            backRequested();
            e->accept();
        }
        return;
    }
    // Repeats of a held key are not passed to the state, so one long press counts as one key. Keys
    // the state does not use go to the base class.
    if (!e->isAutoRepeat() && m_state->onKey(e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void QuizPage::refresh()
{
    // Called for each change the state reports, so it compares with what was last shown before
    // doing anything costly or visible. Widgets are rebuilt, scrolled or animated when their own
    // value has changed, not at each call.
    const QList<Question> &questions = m_state->questions();
    const int total = int(questions.size());
    const int index = m_state->index();
    // Both members start at -1, which no count equals, so the first call builds the actions. A new
    // total at the same index also rebuilds them: at index 3 the counter goes from "4 / 10" to "4
    // / 11", while the scroll position and the focus stay as they are.
    if (index != m_actionsFor || total != m_actionsCount) {
        const bool moved = index != m_actionsFor;
        m_actionsFor = index;
        m_actionsCount = total;
        rebuildActions();
        if (moved) {
            m_scroll->verticalScrollBar()->setValue(0);
            // Once the answer area has built the new question's controls.
            QTimer::singleShot(0, this, &QuizPage::takeKeyFocus);
        }
    }
    const bool verdict = m_state->check().has_value();
    // Acts on the step from no verdict to a verdict. Without m_verdictShown, later changes during
    // the same verdict would pull the focus back from whatever the learner has moved to.
    if (verdict && !m_verdictShown)
        QTimer::singleShot(0, this, &QuizPage::takeKeyFocusAfterVerdict);
    m_verdictShown = verdict;
    // A question counts as done from its verdict on. At index 4 of 10 the bar shows 0.4, then 0.5
    // after the verdict, and still 0.5 at index 5, so moving on does not make it jump.
    const int done = index + (m_state->check() ? 1 : 0);
    m_progress->setFraction(total > 0 ? qBound(0.0, double(done) / total, 1.0) : 0.0);
    const QList<QuizAnswer> &answers = m_state->answers();
    // The number of answers tells a new answer from other changes, so the pet widgets react once
    // to it and not again at each refresh.
    if (int(answers.size()) != m_answersShown) {
        m_answersShown = int(answers.size());
        const bool lastRight = !answers.isEmpty() && answers.last().check.correct;
        if (m_buddy)
            m_buddy->setAnswers(m_answersShown, lastRight);
        if (m_toastCard)
            m_toastCard->setEvent(m_answersShown, lastRight);
    }
    // The timer row and the bottom bar make no connection to the state in their constructors; they
    // depend on these calls to follow it.
    m_timerRow->refresh();
    m_feedback->setVisible(m_state->check().has_value());
    m_bottom->refresh();
}

void QuizPage::takeKeyFocus()
{
    // Runs from a zero timer, by which time the page may have been hidden; it must not take the
    // focus from the page now on screen.
    if (!isVisible())
        return;
    // Takes the first field that accepts input. The tests pass over fields that are hidden,
    // disabled or read-only, such as one whose answer is closed.
    for (QLineEdit *field : findChildren<QLineEdit *>(QStringLiteral("fillField"))) {
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // A visible focused widget inside the page keeps the focus. isAncestorOf is false for the page
    // itself, so in that case setFocus merely repeats what already holds.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused) || !focused->isVisible())
        setFocus(Qt::OtherFocusReason);
}

void QuizPage::takeKeyFocusAfterVerdict()
{
    // The verdict is checked again because the timer runs later, and the state may have moved on
    // to the next question meanwhile.
    if (!isVisible() || !m_state->check())
        return;
    // A field inside the page that still takes input keeps the focus. With no focused widget, or
    // one of another type, the cast gives null and the page takes the keys.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (field && field->isEnabled() && !field->isReadOnly() && isAncestorOf(field))
        return;
    setFocus(Qt::OtherFocusReason);
}

void QuizPage::rebuildActions()
{
    if (m_questionActions) {
        // Out of the tree at once; deleted once any event it is part of has ended.
        m_questionActions->hide();
        m_questionActions->setParent(nullptr);
        m_questionActions->deleteLater();
        m_questionActions = nullptr;
    }
    // Without a current question, before loading for instance, the slot stays empty and
    // m_questionActions stays null.
    const std::optional<Question> q = m_state->current();
    if (!q)
        return;
    m_questionActions = new QWidget(m_actions);
    m_questionActions->setObjectName(QStringLiteral("quizQuestionActions"));
    auto *row = new QHBoxLayout(m_questionActions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Fresh per question: each question's bookmark and report start from that question.
    if (quizPageSignedIn()) {
        auto *bookmark = new QuestionBookmarkButton(int(q->id));
        bookmark->setObjectName(QStringLiteral("bm%1").arg(q->id));
        row->addWidget(bookmark);
    }
    auto *report = new ReportQuestionButton(q->id);
    report->setObjectName(QStringLiteral("quizReport"));
    row->addWidget(report);
    // The index counts from 0 and the display from 1: index 2 of 10 questions gives "3 / 10"
    // before the digits are localized.
    auto *counter = new StatPill(
        localizeDigits(QStringLiteral("%1 / %2").arg(m_state->index() + 1).arg(m_state->questions().size())));
    counter->setObjectName(QStringLiteral("quizCounter"));
    // Set on the pill itself, so that it does not inherit right to left from the page.
    counter->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(counter);
    // The cast relies on the constructor having given m_actions a QHBoxLayout; another layout type
    // there would break it.
    static_cast<QHBoxLayout *>(m_actions->layout())->addWidget(m_questionActions);
    m_questionActions->show();
}

void QuizPage::onAnswered(bool correct)
{
    // The tap follows right and wrong answers alike, the click sound a right one alone.
    if (hapticsEnabled)
        lightTapFeedback();
    if (soundEnabled && correct)
        auto run = playClick();
}

QCoro::Task<void> QuizPage::playClick()
{
    // Made at the first right answer and reused afterwards; as a child of the page it is deleted
    // with it.
    if (!m_clickPlayer)
        m_clickPlayer = new AudioPlayer(this);
    QPointer<AudioPlayer> player(m_clickPlayer);
    try {
        co_await player->playSource(AppPaths::assetPath(QStringLiteral("sounds/click.wav")));
    } catch (...) {
        // No sound device: the answer goes on without its click.
    }
}

void QuizPage::backRequested()
{
    // A QCoro task starts running at once and goes on after its task object is gone, so leaving
    // run to die here does not stop the flow.
    auto run = leaveFlow();
}

QString QuizPage::leaveMessage()
{
    if (quizPageSignedIn())
        return textFor(QStringLiteral("quiz_leave_body"));
    return uiText("پیشرفت ذخیره نمی\u200cشود (حالت مهمان).", "As a guest, your answers are not saved to an account.",
        "Als Gast werden deine Antworten nicht in einem Konto gespeichert.");
}

QCoro::Task<bool> QuizPage::confirmLeave()
{
    if (m_state->leaveNeedsNoConfirm())
        co_return true;
    const bool yes = co_await confirmDialog(this, textFor(QStringLiteral("quiz_leave_title")), leaveMessage(), false,
        textFor(QStringLiteral("quiz_leave")));
    co_return yes;
}

QCoro::Task<void> QuizPage::leaveFlow()
{
    // A second back press does nothing while the dialog is open or the leaving is under way, after
    // the page has ended, or while the state is finishing.
    if (m_leaving || m_done || m_state->finishing())
        co_return;
    m_leaving = true;
    QPointer<QuizPage> self(this);
    // The dialog can stay open for long. The page may have been deleted in that time, hence the
    // check of self, or the session may have ended by itself, hence the second look at m_done.
    const bool yes = co_await confirmLeave();
    if (!self)
        co_return;
    if (!yes || m_done) {
        // Reset so that the next back press asks again. On the path that leaves, the flag stays
        // set and blocks further presses until the page is gone.
        m_leaving = false;
        co_return;
    }
    // A round whose every question has its verdict is finished, not dropped: its points, streak
    // and submission would otherwise be lost.
    if (m_state->mainRoundAnswered() && !m_state->busy()) {
        // When finishing succeeds, the finished signal leads to showResult, which sets m_done, and
        // this flow has nothing more to do.
        co_await m_state->finish();
        if (!self || m_done)
            co_return;
        // Finish was refused (its message is on screen): the learner still leaves.
    }
    m_state->close();
    co_await m_state->leave();
    if (!self)
        co_return;
    closeSelf();
}

void QuizPage::closeSelf()
{
    if (m_done)
        return;
    // Set before anything else, so that a late finished signal or another call finds the page
    // already ended. Without a page stack the page stays where it is and just closes its state.
    m_done = true;
    m_state->close();
    if (PageStack *stack = PageStack::of(parentWidget()))
        stack->closePage(this);
}

void QuizPage::showResult(const QList<QuizAnswer> &answers, const QuizOutcome &outcome)
{
    if (m_done)
        return;
    m_done = true;
    m_state->close();
    // The result page owns the source from here on.
    QuizSource *source = m_source;
    // The source must leave the page's children before the page is replaced, or it would be
    // deleted with the page while the result page still uses it. From here on source() returns
    // null.
    m_source = nullptr;
    if (source)
        source->setParent(nullptr);
    auto *result = new QuizResultPage(source, answers, outcome);
    result->setObjectName(QStringLiteral("quizResultPage"));
    replacePageWith(this, result);
}
