/*
 * Shows the stored mistakes as a filtered list of cards and starts a practice round over the
 * newest ones. The state object holds the level filter and the visible count; its read() turns
 * them and the database into a view, from which the page builds new content. Changes of the state,
 * the app state or the interface language go through one queued rebuild, which swaps the content
 * and restores the scroll position. Cards start as placeholders of a fixed height and are filled
 * at once for the first view, then by scrolling or by a timer that builds one card per turn of the
 * event loop.
 */
#include "quiz/practice/mistakes_page.h"

#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "core/user_profile.h"
#include "state/pack_manager.h"
#include "quiz/practice/no_pack_prompt.h"
#include "ui/values/quiz_text_rules.h"
#include "quiz/start_practice.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/marked_children.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kMistakesColumn = 760;
constexpr int kMistakesPracticeCount = 20;
// The height whose cards are built with the list when the page has no size yet.
constexpr int kMistakesFirstView = 1000;

// Dynamic properties with these names mark the widgets, so that cards(), chipLabels(), tapChip()
// and the button getters can find them again in the content tree.
const char kMistakeCardProperty[] = "mistakeCard";
const char kMistakeChipProperty[] = "mistakeLevelChip";
const char kMistakesShowMoreName[] = "mistakesShowMore";
const char kMistakesPracticeName[] = "mistakesPractice";

// The options in the interface language: English and German fall back to the stored list.
QStringList mistakeOptionsFor(const Question &q, const QString &uiLang)
{
    if (uiLang == QLatin1String("fa"))
        return q.options;
    // Any code other than fa and de takes the English list. The fallback covers a list that is
    // absent; one that is present but empty is used as it is.
    const std::optional<QStringList> &localised = uiLang == QLatin1String("de") ? q.optionsDe : q.optionsEn;
    return localised.value_or(q.options);
}

QString mistakeSubcategoryFor(const Question &q, const QString &uiLang)
{
    const QString fa = q.subcategory.value_or(QString());
    if (uiLang == QLatin1String("fa"))
        return fa;
    const std::optional<QString> &other = uiLang == QLatin1String("de") ? q.subcategoryDe : q.subcategoryEn;
    return other.value_or(fa);
}

// "Label (n)" with the digits of the interface language.
QString mistakesCounted(const QString &label, int n)
{
    return label + QStringLiteral(" (") + localizeDigits(n) + QLatin1Char(')');
}

// A card of the list whose content is built when it comes near the view, or on a later turn of
// the event loop: forty cards of text take many frames to build and lay out at once. Until then
// it holds the card's place at a typical card's height.
class MistakeCardSlot : public QWidget {
public:
    // The mark sits on the slot and not on the card inside, so cards() also counts the slots that
    // are not filled yet.
    explicit MistakeCardSlot(MistakeItem item)
        : m_item(std::move(item))
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        setProperty(kMistakeCardProperty, true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(kPlaceHeight);
    }
    bool filled() const { return m_filled; }
    // Can be called again without effect: the first view, scrolling and the timer may all reach
    // the same slot.
    void fill()
    {
        if (m_filled)
            return;
        m_filled = true;
        // setFixedHeight() set both the minimum and the maximum, so both are released; otherwise
        // the card would stay squeezed or stretched to the placeholder's height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout()->addWidget(MistakesPage::buildCard(m_item));
    }

    // About a card with a one-line prompt, its answers and a two-line explanation.
    static constexpr int kPlaceHeight = 170;

private:
    MistakeItem m_item;
    bool m_filled = false;
};

} // namespace

// ---------------------------------------------------------------- state

MistakesPageState::MistakesPageState(QObject *parent)
    : QObject(parent)
{ }

// Emits changed() even for the level already selected. After two calls of showMore() the count is
// 120, and a filter tap brings it back to 40.
void MistakesPageState::selectLevel(const std::optional<QString> &level)
{
    m_selectedLevel = level;
    m_visibleCount = kPageSize;
    Q_EMIT changed();
}

void MistakesPageState::showMore()
{
    // The count may run past the number of mistakes; buildContent() limits it to the cards that
    // were read.
    m_visibleCount += kPageSize;
    Q_EMIT changed();
}

MistakesView MistakesPageState::read() const
{
    MistakesView v;
    ContentRepository &repo = ContentRepository::instance();
    // Mistakes outlive their pack here: with any stored, the list is shown even without a pack.
    if (!PackManager::instance().hasAnyPack() && repo.mistakeCount() == 0) {
        v.noPack = true;
        return v;
    }
    const QHash<QString, int> perLevel = repo.mistakeCountsByLevel();
    // The total adds up every level the repository reports, while the chips below take only those
    // in allLevels(), in that order. With A1: 3 and B1: 5 the total is 8 and the levels are A1,
    // B1.
    for (const int n : perLevel)
        v.total += n;
    for (const QString &level : allLevels()) {
        if (const int n = perLevel.value(level); n > 0)
            v.levels << qMakePair(level, n);
    }
    // A selected level without mistakes is ignored for this view but stays in m_selectedLevel, so
    // the filter applies again once that level has mistakes.
    if (m_selectedLevel && perLevel.value(*m_selectedLevel) > 0 && allLevels().contains(*m_selectedLevel))
        v.level = m_selectedLevel;
    // With 130 mistakes in all, 55 of them in B1, and B1 selected, shownTotal is 55 while the
    // first page asks for 40 questions.
    v.shownTotal = v.level ? perLevel.value(*v.level) : v.total;
    if (v.shownTotal > 0)
        v.shown = repo.mistakeQuestionsPage(v.level, m_visibleCount);
    return v;
}

// ---------------------------------------------------------------- tag chip

MistakeTagChip::MistakeTagChip(QString icon, QColor color, QString label, bool struck, QWidget *parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_color(color)
    , m_label(std::move(label))
    , m_struck(struck)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    if (!m_icon.isEmpty())
        row->addWidget(new IconView(m_icon, m_color, 12), 0, Qt::AlignVCenter);
    QFont f = kit::font(12, 700);
    f.setStrikeOut(m_struck);
    // Answers are text of the learned language: they read left to right whatever the screen does.
    auto *text = new TappableText(m_label, f, m_color, Qt::AlignLeft | Qt::AlignAbsolute, true, Qt::LeftToRight);
    text->setWordWrap(false);
    row->addWidget(text, 0, Qt::AlignVCenter);
}

void MistakeTagChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the one-pixel outline lies wholly inside the widget and is not
    // cut at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(path, kit::alpha(m_color, 0.09));
    p.strokePath(path, QPen(kit::alpha(m_color, 0.19), 1));
}

// ---------------------------------------------------------------- page

MistakesPage::MistakesPage(bool embedded, QWidget *parent)
    : TitledPage(textFor(QStringLiteral("home_mistakes")), new QWidget, parent)
    , m_embedded(embedded)
    , m_state(new MistakesPageState(this))
    , m_fillTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("mistakesPage"));
    // Single shot with no delay: fillNextCard() starts it again after each card, which lets the
    // event loop handle input and painting between two cards.
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &MistakesPage::fillNextCard);
    if (m_embedded)
        setAppBarVisible(false);
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &MistakesPageState::changed, this, &MistakesPage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &MistakesPage::scheduleRebuild);
    // The first build is immediate, so the content exists when the constructor returns.
    rebuild();
}

void MistakesPage::scheduleRebuild()
{
    // A chip or button tap leads here from inside its own event: the old content goes on the
    // next turn of the loop, not under the control's feet.
    if (m_rebuildQueued)
        return;
    // Several changes in one turn give one build. A direct rebuild() clears the flag, and the
    // queued call then finds nothing left to do.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildQueued)
            rebuild();
    });
}

void MistakesPage::rebuild()
{
    m_rebuildQueued = false;
    ++m_builds;
    appBar()->setTitle(textFor(QStringLiteral("home_mistakes")));
    // Must be read before buildContent(), which points m_scroll at the new list or clears it.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    MistakesView view;
    try {
        view = m_state->read();
    } catch (const std::exception &e) {
        // A database that cannot be read shows as an empty list rather than taking the page down.
        qWarning("mistakes page: %s", e.what());
    }
    // A download prompt whose download runs stays: a new one would start the same download again.
    if (view.noPack) {
        if (auto *prompt = qobject_cast<NoPackPrompt *>(m_content); prompt && prompt->preparing())
            return;
    }
    QWidget *next = buildContent(view);
    if (m_content) {
        m_box->removeWidget(m_content);
        // Deleted later because a handler of the old content may still be running when rebuild()
        // is called directly.
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    // Keep the place in the list when the content comes again (Show more, a filter, a round).
    if (m_scroll && scrolled > 0) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

QWidget *MistakesPage::buildContent(const MistakesView &view)
{
    // Stays null for the download prompt; the fill methods and the next rebuild() check for that.
    m_scroll = nullptr;
    if (view.noPack) {
        // Guards against the prompt calling back after the page is gone.
        QPointer<MistakesPage> self(this);
        auto *prompt = new NoPackPrompt([self] {
            if (self)
                self->scheduleRebuild();
        });
        prompt->setObjectName(QStringLiteral("mistakesNoPack"));
        return prompt;
    }
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    auto *heading = new SectionHeader(
        textFor(QStringLiteral("w_home_feature_mistakes")), textFor(QStringLiteral("w_review_subtitle")));
    items << heading;

    // Testing the total is enough: read() drops a filter whose level is empty, so a total above 0
    // also means cards to show.
    if (view.total == 0) {
        auto *panel = new MessagePanel(QStringLiteral("verified"), textFor(QStringLiteral("w_review_empty_title")),
            textFor(QStringLiteral("w_review_empty_subtitle")), nullptr, pal.success);
        panel->setProperty("mistakesEmpty", true);
        items << panel;
    } else {
        // The label counts all levels whatever the filter is, in line with practise(), which does
        // not filter by level either.
        auto *practice = new AppButton(
            mistakesCounted(textFor(QStringLiteral("w_review_practice_button")), view.total), [this] { practise(); });
        practice->setIconName(QStringLiteral("fitness_center"));
        practice->setObjectName(QString::fromLatin1(kMistakesPracticeName));
        practice->setProperty(kMistakesPracticeName, true);
        items << practice;

        // With a single level, its chip and the All chip would show the same list.
        if (view.levels.size() >= 2) {
            auto *chips = new QWidget;
            auto *flow = new FlowLayout(chips, 8, 8);
            // The tap handler copies the level because it outlives this call; the outer lambda may
            // hold references since it runs only during the build.
            auto addChip = [&](const QString &label, const std::optional<QString> &level, bool selected) {
                auto *chip
                    = new LevelTag(label, selected, std::nullopt, [this, level] { m_state->selectLevel(level); });
                chip->setProperty(kMistakeChipProperty, true);
                flow->addWidget(chip);
            };
            // Selection follows the filter in force and not the stored choice, so All lights up
            // when the chosen level has run out of mistakes.
            addChip(
                mistakesCounted(textFor(QStringLiteral("train_filter_all")), view.total), std::nullopt, !view.level);
            for (const auto &[level, n] : view.levels)
                addChip(mistakesCounted(level, n), level, view.level == level);
            items << chips;
        }

        const int visible = qMin<int>(m_state->visibleCount(), int(view.shown.size()));
        for (int i = 0; i < visible; ++i)
            items << new MistakeCardSlot(view.shown.at(i));
        if (view.shownTotal > visible) {
            // With 95 mistakes under the filter and 40 visible, 55 remain. The leading :: is
            // needed because the member showMoreButton() hides the free function.
            const int rest = view.shownTotal - visible;
            auto *more = ::showMoreButton(rest, [this] { m_state->showMore(); });
            more->setProperty(kMistakesShowMoreName, true);
            items << more;
        }
    }
    auto *list = new PageList(items, kMistakesColumn, QMargins(16, 12, 16, 32), 12);
    m_scroll = list->scrollArea();
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards a first view shows are built now; the rest as the list scrolls to them, and one a
    // turn of the event loop meanwhile.
    int room = std::max(height(), kMistakesFirstView);
    // Room is spent at the placeholder's height: 1000 gives six cards, as 150 is left after five
    // and the sixth takes it below 0. The cast is dynamic_cast because the slot class has no
    // Q_OBJECT for qobject_cast.
    for (QWidget *w : items) {
        if (auto *slot = dynamic_cast<MistakeCardSlot *>(w); slot && room > 0) {
            slot->fill();
            room -= MistakeCardSlot::kPlaceHeight;
        }
    }
    // Tied to this list's own scroll bar, so the connection ends when the list is deleted at a
    // later rebuild.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &MistakesPage::fillCardsInView);
    m_fillTimer->start();
    return list;
}

// Runs at every scroll step, so slots that are already filled are skipped before their position is
// worked out.
void MistakesPage::fillCardsInView()
{
    if (!m_scroll || !m_scroll->widget())
        return;
    // The places are where the layout puts them.
    if (QLayout *layout = m_scroll->widget()->layout())
        layout->activate();
    QWidget *viewport = m_scroll->viewport();
    // The view and one more screen below it, so a flick finds its cards built.
    const QRect near = viewport->rect().adjusted(0, 0, 0, viewport->height());
    for (QWidget *w : m_scroll->widget()->findChildren<QWidget *>()) {
        auto *slot = dynamic_cast<MistakeCardSlot *>(w);
        if (!slot || slot->filled())
            continue;
        // Position relative to the viewport's top. With a viewport 700 high, a slot starting at
        // 1300 is filled, one at 1450 waits, and one that ends above 0 is left to the timer.
        const QRect at(slot->mapTo(viewport, QPoint(0, 0)), slot->size());
        if (at.intersects(near))
            slot->fill();
    }
}

// Fills the first empty slot it finds and starts the timer for the next. With none left the timer
// is not started again, so the chain ends by itself. After a rebuild it works on the new list,
// because it goes through m_scroll.
void MistakesPage::fillNextCard()
{
    if (!m_scroll || !m_scroll->widget())
        return;
    for (QWidget *w : m_scroll->widget()->findChildren<QWidget *>()) {
        auto *slot = dynamic_cast<MistakeCardSlot *>(w);
        if (slot && !slot->filled()) {
            slot->fill();
            m_fillTimer->start();
            return;
        }
    }
}

// Practises the newest mistakes of all levels; the level filter plays no part.
void MistakesPage::practise()
{
    QPointer<MistakesPage> self(this);
    // The lambda captures nothing and takes the page as a parameter on purpose: a coroutine's
    // parameters live in its frame, while captures would vanish with the closure when practise()
    // returns, long before the round ends.
    auto run = [](QPointer<MistakesPage> page) -> QCoro::Task<void> {
        const QuestionBuilder newest = [](int n) { return ContentRepository::instance().recentMistakes(n); };
        co_await startPractice(
            page, QStringLiteral("review"), newest, textFor(QStringLiteral("home_mistakes")), kMistakesPracticeCount);
        // Answered questions leave the list.
        if (page)
            page->scheduleRebuild();
    };
    // Dropping the task does not stop the round: a QCoro task starts at once and runs on without
    // its handle.
    auto task = run(self);
}

QList<QWidget *> MistakesPage::cards() const
{
    QList<QWidget *> out;
    if (!m_content)
        return out;
    for (QWidget *w : m_content->findChildren<QWidget *>())
        if (w->property(kMistakeCardProperty).toBool())
            out << w;
    return out;
}

AppButton *MistakesPage::showMoreButton() const
{
    return firstMarkedChild<AppButton>(m_content, kMistakesShowMoreName);
}

AppButton *MistakesPage::practiceButton() const
{
    return firstMarkedChild<AppButton>(m_content, kMistakesPracticeName);
}

QStringList MistakesPage::chipLabels() const
{
    QStringList out;
    if (!m_content)
        return out;
    // The mark keeps out a LevelTag that is not a filter chip.
    for (LevelTag *chip : m_content->findChildren<LevelTag *>())
        if (chip->property(kMistakeChipProperty).toBool())
            out << chip->accessibleName();
    return out;
}

// Position 0 is the All chip, then come the levels: with A1 and B1, position 2 is B1. The release
// event is sent synchronously, but the rebuild it leads to is queued, so the chip still exists
// when this returns. False means no content or no chip at that position.
bool MistakesPage::tapChip(int index)
{
    if (!m_content)
        return false;
    QList<LevelTag *> chips;
    for (LevelTag *chip : m_content->findChildren<LevelTag *>())
        if (chip->property(kMistakeChipProperty).toBool())
            chips << chip;
    if (index < 0 || index >= chips.size())
        return false;
    QWidget *chip = chips.at(index);
    const QPoint centre = chip->rect().center();
    QMouseEvent release(
        QEvent::MouseButtonRelease, centre, chip->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chip, &release);
    return true;
}

// For an "order" question promptDe is the answer, as correctAnswerText() shows, so the prompt is
// the translation. The German interface gets an empty prompt, since the sentence itself would give
// the answer twice.
QString MistakesPage::promptText(const Question &q, const QString &uiLang)
{
    if (q.qType == QLatin1String("order")) {
        if (uiLang == QLatin1String("fa"))
            return q.promptFa.value_or(QString());
        if (uiLang == QLatin1String("de"))
            return {};
        return q.promptEn.value_or(QString());
    }
    // The first U+2063 splits the prompt into an instruction and a quoted part: "Was passt?", the
    // separator and "Haus" become: Was passt? “Haus”. Without it the prompt is shown unchanged.
    const qsizetype sep = q.promptDe.indexOf(QChar(0x2063));
    if (sep < 0)
        return q.promptDe;
    return q.promptDe.left(sep) + QLatin1Char(' ') + QChar(0x201C) + q.promptDe.mid(sep + 1) + QChar(0x201D);
}

QString MistakesPage::correctAnswerText(const Question &q, const QString &uiLang)
{
    // Accepted answers are separated by bars and the first one is shown: "der|das" gives "der". A
    // missing answer gives an empty text.
    if (q.qType == QLatin1String("fill"))
        return q.acceptAnswer.value_or(QString()).section(QLatin1Char('|'), 0, 0);
    if (q.qType == QLatin1String("order"))
        return q.promptDe;
    const QStringList options = mistakeOptionsFor(q, uiLang);
    // An index outside the options gives an empty text; at() requires a valid one.
    return q.correctIndex >= 0 && q.correctIndex < options.size() ? options.at(q.correctIndex) : QString();
}

std::optional<QString> MistakesPage::wrongChoiceText(const Question &q, int chosen, const QString &uiLang)
{
    if (q.qType == QLatin1String("fill") || q.qType == QLatin1String("order"))
        return std::nullopt;
    const QStringList options = mistakeOptionsFor(q, uiLang);
    // With four options and the right one at 2, a choice of 0 gives the first option, while 2, -1
    // or 4 give none. Questions of type "fill" and "order" have left above, as their answers are
    // not picked from options.
    if (chosen < 0 || chosen >= options.size() || chosen == q.correctIndex)
        return std::nullopt;
    return options.at(chosen);
}

QWidget *MistakesPage::buildCard(const MistakeItem &item)
{
    const Question &q = item.question;
    const QString lang = uiLanguageCode();
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new LevelBadge(q.level, learnLangCode(readAppState().currentLearnLang())), 0, Qt::AlignVCenter);
    // The stored subcategory decides whether the line appears at all; a translation alone does not
    // bring it up. Without one, the stretch keeps the badge at the start of the row.
    if (q.subcategory) {
        auto *sub = new ClampedText(mistakeSubcategoryFor(q, lang), kit::font(12, 600), pal.textMuted, 1);
        top->addWidget(sub, 1, Qt::AlignVCenter);
    } else {
        top->addStretch(1);
    }
    col->addLayout(top);

    const QString prompt = promptText(q, lang);
    const QFont promptFont = kit::font(15, 800);
    // An empty prompt, such as an "order" question in the German interface, still takes one line's
    // height, so the answers do not move up to the badge.
    if (prompt.trimmed().isEmpty()) {
        auto *blank = new QWidget;
        blank->setFixedHeight(QFontMetrics(promptFont).height());
        col->addWidget(blank);
    } else {
        col->addWidget(new TappableText(
            prompt, promptFont, pal.text, Qt::AlignLeft | Qt::AlignAbsolute, true, Qt::LeftToRight, std::nullopt, 1.3));
    }

    // The answers read left to right, the right one first.
    auto *answers = new QWidget;
    auto *answerRow = new FlowLayout(answers, 8, 6);
    answerRow->setLeftToRight(true);
    answerRow->addWidget(new MistakeTagChip(QStringLiteral("check"), pal.success, correctAnswerText(q, lang), false));
    // The wrong choice has no icon; the strike-through and the colour set it apart from the right
    // answer.
    if (const auto wrong = wrongChoiceText(q, item.chosen, lang))
        answerRow->addWidget(new MistakeTagChip(QString(), pal.wrong, *wrong, true));
    col->addWidget(answers);

    if (const auto explanation = q.explanationFor(lang)) {
        auto *text = new QLabel;
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setFont(kit::font(13, 500));
        QPalette lp = text->palette();
        lp.setColor(QPalette::WindowText, pal.textMuted);
        text->setPalette(lp);
        // The explanation is pack text: escaped, so only the label is bold.
        QString body = explanation->toHtmlEscaped();
        // Line breaks are inserted after the escaping; the other way round the tags themselves
        // would be escaped and shown as text.
        body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // Both values go into one arg() call, which replaces them in a single pass, so a "%1" or
        // "%2" inside the label or the explanation stays as text.
        text->setText(QStringLiteral("<b>%1</b> %2")
                          .arg(textFor(QStringLiteral("w_quizflow_explanation_label")).toHtmlEscaped(), body));
        col->addWidget(text);
    }
    return new AppCard(inner, QMargins(16, 14, 16, 14));
}
