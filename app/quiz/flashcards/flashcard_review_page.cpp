/*
 * Builds the review page out of what FlashcardReviewPageState holds: the running session with its
 * card and grade controls, or the summary once the state is done. Taps and typing go to the state,
 * and its signals come back here: changed replaces the whole content, suggestionChanged replaces
 * the grade controls alone, and turnRequested animates the present card. Because the content is
 * thrown away on a rebuild, typed text, note, turn and example index are read back from the state.
 * The deck is opened when the page is first shown and closed in the destructor.
 */
#include "quiz/flashcards/flashcard_review_page.h"

#include "ui/learning/course_home/narrator_speed_dialog.h"
#include "api/api_client.h"
#include "ui/learning/clip_player/clip_video_view.h"
#include "core/srs_state.h"
#include "lessons/lessons_pages.h"
#include "quiz/flashcards/flashcard_card_view.h"
#include "ui/values/flashcard_rules.h"
#include "quiz/srs_interval_label.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/kit/report_dialog.h"
#include "ui/speech/example_sentence_view.h"
#include "ui/speech/pronunciation_check.h"
#include "ui/speech/tts_service.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/learning/word_views/word_panels.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <tuple>

namespace {

constexpr int kFlashcardColumn = 560;
const QColor kFcAgain(0xFB7185);
const QColor kFcRight(0x34D399);

// "good" has no branch of its own: it takes the last colour, as does any other string.
QColor flashcardGradeColour(const QString &grade)
{
    if (grade == QLatin1String("again"))
        return QColor(0xFB7185);
    if (grade == QLatin1String("hard"))
        return QColor(0xFBBF24);
    if (grade == QLatin1String("easy"))
        return QColor(0x1CB0F6);
    return QColor(0x58CC02);
}

// The strip's dots and its legend both take their colours from here, so they cannot drift apart.
// retry leaves the switch and takes the last return.
QColor flashcardDotColour(FlashcardDotKind kind)
{
    switch (kind) {
    case FlashcardDotKind::fresh:
        return QColor(0x88CAEC);
    case FlashcardDotKind::due:
        return QColor(0xA78BFA);
    case FlashcardDotKind::retry:
        break;
    }
    return QColor(0xFB7185);
}

// What speak returns is held in a local and not looked at, so callers learn nothing about how the
// speech went.
void flashcardSpeak(const QString &text)
{
    auto speaking = TtsService::instance().speak(text);
}

QLabel *fcLabel(
    const QString &text, qreal size, int weight, const QColor &colour, Qt::Alignment align = Qt::AlignHCenter)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    l->setAlignment(align);
    return l;
}

// Equal stretches at both ends centre the items. leftToRight pins their order, so article, word
// and speaker stay in that sequence when the interface runs right to left. The layout makes the
// items children of the returned widget.
QWidget *fcRow(const QList<QWidget *> &items, bool leftToRight, int spacing = 8)
{
    auto *w = new QWidget;
    if (leftToRight)
        w->setLayoutDirection(Qt::LeftToRight);
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    r->addStretch(1);
    for (QWidget *i : items)
        r->addWidget(i, 0, Qt::AlignVCenter);
    r->addStretch(1);
    return w;
}

// The text is captured by value, so the button does not depend on the word it was built from.
IconButton *fcSpeakerButton(const QString &text)
{
    auto *b = new IconButton(
        QStringLiteral("volume"), textFor(QStringLiteral("quiz_listen")), [text] { flashcardSpeak(text); }, nullptr,
        36);
    b->setIconColor(appPalette().accent);
    return b;
}

// The big round speaker of the listening face.
class FlashcardBigSpeaker : public QAbstractButton {
public:
    explicit FlashcardBigSpeaker(QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setFixedSize(84, 84);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("fcBigSpeaker"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor a = appPalette().accent;
        p.setPen(QPen(kit::alpha(a, 0.5), 2));
        p.setBrush(kit::alpha(a, 0.14));
        // The ring's pen is 2 wide and half of it falls outside the ellipse, so an inset of 1
        // keeps it from being cut off.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // 24 + 36 + 24 fills the fixed 84, which centres the icon; a new button size needs new
        // numbers here.
        kit::paintIcon(p, QRectF(24, 24, 36, 36), QStringLiteral("volume"), a);
    }
};

// A small pill that presses with PressScale.
QWidget *fcPill(const QString &objectName, const QString &icon, const QString &text, std::function<void()> onTap)
{
    // The name goes on this inner face, while the caller gets the PressScale around it. Looking up
    // the name therefore finds the content and not the widget that takes the tap.
    auto *face = new QWidget;
    face->setObjectName(objectName);
    auto *r = new QHBoxLayout(face);
    r->setContentsMargins(10, 5, 12, 5);
    r->setSpacing(5);
    r->addWidget(new IconView(icon, appPalette().textMuted, 16));
    r->addWidget(kit::label(text, 12, 700, appPalette().textMuted));
    auto *card = new AppCard(face, QMargins(0, 0, 0, 0), 14);
    card->setColor(appPalette().surfaceAlt);
    return new PressScale(card, std::move(onTap));
}

// A rounded box with a tint (notes, examples).
class FlashcardTintBox : public QWidget {
public:
    // The colours are fixed when the box is built, so a box made before a palette change keeps its
    // old ones until the content is rebuilt.
    FlashcardTintBox(QWidget *child, QColor fill, QColor border, qreal radius)
        : m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(12, 10, 12, 10);
        l->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, 1));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill, m_border;
    qreal m_radius;
};

// A pill of a summary count.
QWidget *fcCountPill(const QString &objectName, const QString &text, const QColor &colour)
{
    // As with the pills, the object name sits on the label inside, not on the returned box.
    auto *l = kit::label(text, 13, 800, colour);
    l->setObjectName(objectName);
    return new FlashcardTintBox(l, kit::alpha(colour, 0.12), kit::alpha(colour, 0.4), 14);
}

} // namespace

// ---------------------------------------------------------------- FlashcardProgressStrip

FlashcardProgressStrip::FlashcardProgressStrip(FlashcardReviewPageState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("fcProgress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The text is worked out once, since a rebuild makes a new strip. Index 2 in a queue of 12
    // gives 3 of 12; qMin keeps the number from passing the queue's size when the index stands
    // behind the last card.
    if (m_state)
        m_position = localizeDigits(qMin(m_state->index() + 1, int(m_state->queue().size()))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("home_of")) + QLatin1Char(' ') + localizeDigits(int(m_state->queue().size()));
}

int FlashcardProgressStrip::heightForWidth(int w) const
{
    if (!m_state)
        return 0;
    // The line, the dots (7 high with 5 between rows, each 7 wide with 4 between, the current 18) and the legend.
    const int n = int(m_state->queue().size());
    // Repeats the wrapping of paintEvent(), so the two have to change together. With width 60, six
    // words and index 0, the first dot ends at 18 and the next three at 29, 40 and 51; the fifth
    // would reach 62 and opens a second row. The height is then 22 + 24 + 6 + 18 = 70.
    int x = 0, rows = n > 0 ? 1 : 0;
    for (int j = 0; j < n; ++j) {
        const int dw = j == m_state->index() ? 18 : 7;
        // The x > 0 test keeps a strip narrower than a dot from opening a new row before that row
        // holds anything.
        if (x > 0 && x + dw > w) {
            ++rows;
            x = 0;
        }
        x += dw + 4;
    }
    return 22 + rows * 12 + 6 + 18;
}

QSize FlashcardProgressStrip::sizeHint() const
{
    return QSize(300, heightForWidth(300));
}

void FlashcardProgressStrip::paintEvent(QPaintEvent *)
{
    if (!m_state)
        return;
    const Palette &pal = appPalette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // All positions below are worked out from left to right and flipped by mirror when the layout
    // runs the other way: in a strip 300 wide, a dot at 22 with width 7 lands at 271.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto mirror
        = [&](const QRectF &r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };
    kit::paintMaterialIcon(p, mirror(QRectF(0, 2, 16, 16)), QStringLiteral("layers"), pal.textMuted);
    p.setFont(kit::font(12.5, 700));
    p.setPen(pal.textSecondary);
    // Right to left, the numbers keep their places around "of" (۳ از ۱۲).
    QTextOption lineOption(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    lineOption.setTextDirection(layoutDirection());
    p.drawText(mirror(QRectF(22, 0, width() - 22, 20)), m_position, lineOption);

    const QList<VocabWord> &queue = m_state->queue();
    const int initial = m_state->initialLength();
    qreal x = 0, y = 24;
    for (int j = 0; j < queue.size(); ++j) {
        const bool cur = j == m_state->index();
        const qreal dw = cur ? 18 : 7;
        if (x > 0 && x + dw > width()) {
            x = 0;
            y += 12;
        }
        // Dots before the current index are green as done, whatever kind they were. The others
        // show their kind, which depends on the word, its place and the queue's initial length.
        QColor c
            = j < m_state->index() ? QColor(0x34D399) : flashcardDotColour(flashcardDotKind(queue.at(j), j, initial));
        const QRectF dot = mirror(QRectF(x, y, dw, 7));
        p.setOpacity(cur ? 1.0 : 0.55);
        p.setBrush(c);
        p.setPen(cur ? QPen(pal.text, 1.2) : Qt::NoPen);
        p.drawRoundedRect(dot, 3.5, 3.5);
        x += dw + 4;
    }
    p.setOpacity(1);
    // Goes below the last row of dots: 7 for the dot and 8 of space. The legend therefore moves
    // down by 12 with each further row.
    y += 7 + 8;
    x = 0;
    p.setFont(kit::font(11, 600));
    const QFontMetricsF fm(p.font());
    for (const auto &[kind, key] : { std::pair { FlashcardDotKind::fresh, "card_legend_new" },
             std::pair { FlashcardDotKind::due, "card_legend_due" },
             std::pair { FlashcardDotKind::retry, "card_legend_retry" } }) {
        const QString t = textFor(QLatin1String(key));
        p.setPen(Qt::NoPen);
        p.setBrush(flashcardDotColour(kind));
        p.drawEllipse(mirror(QRectF(x, y + 4, 8, 8)));
        p.setPen(pal.textMuted);
        const qreal tw = fm.horizontalAdvance(t);
        // AlignAbsolute stops Qt from swapping left and right for right-to-left text; without it
        // the swap would undo the choice made here from rtl.
        QTextOption legendOption(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        legendOption.setTextDirection(layoutDirection());
        p.drawText(mirror(QRectF(x + 12, y, tw + 2, 16)), t, legendOption);
        // One entry takes 12 for the dot and its gap, the width of the text, and 14 before the
        // next dot.
        x += 12 + tw + 14;
    }
}

// ---------------------------------------------------------------- FlashcardGradeButton

FlashcardGradeButton::FlashcardGradeButton(
    QString grade, QString interval, bool suggested, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_grade(std::move(grade))
    , m_interval(std::move(interval))
    , m_suggested(suggested)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("fcGrade_") + m_grade);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 10, 6, 10);
    col->setSpacing(3);
    auto *head = new ClampedText(
        textFor(QStringLiteral("srs_") + m_grade), kit::font(14, 800), colour(), 2, 1.1, Qt::AlignHCenter);
    head->setObjectName(QStringLiteral("headline"));
    auto *sub = new ClampedText(m_interval, kit::font(11, 500), appPalette().textSecondary, 4, 1.1, Qt::AlignHCenter);
    sub->setObjectName(QStringLiteral("interval"));
    // The labels ignore the mouse, so the release reaches the button itself and its position can
    // be tested against the button's own rect.
    for (QWidget *w : { static_cast<QWidget *>(head), static_cast<QWidget *>(sub) }) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        col->addWidget(w);
    }
    // The name read out is the grade alone; the interval is not part of it.
    setAccessibleName(head->text());
}

QColor FlashcardGradeButton::colour() const
{
    return flashcardGradeColour(m_grade);
}

void FlashcardGradeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal bw = borderWidth();
    // Half the border's width goes outside the path, so the inset follows that width and the
    // stroke stays inside the widget at any thickness.
    const QRectF r = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    p.setBrush(kit::blend(kit::alpha(colour(), 0.1), appPalette().surface));
    p.setPen(QPen(kit::alpha(colour(), borderOpacity()), bw));
    p.drawRoundedRect(r, 16, 16);
}

void FlashcardGradeButton::mouseReleaseEvent(QMouseEvent *e)
{
    // The tap counts on release, and only inside the button: pressing, sliding off and letting go
    // does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        lightTapFeedback();
        // A copy is called, so the callable lives until it returns, even if the tap leads to this
        // button being replaced.
        auto tap = m_onTap;
        tap();
    }
}

// ---------------------------------------------------------------- FlashcardReviewPage

FlashcardReviewPage::FlashcardReviewPage(FlashcardDeck deck, QWidget *parent)
    : QWidget(parent)
    , m_state(new FlashcardReviewPageState(std::move(deck), this))
    , m_bar(new AppBar(QString(), this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("flashcardReviewPage"));
    m_bar->setTitle(m_state->deck().title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    m_scroll->setObjectName(QStringLiteral("fcScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(m_scroll, 1);
    connect(m_state, &FlashcardReviewPageState::changed, this, &FlashcardReviewPage::rebuild);
    connect(m_state, &FlashcardReviewPageState::toastRequested, this, &FlashcardReviewPage::showToastText);
    // Kept apart from changed, so a new suggestion swaps the grade controls and leaves the card,
    // its turn and the text fields alone.
    connect(m_state, &FlashcardReviewPageState::suggestionChanged, this, &FlashcardReviewPage::rebuildGradeControls);
    connect(m_state, &FlashcardReviewPageState::turnRequested, this, [this](bool forward) {
        // There is no card while the summary is shown, and a turn request then does nothing.
        if (m_card)
            m_card->animateTurn(forward);
    });
    // The first content is built here from the state as constructed; open() follows when the page
    // is shown.
    rebuild();
}

FlashcardReviewPage::~FlashcardReviewPage()
{
    // An exception that left a destructor would end the program, so a failed close is logged
    // instead. The state is a child of this page and is still alive here, as Qt deletes children
    // after this body has run.
    try {
        m_state->close();
    } catch (const std::exception &e) {
        qWarning("flashcards: the deck could not be closed: %s", e.what());
    }
}

void FlashcardReviewPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A widget gets a show event whenever it is shown again, so the flag keeps the deck from being
    // opened a second time.
    if (m_opened)
        return;
    m_opened = true;
    auto opening = m_state->open();
}

void FlashcardReviewPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), appPalette().background);
}

void FlashcardReviewPage::showToastText(const QString &text, bool error)
{
    showToast(this, text, error);
}

void FlashcardReviewPage::closePage()
{
    // Does nothing when the page does not sit in a PageStack.
    if (PageStack *stack = PageStack::of(parentWidget()))
        stack->closePage(this);
}

void FlashcardReviewPage::rebuild()
{
    auto *holder = new QWidget;
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(16, 12, 16, 20);
    h->addStretch(1);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("fcColumn"));
    m_column->setMaximumWidth(kFlashcardColumn);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(14);
    // The large stretch lets the column take nearly all the width until its maximum. In a page 900
    // wide, 868 remain inside the margins: the column takes 560 and the rest is split between the
    // two sides.
    h->addWidget(m_column, 100);
    h->addStretch(1);
    // Cleared before building, because buildSession() sets it and buildSummary() does not.
    // Otherwise it would go on pointing to a card that is about to be deleted.
    m_card = nullptr;
    m_columnLayout->addWidget(m_state->isDone() ? buildSummary() : buildSession());
    m_columnLayout->addStretch(1);
    // The old content may be the sender of what caused this change: it goes after the event.
    if (QWidget *old = m_scroll->takeWidget()) {
        // Hidden at once because the deletion comes later. This also silences a layer still lying
        // over the page, as the layer paints nothing while its card is not visible.
        old->hide();
        old->deleteLater();
    }
    // QScrollArea deletes a widget it still holds when it gets a new one, which is why the old
    // content was taken out first.
    m_scroll->setWidget(holder);
    // Has to come after setWidget(), which turns the filling on; the page's own background is
    // meant to show through.
    holder->setAutoFillBackground(false);
}

QWidget *FlashcardReviewPage::buildSession()
{
    // Needs a current word: rebuild() comes here only while the state is not done. The word is
    // copied, so building does not depend on the queue staying as it is.
    const VocabWord word = *m_state->current();
    const Palette &pal = appPalette();
    auto *session = new QWidget;
    auto *col = new QVBoxLayout(session);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    // Header row.
    auto *header = new QWidget;
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(4);
    hr->addWidget(new FlashcardProgressStrip(m_state), 1);
    if (m_state->undoRecord()) {
        auto *undo = new IconButton(
            QStringLiteral("undo"), trWeb(QStringLiteral("vocab_back_card")),
            [this] { auto undoing = m_state->undo(); }, nullptr, 36);
        undo->setObjectName(QStringLiteral("fcUndo"));
        // Disabled while an undo is under way, so a second tap cannot start another one.
        undo->setEnabled(!m_state->undoBusy());
        undo->setMirrored(true);
        hr->addWidget(undo, 0, Qt::AlignTop);
    }
    const bool on = m_state->autoplay();
    auto *autoplay = new IconButton(
        on ? QStringLiteral("volume") : QStringLiteral("volume_off"),
        textFor(on ? QStringLiteral("card_autoplay_on") : QStringLiteral("card_autoplay_off")),
        [this] { m_state->toggleAutoplay(); }, nullptr, 36);
    autoplay->setObjectName(QStringLiteral("fcAutoplay"));
    autoplay->setIconColor(on ? pal.accent : pal.textMuted);
    hr->addWidget(autoplay, 0, Qt::AlignTop);
    if (!word.level.isEmpty())
        hr->addWidget(new LevelBadge(word.level), 0, Qt::AlignTop);
    hr->addWidget(new PinyinChartButton, 0, Qt::AlignTop);
    // A personal word gets no report button, and further down no note or hide pills either.
    if (!word.personal)
        hr->addWidget(new ReportQuestionButton(std::nullopt, word.id), 0, Qt::AlignTop);
    col->addWidget(header);

    // The card.
    m_card = new FlashcardCardView(m_state, buildFront(word), buildBack(word));
    // The page is the host, not the scroll area, so a card swinging out sideways is not cut off at
    // the viewport's edge.
    m_card->setLayerHost(this);
    col->addWidget(m_card);

    const QString style = m_state->cardStyle();
    // The field belongs to the listen and type styles and goes away once there is a check result;
    // the verdict then stands on the back.
    if (style != QLatin1String("classic") && !m_state->card().checkResult) {
        auto *field = new QLineEdit;
        field->setObjectName(QStringLiteral("fcTyped"));
        field->setLayoutDirection(Qt::LeftToRight);
        field->setFont(kit::font(15, 500));
        field->setMinimumHeight(44);
        field->setPlaceholderText(textFor(
            style == QLatin1String("listen") ? QStringLiteral("card_listen_ph") : QStringLiteral("card_type_ph")));
        // A rebuild makes a new field, so what was typed so far is put back from the state.
        field->setText(m_state->card().typed);
        auto *check = new AppButton(textFor(QStringLiteral("card_check")), [this] { m_state->checkTyped(); });
        check->setObjectName(QStringLiteral("fcCheck"));
        check->setEnabled(!m_state->card().typed.trimmed().isEmpty());
        // textEdited reports typing by the user and not setText(), so refilling the field does not
        // write to the state. The button is the context object, which ends the connection when it
        // is deleted.
        connect(field, &QLineEdit::textEdited, check, [this, check](const QString &t) {
            m_state->setTyped(t);
            check->setEnabled(!t.trimmed().isEmpty());
        });
        connect(field, &QLineEdit::returnPressed, this, [this] { m_state->checkTyped(); });
        auto *row = new QWidget;
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(8);
        r->addWidget(field, 1);
        r->addWidget(check);
        col->addWidget(row);
    }

    if (!m_state->deck().isIdioms && !word.personal) {
        auto *row = new QWidget;
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(8);
        r->addStretch(1);
        r->addWidget(fcPill(QStringLiteral("fcNote"), QStringLiteral("edit_note"), textFor(QStringLiteral("card_note")),
            [this] { m_state->toggleNoteEditor(); }));
        r->addWidget(fcPill(QStringLiteral("fcHide"), QStringLiteral("visibility_off"),
            textFor(QStringLiteral("card_hide")), [this] { auto hiding = m_state->hideCard(); }));
        col->addWidget(row);
    }
    if (m_state->card().noteOpen) {
        auto *editor = new QPlainTextEdit;
        editor->setObjectName(QStringLiteral("fcNoteEditor"));
        editor->setPlaceholderText(textFor(QStringLiteral("card_note_ph")));
        editor->setPlainText(m_state->card().note);
        // Room for four lines plus 16: a line spacing of 17 gives 84. Longer notes scroll inside
        // the editor.
        editor->setFixedHeight(QFontMetrics(editor->font()).lineSpacing() * 4 + 16);
        // Connected after the stored note was filled in, so opening the editor does not count as a
        // change.
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] {
            QString t = editor->toPlainText();
            // Pasting 1005 characters keeps the first 1000. setPlainText() fires this handler
            // again, but the text is then within the limit, so it goes no deeper. It also puts the
            // cursor at the start, hence the move to the end.
            if (t.size() > 1000) {
                t.truncate(1000);
                editor->setPlainText(t);
                editor->moveCursor(QTextCursor::End);
            }
            m_state->setNoteText(t);
        });
        auto *save
            = new AppButton(textFor(QStringLiteral("card_note_save")), [this] { auto saving = m_state->saveNote(); });
        save->setObjectName(QStringLiteral("fcNoteSave"));
        save->setSmall(true);
        auto *row = new QWidget;
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        r->addWidget(editor, 1);
        r->addWidget(save, 0, Qt::AlignBottom);
        col->addWidget(row);
    }
    // The holder is there even when grading is not allowed yet and it stays empty, so
    // rebuildGradeControls() can fill it later without touching the rest of the session.
    m_gradeHolder = new QWidget;
    m_gradeHolder->setObjectName(QStringLiteral("fcGradeHolder"));
    // Grades wait while an undo runs (the state refuses them meanwhile).
    m_gradeHolder->setEnabled(!m_state->undoBusy());
    auto *gradeBox = new QVBoxLayout(m_gradeHolder);
    gradeBox->setContentsMargins(0, 0, 0, 0);
    if (m_state->mayGrade())
        gradeBox->addWidget(buildGradeControls(word));
    col->addWidget(m_gradeHolder);
    return session;
}

void FlashcardReviewPage::rebuildGradeControls()
{
    // The signal may arrive when there is no holder or no current word; then there is nothing to
    // fill.
    const auto word = m_state->current();
    if (!m_gradeHolder || !word)
        return;
    QLayout *box = m_gradeHolder->layout();
    // takeAt() hands over the layout item, which has to be deleted here, while its widget is a
    // separate object. The widget goes later, since one of its buttons may be what set off this
    // call.
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (m_state->mayGrade())
        box->addWidget(buildGradeControls(*word));
}

QWidget *FlashcardReviewPage::buildFront(const VocabWord &word)
{
    const Palette &pal = appPalette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("fcFront"));
    auto *col = new QVBoxLayout(face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addStretch(1);
    // "listen" gives the sound without the written word, "type" gives the meaning, and any other
    // style shows the word itself. The stretches above and below centre whichever is built.
    const QString style = m_state->cardStyle();
    const QString display = word.displayWord();
    if (style == QLatin1String("listen")) {
        auto *speaker = new FlashcardBigSpeaker;
        connect(speaker, &QAbstractButton::clicked, speaker, [display] { flashcardSpeak(display); });
        col->addWidget(speaker, 0, Qt::AlignHCenter);
        auto *again = new AppButton(
            textFor(QStringLiteral("card_play_again")), [display] { flashcardSpeak(display); }, BtnKind::ghost);
        again->setSmall(true);
        col->addWidget(fcRow({ again, new NarratorSpeedDialog(20) }, false));
    } else if (style == QLatin1String("type")) {
        auto *meaning = fcLabel(word.meaningFor(uiLang()), 24, 800, pal.accent);
        meaning->setObjectName(QStringLiteral("fcMeaning"));
        col->addWidget(meaning);
        if (!word.pos.isEmpty())
            col->addWidget(new PosBadge(word.pos), 0, Qt::AlignHCenter);
    } else {
        QList<QWidget *> items;
        // The article is a label of its own so it can have its own colour, with the text colour as
        // fallback. The big word is therefore wordDe, while the speaker reads the full display
        // word.
        if (!word.article.isEmpty()) {
            items << kit::label(
                word.article + QLatin1Char(' '), 26, 700, articleColor(word.article).value_or(pal.text));
        }
        auto *w = kit::label(word.wordDe, 30, 800, pal.text);
        w->setObjectName(QStringLiteral("fcWord"));
        items << w << fcSpeakerButton(display) << new NarratorSpeedDialog(20);
        col->addWidget(fcRow(items, true, 4));
        if (const auto reading = flashcardReading(word)) {
            auto *r = fcLabel(*reading, 15, 600, pal.textSecondary);
            r->setObjectName(QStringLiteral("fcReading"));
            col->addWidget(r);
        }
        // Speaking practice appears only if a speech language is found for this text and the
        // language being learned.
        if (const auto lang = speechLangFor(display, UiLanguageState::instance().learnLangCode())) {
            // The result may come after the page has gone or another card is up. The guarded
            // pointer covers the first case; the id ties the result to the word that was spoken in
            // the second.
            QPointer<FlashcardReviewPageState> state = m_state;
            const qint64 id = word.id;
            col->addWidget(new PronunciationCheck(display, *lang, true, [state, id](bool passed) {
                if (state)
                    state->setPronunciationResult(id, passed);
            }));
        }
        auto *hint = fcLabel(trWeb(QStringLiteral("vocab_flip_hint")), 12, 500, pal.textMuted);
        hint->setObjectName(QStringLiteral("fcFlipHint"));
        col->addWidget(hint);
    }
    col->addStretch(1);
    return face;
}

// Built together with the front, before any turn, so the card view can take its picture as soon as
// the turn passes half way.
QWidget *FlashcardReviewPage::buildBack(const VocabWord &word)
{
    const Palette &pal = appPalette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("fcBack"));
    auto *col = new QVBoxLayout(face);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const QString display = word.displayWord();
    // Three cases: no result means nothing was checked and no verdict appears, true gives the
    // tick, and false gives the cross followed by the right answer.
    if (const auto checked = m_state->card().checkResult) {
        auto *verdict = *checked
            ? fcLabel(QStringLiteral("✓ ") + textFor(QStringLiteral("card_type_right")), 15, 800, kFcRight)
            : fcLabel(QStringLiteral("✗ ") + textFor(QStringLiteral("card_type_wrong")) + QLatin1Char(' ') + display,
                15, 800, kFcAgain);
        verdict->setObjectName(QStringLiteral("fcVerdict"));
        col->addWidget(verdict);
    }
    auto *w = kit::label(display, 22, 800, pal.text);
    w->setObjectName(QStringLiteral("fcBackWord"));
    col->addWidget(fcRow({ w, fcSpeakerButton(display), new NarratorSpeedDialog(20) }, true, 4));
    const QString meaning = word.meaningFor(uiLang());
    if (!meaning.isEmpty()) {
        auto *m = fcLabel(meaning, 20, 800, pal.accent);
        m->setObjectName(QStringLiteral("fcBackMeaning"));
        col->addWidget(m);
    }
    // Shown for personal words in the Persian interface, and only if it adds something: the line
    // is left out when both translations match after trimming. A missing trFa counts as empty.
    if (word.personal && uiLang() == Lang::fa && !word.ourFa.isEmpty()
        && word.ourFa.trimmed() != word.trFa.value_or(QString()).trimmed())
        col->addWidget(fcLabel(
            trWeb(QStringLiteral("our_translation")) + QStringLiteral(": ") + word.ourFa, 13, 600, pal.textSecondary));
    {
        auto *wrap = new QWidget;
        auto *flow = new FlowLayout(wrap, 8, 6);
        flow->setCentered(true);
        // Records whether plural, part of speech or pronunciation gave the row any content. An
        // empty row would still take up the column's spacing, so it is deleted below; it has no
        // parent yet, so nothing else would free it.
        bool any = false;
        if (!word.plural.isEmpty()) {
            flow->addWidget(
                kit::label(trWeb(QStringLiteral("vocab_plural_prefix")) + word.plural, 13, 600, pal.textSecondary));
            any = true;
        }
        if (!word.pos.isEmpty()) {
            flow->addWidget(new PosBadge(word.pos));
            any = true;
        }
        if (!word.pron.isEmpty()) {
            flow->addWidget(kit::label(QStringLiteral("🗣 ") + word.pron, 13, 600, pal.textSecondary));
            any = true;
        }
        if (any)
            col->addWidget(wrap);
        else
            delete wrap;
    }
    if (!word.clipUrl.isEmpty())
        col->addWidget(new ClipVideoView(word.clipUrl));
    // While the editor is open the note stands there, so it is not shown a second time here.
    if (!m_state->card().note.isEmpty() && !m_state->card().noteOpen) {
        auto *note = fcLabel(QStringLiteral("📝 ") + m_state->card().note, 13, 500, pal.text, Qt::AlignLeading);
        note->setObjectName(QStringLiteral("fcNoteText"));
        col->addWidget(
            new FlashcardTintBox(note, kit::alpha(QColor(0xFBBF24), 0.1), kit::alpha(QColor(0xFBBF24), 0.3), 14));
    }
    if (!word.synonyms.isEmpty() || !word.antonyms.isEmpty())
        col->addWidget(new SynonymsView(word.synonyms, word.antonyms));
    const QList<FlashcardExample> examples = flashcardExamples(word, uiLang());
    if (!examples.isEmpty()) {
        // The stored index is held within this word's list: with 3 examples, an index of 5 shows
        // the last one, at 2. The check for an empty list has to come first, since the upper bound
        // would otherwise be -1.
        const int at = std::clamp(m_state->card().exampleIndex, 0, int(examples.size()) - 1);
        auto *box = new QWidget;
        auto *bc = new QVBoxLayout(box);
        bc->setContentsMargins(0, 0, 0, 0);
        bc->setSpacing(6);
        bc->addWidget(
            new ExampleSentenceView(examples.at(at).sentence, examples.at(at).translation, at == 0, word.wordDe));
        // A single example needs no button. The count in the label starts at 1, so it uses at + 1.
        if (examples.size() >= 2) {
            auto *more = new AppButton(
                pickByUiLanguage({ QStringLiteral("دیدن مثال‌های دیگر"),
                    QStringLiteral("See more examples"), QStringLiteral("Weitere Beispiele") })
                    + QStringLiteral(" (") + countOfTotal(at + 1, examples.size()) + QLatin1Char(')'),
                [this] { m_state->showNextExample(); }, BtnKind::ghost);
            more->setObjectName(QStringLiteral("fcMoreExamples"));
            more->setSmall(true);
            bc->addWidget(more, 0, Qt::AlignHCenter);
        }
        col->addWidget(new FlashcardTintBox(box, pal.surfaceAlt, pal.border, 16));
    }
    if (word.conj)
        col->addWidget(new WordFormsPanel(*word.conj));
    col->addStretch(1);
    return face;
}

// Picks one of three forms. Without a token there is a single Next button, idiom decks get a yes
// and a no, and other decks get the four spaced-repetition grades with their intervals.
QWidget *FlashcardReviewPage::buildGradeControls(const VocabWord &word)
{
    if (!ApiClient::instance().hasToken()) {
        // Going on still passes through grade(), as "good", so the session advances the same way
        // as with the grade buttons.
        auto *next = new AppButton(textFor(QStringLiteral("next")), [this] { m_state->grade(QStringLiteral("good")); });
        next->setObjectName(QStringLiteral("fcNext"));
        next->setIconName(QStringLiteral("arrow_forward")).setIconAfter(true);
        return next;
    }
    if (m_state->deck().isIdioms) {
        auto *row = new QWidget;
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(8);
        for (const auto &[key, grade, icon, colour] :
            { std::tuple { "w_vocab_grade_no", "again", "close", QColor(0xFB7185) },
                std::tuple { "w_vocab_grade_yes", "good", "check", QColor(0x58CC02) } }) {
            auto *face = new QWidget;
            auto *fr = new QHBoxLayout(face);
            fr->setContentsMargins(0, 0, 0, 0);
            fr->addStretch(1);
            fr->addWidget(new IconView(QLatin1String(icon), colour, 18));
            fr->addWidget(kit::label(textFor(QLatin1String(key)), 14, 800, colour));
            fr->addStretch(1);
            // The lambda gets its own QString, as the tuple it is read from lasts only for the
            // loop.
            const QString g = QLatin1String(grade);
            auto *card = new TapCard(
                kit::alpha(colour, 0.1), colour, QColor(), 16, 2, QMargins(10, 14, 10, 14),
                [this, g] { m_state->grade(g); }, face);
            card->setObjectName(QStringLiteral("fcIdiom_") + g);
            r->addWidget(card, 1);
        }
        return row;
    }
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("fcGradePanel"));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *row = new QWidget;
    auto *r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(6);
    // The word's present schedule. next() is asked once for each grade from this same constant
    // start, so the four intervals are previews side by side and do not build on one another.
    const SrsState srs { word.intervalDays, word.ease, word.reps };
    // Read while building, which is why a changed suggestion needs new buttons. With no suggestion
    // the comparison below is false for all four and none is marked.
    const std::optional<QString> suggested = m_state->suggestedGrade();
    for (const QString &grade :
        { QStringLiteral("again"), QStringLiteral("hard"), QStringLiteral("good"), QStringLiteral("easy") }) {
        r->addWidget(new FlashcardGradeButton(grade, srsIntervalLabel(srs.next(grade).interval_days),
                         suggested == grade, [this, grade] { m_state->grade(grade); }),
            1);
    }
    col->addWidget(row);
    auto *hint = fcLabel(textFor(QStringLiteral("srs_buttons_hint")), 11.5, 500, appPalette().textMuted);
    hint->setObjectName(QStringLiteral("fcGradeHint"));
    col->addWidget(hint);
    return panel;
}

QWidget *FlashcardReviewPage::buildSummary()
{
    const Palette &pal = appPalette();
    // Score, known count and missed words come from the log of grades given, while the reviewed
    // count below comes from the queue.
    const FlashcardSummary summary = flashcardSummary(m_state->gradedLog());
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("fcSummary"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 24, 0, 0);
    col->setSpacing(12);
    col->addWidget(fcLabel(QStringLiteral("📚"), 48, 400, pal.text));
    col->addWidget(fcLabel(trWeb(QStringLiteral("vocab_done_title")), 22, 800, pal.text));
    // Counts words, not cards: a word that stands in the queue twice counts once. The personal
    // flag is part of the key, so a personal word 5 and an ordinary word 5 are two.
    QSet<QPair<bool, qint64>> distinct;
    for (const VocabWord &w : m_state->queue())
        distinct.insert({ w.personal, w.id });
    auto *reviewed = fcLabel(
        localizeDigits(int(distinct.size())) + QLatin1Char(' ') + trWeb(QStringLiteral("vocab_reviewed_suffix")), 14,
        500, pal.textSecondary);
    reviewed->setObjectName(QStringLiteral("fcReviewed"));
    col->addWidget(reviewed);
    // The score is optional, and its line is left out when there is none to give.
    if (summary.score) {
        auto *score = fcLabel(
            textFor(QStringLiteral("words_sum_score"), { { QStringLiteral("pct"), localizeDigits(*summary.score) } }),
            30, 900, kFcRight);
        score->setObjectName(QStringLiteral("fcScore"));
        col->addWidget(score);
    }
    QList<QWidget *> pills { fcCountPill(QStringLiteral("fcKnown"),
        textFor(QStringLiteral("words_sum_known"), { { QStringLiteral("n"), localizeDigits(summary.known) } }),
        kFcRight) };
    if (!summary.retryWords.isEmpty())
        pills << fcCountPill(QStringLiteral("fcRetryCount"),
            textFor(QStringLiteral("words_sum_retry"),
                { { QStringLiteral("n"), localizeDigits(int(summary.retryWords.size())) } }),
            kFcAgain);
    col->addWidget(fcRow(pills, false));
    if (!summary.retryWords.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(chips, 6, 6);
        flow->setCentered(true);
        // At most 12 chips are shown. With 20 missed words the pill above still says 20.
        for (int i = 0; i < summary.retryWords.size() && i < 12; ++i) {
            auto *chip = kit::label(summary.retryWords.at(i).displayWord(), 12.5, 600, pal.text);
            flow->addWidget(new FlashcardTintBox(chip, pal.surfaceAlt, pal.border, 12));
        }
        col->addWidget(chips);
        auto *retry = new AppButton(textFor(QStringLiteral("words_sum_retry_btn")), [this] { m_state->retryMissed(); });
        retry->setObjectName(QStringLiteral("fcRetry"));
        retry->setIconName(QStringLiteral("replay"));
        col->addWidget(retry, 0, Qt::AlignHCenter);
    }
    // The last grade can be taken back from here too, after the final card has already led to the
    // summary.
    if (m_state->undoRecord()) {
        auto *undo = new AppButton(
            trWeb(QStringLiteral("vocab_back_card")), [this] { auto undoing = m_state->undo(); }, BtnKind::ghost);
        undo->setObjectName(QStringLiteral("fcSummaryUndo"));
        undo->setIconName(QStringLiteral("undo"));
        undo->setEnabled(!m_state->undoBusy());
        col->addWidget(undo, 0, Qt::AlignHCenter);
    }
    auto *other = new AppButton(
        trWeb(QStringLiteral("vocab_other_mode")), [this] { closePage(); }, BtnKind::secondary);
    other->setObjectName(QStringLiteral("fcOtherMode"));
    col->addWidget(other, 0, Qt::AlignHCenter);
    return box;
}
