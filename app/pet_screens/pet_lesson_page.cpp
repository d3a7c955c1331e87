/*
 * Shows a lesson as a sheet whose visible parts are rebuilt from one state object. The state emits
 * changed, rebuild() reads it again and swaps the title, body and footer for freshly built
 * widgets, while the avatar is updated in place and the review is kept across rebuilds. Taps go
 * the other way: a button or option tile calls the state, which changes itself and emits changed,
 * so the widgets hold no lesson data that must be kept in step. The build methods read the state
 * at the moment they run and rely on their caller having checked that the unit, question or result
 * exists. Closing goes through the state first, which stops speech and makes late replies count
 * for nothing.
 */
#include "pet_screens/pet_lesson_page.h"

#include "core/detached_task.h"
#include "pet_screens/pet_lesson_page_state.h"
#include "pet_screens/pet_lesson_parts.h"
#include "pet_screens/pet_lesson_review.h"
#include "ui/kit/enclosing_overlay.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/line_direction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// In device-independent pixels. The picture gets this height before its image has loaded, so a
// late image does not push the options down.
constexpr int kLessonImageHeight = 176;

// A holder whose one child is swapped on every rebuild. The old child goes once the event that
// caused the rebuild (often a tap inside it) has returned.
QWidget *lessonHolder()
{
    auto *w = new QWidget;
    petlesson::column(w, 0);
    return w;
}

// Hiding comes first because deleteLater() only removes the old part once control is back in the
// event loop. Until then old and new share the holder's layout, and a visible old part would take
// room beside the new one. A null next leaves the holder empty, and current then holds null, so
// the following swap has nothing to remove.
void swapLessonPart(QWidget *holderWidget, QPointer<QWidget> &current, QWidget *next)
{
    if (current) {
        current->hide();
        current->deleteLater();
    }
    current = next;
    if (next)
        holderWidget->layout()->addWidget(next);
}

// One of the unit's three crowns, amber when earned.
class LessonCrownIcon : public QWidget {
public:
    explicit LessonCrownIcon(bool earned, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_earned(earned)
    {
        setFixedSize(24, 20);
        setObjectName(earned ? QStringLiteral("crownEarned") : QStringLiteral("crownFaded"));
    }
    bool earned() const { return m_earned; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for antialiased edges. The fixed 24 x 20 size gives a drawing area
        // from (1.5, 2) to (22.5, 18.5), so 21 wide and 16.5 high. The outer tips then sit at y =
        // 2 + 16.5 * 0.25, about 6.1, the valleys at about 11.6 and the middle tip at 2, all
        // scaled from r rather than fixed.
        const QRectF r = QRectF(rect()).adjusted(1.5, 2, -1.5, -1.5);
        QPainterPath crown;
        crown.moveTo(r.left(), r.top() + r.height() * 0.25);
        crown.lineTo(r.left() + r.width() * 0.27, r.top() + r.height() * 0.58);
        crown.lineTo(r.center().x(), r.top());
        crown.lineTo(r.right() - r.width() * 0.27, r.top() + r.height() * 0.58);
        crown.lineTo(r.right(), r.top() + r.height() * 0.25);
        crown.lineTo(r.right() - r.width() * 0.08, r.bottom());
        crown.lineTo(r.left() + r.width() * 0.08, r.bottom());
        crown.closeSubpath();
        const QColor c = m_earned ? petlesson::kCrownAmber : kit::alpha(appPalette().textMuted, 0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(crown);
    }

private:
    bool m_earned;
};

// The bar of answers towards the next crown.
class LessonCrownBar : public QWidget {
public:
    explicit LessonCrownBar(QList<bool> segments, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_segments(std::move(segments))
    {
        setObjectName(QStringLiteral("crownBar"));
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    const QList<bool> &segments() const { return m_segments; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int n = int(m_segments.size());
        // Without segments there is nothing to draw, and the width below would be divided by zero.
        if (n <= 0)
            return;
        const qreal gap = n > 1 ? 4 : 0;
        // The gaps are taken off first and the rest is shared evenly. At a width of 200 with 5
        // segments that is (200 - 4 * 4) / 5 = 36.8 each, and slots start 40.8 apart. From right
        // to left, segment 0 goes to slot 4 and starts at 163.2, so the bar fills from the right.
        const qreal w = (width() - gap * (n - 1)) / n;
        const QColor empty = kit::alpha(appPalette().textMuted, 0.22);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < n; ++i) {
            // The first segment sits at the reading start.
            const int slot = layoutDirection() == Qt::RightToLeft ? n - 1 - i : i;
            p.setBrush(m_segments[i] ? petlesson::kRightGreen : empty);
            p.drawRoundedRect(QRectF(slot * (w + gap), 0, w, height()), 4, 4);
        }
    }

private:
    QList<bool> m_segments;
};

// A text button with an icon that opens a hidden part (hint, translation).
AppButton *lessonRevealButton(const QString &label, const QString &icon, std::function<void()> onPressed)
{
    auto *b = new AppButton(label, std::move(onPressed), BtnKind::ghost);
    b->setIconName(icon);
    b->setSmall(true);
    return b;
}

} // namespace

// Both callbacks may be empty: report() and leave() test them before calling. An empty onLeave
// also removes the button to the path from the footer, through canLeave().
PetLessonPage::PetLessonPage(PetState pet, QString uiLang, QString talkLang,
    std::function<void(const PetState &, bool)> onResult, std::function<void()> onLeave, QWidget *parent)
    : QWidget(parent)
    , m_onResult(std::move(onResult))
    , m_onLeave(std::move(onLeave))
{
    setObjectName(QStringLiteral("petLessonPage"));
    // The state's callback and the sheet's close handler hold this guarded pointer instead of a
    // bare this, so either one does nothing if it runs after the page is gone.
    QPointer<PetLessonPage> self = this;
    // The page is the state's QObject parent and so owns it. Raw access through m_state is valid
    // for as long as the page's own code runs, including the destructor body.
    m_state = new PetLessonPageState(std::move(pet), std::move(uiLang), std::move(talkLang),
        [self](const PetState &s, bool grew) {
            if (self)
                self->report(s, grew);
        },
        this);
    m_state->setContext(this);

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("lessonTop"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_avatar = new PetAvatar(m_state->avatarLook());
    m_avatar->setFixedSize(84, 84);
    row->addWidget(m_avatar, 0, Qt::AlignTop);
    m_titleHolder = lessonHolder();
    row->addWidget(m_titleHolder, 1, Qt::AlignVCenter);

    m_bodyHolder = lessonHolder();
    m_reviewHolder = lessonHolder();
    m_footerHolder = lessonHolder();
    // One column that keeps its parts at their own height and leaves the rest of the sheet empty
    // below them, instead of spreading them over a tall sheet.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("lessonContent"));
    auto *contentCol = petlesson::column(content, 12);
    contentCol->addWidget(top);
    contentCol->addWidget(m_bodyHolder);
    contentCol->addWidget(m_reviewHolder);
    contentCol->addStretch(1);
    auto *sheet = new SheetHeader(QString(), { content }, m_footerHolder, [self] {
        if (self)
            self->closeSheet();
    });
    auto *col = petlesson::column(this, 0);
    col->addWidget(sheet);

    // The order matters. rebuild() fills the holders once, and load() emits changed before it
    // waits for its question, so the connection must already exist for the loading text to appear.
    connect(m_state, &PetLessonPageState::changed, this, &PetLessonPage::rebuild);
    rebuild();
    startDetached(m_state->load());
}

// The state is a child object and is deleted only after this body, in the QObject base destructor,
// so it can still be called here. When closeSheet() has already run, this second close() returns
// at once.
PetLessonPage::~PetLessonPage()
{
    // Whatever closed the sheet (its close button, the backdrop, Escape): the lesson ends here.
    m_state->close();
}

void PetLessonPage::closeSheet()
{
    // A second call, such as another press while the sheet is going away, must not finish the
    // overlay twice. The flag is set before finish() so that a call made from inside it is stopped
    // too.
    if (m_closing)
        return;
    m_closing = true;
    m_state->close();
    // The overlay is searched for from the parent upwards. When there is one it does the closing
    // and the close hook is not called; the hook is used only when none is found.
    if (ModalOverlay *overlay = kit::enclosingOverlay(parentWidget())) {
        overlay->finish();
        return;
    }
    if (m_closeHook)
        m_closeHook();
}

// The lesson is closed before the callback runs, so its speech has been told to stop before
// whatever the callback opens.
void PetLessonPage::goToPath()
{
    closeSheet();
    leave();
}

// Runs for each changed signal, which can come several times for one answer, so it must stay
// repeatable. The avatar is given a new look rather than being replaced, which keeps the same
// widget through the whole lesson. The other parts carry nothing over from one run to the next;
// whatever should survive belongs in the state.
void PetLessonPage::rebuild()
{
    m_avatar->setLook(m_state->avatarLook());
    swapLessonPart(m_titleHolder, m_title, buildTitle());
    swapLessonPart(m_bodyHolder, m_body, buildBody());
    swapLessonPart(m_footerHolder, m_footer, buildFooter());

    // The review keeps its own place (and its retry) until the lesson starts again.
    const bool showReview = m_state->done() && !m_state->review().isEmpty();
    // Built once from the wrong answers gathered so far. Ending the lesson emits changed twice,
    // once for the done flag and once for the avatar's cheer; on the second pass m_review is set
    // and the widget stays. A lesson without mistakes has an empty list, so no review is made and
    // its holder is hidden.
    if (showReview && !m_review) {
        m_review = new PetLessonReview(m_state->review());
        m_reviewHolder->layout()->addWidget(m_review);
    } else if (!showReview && m_review) {
        m_review->hide();
        m_review->deleteLater();
        // Cleared by hand because the QPointer turns null only when the deferred deletion happens.
        // A review built before that would otherwise be skipped as already present.
        m_review = nullptr;
    }
    m_reviewHolder->setVisible(showReview);
}

// A finished lesson returns early with only the score. Otherwise the heading comes first and the
// phase decides what stands below it.
QWidget *PetLessonPage::buildTitle()
{
    const Palette &pal = appPalette();
    const PetLessonPageState &s = *m_state;
    auto *box = new QWidget;
    auto *col = petlesson::column(box, 4);
    if (s.done()) {
        QLabel *done = petlesson::text(textFor(QStringLiteral("pet_lesson_done")), 24, 900, pal.text);
        done->setObjectName(QStringLiteral("lessonDone"));
        col->addWidget(done);
        QLabel *score = petlesson::text(
            petLessonText(QStringLiteral("pet_lesson_score"), { { QStringLiteral("right"), s.right() }, { QStringLiteral("total"), s.answered() } }),
            15, 700, pal.textSecondary);
        score->setObjectName(QStringLiteral("lessonScore"));
        col->addWidget(score);
        return box;
    }
    // The state keeps the previous question while the next one loads, so the unit heading stays in
    // place during loading instead of flickering to the general one. A lesson question without a
    // unit title falls back to the general heading as well.
    const bool lesson = s.question() && s.question()->isLesson();
    const QString unit = s.unitTitle();
    const QString heading = lesson && !unit.isEmpty()
        ? petLessonText(QStringLiteral("pet_lesson_today"), { { QStringLiteral("unit"), petlesson::isolated(unit) } })
        : textFor(QStringLiteral("pet_q_title"));
    QLabel *head = petlesson::text(heading, 13, 800, pal.textMuted);
    head->setObjectName(QStringLiteral("lessonHeading"));
    col->addWidget(head);
    switch (s.phase()) {
    case PetLessonPageState::Phase::ready:
        if (!s.question())
            break;
        // A question that is not a lesson is about a single word, so the word itself takes the
        // title's place. A lesson question shows its position instead, and its prompt is drawn in
        // the body.
        if (!lesson) {
            auto *wordRow = new QHBoxLayout;
            wordRow->setSpacing(8);
            QLabel *word = petlesson::text(s.question()->word(), 26, 900, pal.text);
            word->setObjectName(QStringLiteral("lessonWord"));
            // The word and its speaker button are laid out from left to right even when the
            // interface runs the other way.
            word->setLayoutDirection(Qt::LeftToRight);
            word->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // With Maximum the label does not grow past its text, so the speaker button stays
            // right after the word and the stretch takes the rest of the row.
            word->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            auto *wordBox = new QWidget;
            wordBox->setLayoutDirection(Qt::LeftToRight);
            auto *wordBoxRow = new QHBoxLayout(wordBox);
            wordBoxRow->setContentsMargins(0, 0, 0, 0);
            wordBoxRow->setSpacing(8);
            wordBoxRow->addWidget(word);
            auto *listen = new ListenButton(s.question()->word());
            listen->setObjectName(QStringLiteral("wordListen"));
            wordBoxRow->addWidget(listen, 0, Qt::AlignVCenter);
            wordBoxRow->addStretch(1);
            col->addWidget(wordBox);
            QLabel *hint = petlesson::text(textFor(QStringLiteral("pet_q_hint")), 13, 600, pal.textSecondary);
            hint->setObjectName(QStringLiteral("wordHint"));
            col->addWidget(hint);
        } else {
            QLabel *of = petlesson::text(petLessonText(QStringLiteral("pet_lesson_of"),
                                             { { QStringLiteral("n"), s.questionNumber() },
                                                 { QStringLiteral("total"), PetLessonPageState::kQuestions } }),
                17, 800, pal.text);
            of->setObjectName(QStringLiteral("lessonOf"));
            col->addWidget(of);
        }
        break;
    case PetLessonPageState::Phase::loading: {
        QLabel *l = petlesson::text(textFor(QStringLiteral("pet_q_loading")), 15, 600, pal.textSecondary);
        l->setObjectName(QStringLiteral("lessonLoading"));
        col->addWidget(l);
        break;
    }
    case PetLessonPageState::Phase::none: {
        QLabel *l = petlesson::text(textFor(QStringLiteral("pet_q_none")), 15, 600, pal.textSecondary);
        l->setObjectName(QStringLiteral("lessonNone"));
        col->addWidget(l);
        break;
    }
    }
    return box;
}

QWidget *PetLessonPage::buildBody()
{
    auto *body = new QWidget;
    auto *col = petlesson::column(body, 12);
    const PetLessonPageState &s = *m_state;
    // The crowns stay visible while the next question loads, since they depend on the unit alone.
    // The question also needs the ready phase, because during loading the state still holds the
    // previous question. Feedback disappears with the result, which load() clears.
    if (!s.done() && s.unit() && s.phase() != PetLessonPageState::Phase::none)
        col->addWidget(buildCrowns());
    if (!s.done() && s.phase() == PetLessonPageState::Phase::ready && s.question())
        col->addWidget(buildQuestion());
    if (!s.done() && s.result())
        col->addWidget(buildFeedback());
    if (col->count() == 0)
        return nullptr;
    return body;
}

QWidget *PetLessonPage::buildCrowns()
{
    const Palette &pal = appPalette();
    // Dereferenced without a test: buildBody() calls this only when the state has a unit.
    const PetLessonUnit unit = *m_state->unit();
    auto *inner = new QWidget;
    auto *col = petlesson::column(inner, 8);
    auto *icons = new QHBoxLayout;
    icons->setSpacing(4);
    // Crowns are earned from the first icon on: with 2 crowns, icons 0 and 1 are amber and icon 2
    // is faded. More than 3 simply colours all three.
    for (int i = 0; i < 3; ++i)
        icons->addWidget(new LessonCrownIcon(i < unit.crowns));
    icons->addStretch(1);
    col->addLayout(icons);
    col->addWidget(new LessonCrownBar(crownSegments(unit.inCrown, unit.crownSize, unit.crowns)));
    QLabel *label = petlesson::text(petLessonText(QStringLiteral("pet_lesson_progress"),
                                        { { QStringLiteral("n"), unit.inCrown }, { QStringLiteral("total"), unit.crownSize } }),
        12.5, 700, pal.textSecondary);
    label->setObjectName(QStringLiteral("crownProgress"));
    col->addWidget(label);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
    card->setObjectName(QStringLiteral("crownPanel"));
    return card;
}

// Needs a current question; buildBody() checks that first. From top to bottom come the picture,
// then for lesson questions the prompt, translation and hint, and last the options, which every
// kind of question has.
QWidget *PetLessonPage::buildQuestion()
{
    const Palette &pal = appPalette();
    const PetLessonPageState &s = *m_state;
    const PetQuestion &q = *s.question();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("lessonQuestion"));
    auto *col = petlesson::column(box, 10);

    const QString image = q.image().value_or(QString());
    if (!image.isEmpty()) {
        auto *picture = new QuestionImage(image);
        picture->setFixedHeight(kLessonImageHeight);
        // A picture that cannot be loaded takes no room at all.
        const auto follow = [picture](QuestionImage::Shown shown) { picture->setVisible(shown != QuestionImage::Shown::unavailable); };
        // Called once by hand because the image may have settled before the connection exists, and
        // no signal would follow. Later changes arrive through shownChanged, with the picture as
        // context so the connection ends with it.
        follow(picture->shown());
        connect(picture, &QuestionImage::shownChanged, picture, follow);
        col->addWidget(picture);
    }
    if (q.isLesson()) {
        if (!q.prompt().isEmpty()) {
            // The prompt's row reads in the prompt's direction: the speaker follows its end.
            auto *promptBox = new QWidget;
            promptBox->setLayoutDirection(lineDirectionOf(q.prompt()));
            auto *promptRow = new QHBoxLayout(promptBox);
            promptRow->setContentsMargins(0, 0, 0, 0);
            promptRow->setSpacing(8);
            QLabel *prompt = petlesson::text(q.prompt(), 19, 900, pal.text);
            prompt->setObjectName(QStringLiteral("lessonPrompt"));
            // With a word to speak, the prompt keeps to its text width and the button follows
            // directly, with the stretch behind both. Without one, the prompt takes the whole row
            // through stretch factor 1.
            const bool listen = !q.word().isEmpty();
            if (listen)
                prompt->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            promptRow->addWidget(prompt, listen ? 0 : 1);
            if (listen) {
                auto *button = new ListenButton(q.word());
                button->setObjectName(QStringLiteral("promptListen"));
                promptRow->addWidget(button, 0, Qt::AlignVCenter);
                promptRow->addStretch(1);
            }
            col->addWidget(promptBox);
        }
        // Either the translation or the button that reveals it is built, never both. Pressing the
        // button changes the state, and the rebuild that follows puts the text in its place. The
        // translation remains available after the answer, unlike the hint below.
        if (const std::optional<QString> translation = q.promptUi()) {
            if (s.translationShown()) {
                QLabel *t = petlesson::text(*translation, 14, 600, pal.text);
                QWidget *tinted = petlesson::tintBox(t, pal.accent);
                tinted->setObjectName(QStringLiteral("lessonTranslation"));
                col->addWidget(tinted);
            } else {
                AppButton *b = lessonRevealButton(textFor(QStringLiteral("pet_q_translate")), QStringLiteral("translate"),
                    [this] { m_state->showTranslation(); });
                b->setObjectName(QStringLiteral("showTranslation"));
                col->addWidget(b, 0, Qt::AlignLeading);
            }
        }
        // Once a result is in, both the hint and its button go, even if the hint had been opened.
        if (const std::optional<QString> hint = q.hint(); hint && !s.result()) {
            if (s.hintShown()) {
                QLabel *h = petlesson::text(QStringLiteral("💡 ") + *hint, 14, 600, pal.text);
                QWidget *amber = petlesson::tintBox(h, petlesson::kCrownAmber, true);
                amber->setObjectName(QStringLiteral("lessonHint"));
                col->addWidget(amber);
            } else {
                AppButton *b = lessonRevealButton(textFor(QStringLiteral("pet_lesson_hint")), QStringLiteral("lightbulb"),
                    [this] { m_state->showHint(); });
                b->setObjectName(QStringLiteral("showHint"));
                col->addWidget(b, 0, Qt::AlignLeading);
            }
        }
    }
    const int options = int(q.optionTexts().size());
    for (int i = 0; i < options; ++i) {
        const PetLessonPageState::OptionTileLook look = s.optionTile(i);
        std::function<void()> onTap;
        // onTap stays empty for a tile that cannot be tapped. A tap starts answer(), which marks
        // the state as answering and emits changed, so the tiles are rebuilt faded and without a
        // handler before the reply arrives.
        if (look.tappable)
            onTap = [this, i] { startDetached(m_state->answer(i)); };
        col->addWidget(petlesson::optionTile(look.text, look.tone, onTap, look.faded));
    }
    return box;
}

// Needs a result; buildBody() checks that first. The question is tested separately, and without
// one the wording for non-lesson questions is used.
QWidget *PetLessonPage::buildFeedback()
{
    const Palette &pal = appPalette();
    const PetLessonPageState &s = *m_state;
    const PetAnswerResult &r = *s.result();
    const bool lesson = s.question() && s.question()->isLesson();
    const bool right = r.correct();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("lessonFeedback"));
    auto *col = petlesson::column(box, 10);

    // The correct option's text goes inside a translated sentence, so it is isolated to keep its
    // writing direction from disturbing the words around it. Only the wrong verdicts use it.
    const QString answer = petlesson::isolated(s.question() ? s.question()->optionText(int(r.correctIndex())) : QString());
    QString verdict;
    if (lesson)
        verdict = right ? textFor(QStringLiteral("pet_lesson_right"))
                        : petLessonText(QStringLiteral("pet_lesson_wrong"), { { QStringLiteral("answer"), answer } });
    else
        verdict = right ? textFor(QStringLiteral("pet_right"))
                        : petLessonText(QStringLiteral("pet_wrong"), { { QStringLiteral("answer"), answer } });
    QLabel *v = petlesson::text(verdict, 15, 800, pal.text);
    v->setObjectName(QStringLiteral("verdictText"));
    QWidget *verdictBox = petlesson::tintBox(v, right ? petlesson::kRightGreen : petlesson::kWrongRose);
    verdictBox->setObjectName(right ? QStringLiteral("verdictRight") : QStringLiteral("verdictWrong"));
    col->addWidget(verdictBox);

    if (const std::optional<QString> explanation = r.explanation(); explanation && !explanation->isEmpty()) {
        // Only the heading is markup; the server's explanation goes in escaped.
        auto *why = new QLabel(QStringLiteral("<b>%1</b> %2").arg(textFor(QStringLiteral("pet_lesson_why")).toHtmlEscaped(),
            explanation->toHtmlEscaped()));
        why->setTextFormat(Qt::RichText);
        why->setWordWrap(true);
        why->setFont(kit::font(14, 500));
        QPalette labelPal = why->palette();
        labelPal.setColor(QPalette::WindowText, pal.text);
        why->setPalette(labelPal);
        why->setObjectName(QStringLiteral("explanationText"));
        auto *card = new AppCard(why, QMargins(14, 11, 14, 11), 16);
        card->setColor(pal.surface);
        card->setBorderColor(pal.border);
        card->setObjectName(QStringLiteral("lessonExplanation"));
        col->addWidget(card);
    }
    // Mastering the unit takes precedence over gaining a crown, so an answer that does both shows
    // only the mastery message. This is the same condition as hasCrownNews() in the state, which
    // picks the cheer and the crown sound; the two should change together.
    if (const std::optional<PetAnswerResult::Crown> crown = r.crown(); crown && (crown->gained || crown->mastered)) {
        const QString news = crown->mastered
            ? textFor(QStringLiteral("pet_lesson_mastered"))
            : petLessonText(QStringLiteral("pet_lesson_crown"), { { QStringLiteral("n"), crown->after } });
        QLabel *n = petlesson::text(QStringLiteral("🏆 ") + news, 15, 800, pal.text);
        n->setObjectName(QStringLiteral("crownNewsText"));
        QWidget *amber = petlesson::tintBox(n, petlesson::kCrownAmber, true);
        amber->setObjectName(QStringLiteral("crownNews"));
        col->addWidget(amber);
    }
    return box;
}

QWidget *PetLessonPage::buildFooter()
{
    const PetLessonPageState &s = *m_state;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("lessonFooter"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    if (s.done()) {
        auto *more = new AppButton(textFor(QStringLiteral("pet_lesson_more")), [this] { m_state->restart(); }, BtnKind::primary);
        more->setObjectName(QStringLiteral("lessonMore"));
        row->addWidget(more);
        if (canLeave()) {
            auto *path = new AppButton(textFor(QStringLiteral("pet_lesson_path")), [this] { goToPath(); }, BtnKind::secondary);
            path->setObjectName(QStringLiteral("lessonPath"));
            row->addWidget(path);
        }
    } else if (s.result()) {
        // The count already includes the answer on screen. After the fourth of five it is 4 and
        // the button offers the next question; after the fifth it is 5 and the button ends the
        // lesson. PetLessonPageState::next() compares the same two values, so label and action
        // agree.
        const bool last = s.answered() >= PetLessonPageState::kQuestions;
        auto *next = new AppButton(textFor(last ? QStringLiteral("pet_lesson_done") : QStringLiteral("pet_q_next")),
            [this] { m_state->next(); }, BtnKind::primary);
        next->setObjectName(QStringLiteral("lessonNext"));
        row->addWidget(next);
    }
    // The stretch pushes the close button to the far end. It is added in every state, and while a
    // question is loading, unanswered or missing it is the only button.
    row->addStretch(1);
    auto *close = new AppButton(textFor(QStringLiteral("pet_q_close")), [this] { closeSheet(); }, BtnKind::ghost);
    close->setObjectName(QStringLiteral("lessonClose"));
    row->addWidget(close);
    return bar;
}
