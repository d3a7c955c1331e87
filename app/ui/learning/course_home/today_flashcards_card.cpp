/*
 * Builds a rounded card that leads into either reviewing due flashcards or learning new words. The
 * due count given to the constructor settles the mode for the card's whole life, and icon, texts,
 * button label, tint and action all follow from it. The button and a left click on the card itself
 * both end in tap(), which runs the callback of that mode. Counts are never refreshed here, so new
 * numbers need a new card.
 */
#include "ui/learning/course_home/today_flashcards_card.h"

#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr qreal kTodayCardRadius = 24;

// Shared by the constructor and paintEvent, so that the icon, the review text and the card's tint
// agree on one colour per mode.
QColor todayCardModeColour(bool review)
{
    return review ? appPalette().accent2 : appPalette().accent;
}

// The round icon of the card's mode.
class TodayCardIcon : public QWidget {
public:
    TodayCardIcon(QString icon, QColor colour)
        : m_icon(std::move(icon))
        , m_colour(colour)
    {
        setFixedSize(54, 54);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(rect());
        // A 28 pixel icon in the 54 pixel circle leaves (54 - 28) / 2 = 13 on every side.
        kit::paintMaterialIcon(p, QRectF(13, 13, 28, 28), m_icon, Qt::white);
    }

private:
    QString m_icon;
    QColor m_colour;
};

} // namespace

TodayFlashcardsCard::TodayFlashcardsCard(qint64 due, qint64 later, qint64 newToday, qint64 goal,
    std::function<void()> onReview, std::function<void()> onLearn, QWidget *parent)
    : QWidget(parent)
    , m_due(due)
    , m_later(later)
    , m_newToday(newToday)
    , m_goal(goal)
    , m_onReview(std::move(onReview))
    , m_onLearn(std::move(onLearn))
{
    setObjectName(QStringLiteral("todayFlashcards"));
    setCursor(Qt::PointingHandCursor);
    const Palette &pal = appPalette();
    // Depends on m_due, which the initialiser list has already set.
    const bool review = isReviewMode();
    const QColor mode = todayCardModeColour(review);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(
        new TodayCardIcon(review ? QStringLiteral("replay") : QStringLiteral("check"), mode), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = kit::label(pickByUiLanguage({ QStringLiteral("فلش‌کارت‌های امروز"),
                                 QStringLiteral("Today's flashcards"), QStringLiteral("Karteikarten heute") }),
        12, 800, pal.textMuted);
    title->setObjectName(QStringLiteral("todayTitle"));
    texts->addWidget(title);
    const QString mainText = review
        ? textFor(QStringLiteral("words_review_now"), { { QStringLiteral("n"), localizeDigits(m_due) } })
        : textFor(QStringLiteral("home_srs_none"));
    auto *main = new ClampedText(mainText, kit::font(19, 800), review ? mode : pal.text, 4, 1.15);
    main->setObjectName(QStringLiteral("todayMain"));
    texts->addWidget(main);
    // The line is left out entirely when nothing waits for later days.
    if (m_later > 0) {
        auto *later = kit::label(localizeDigits(m_later)
                + pickByUiLanguage({ QStringLiteral(" کارت دیگر برای روزهای بعد می‌ماند"),
                    QStringLiteral(" more cards wait for the next days"),
                    QStringLiteral(" weitere Karten warten auf die nächsten Tage") }),
            12, 500, pal.textMuted);
        later->setObjectName(QStringLiteral("todayLater"));
        later->setWordWrap(true);
        texts->addWidget(later);
    }
    top->addLayout(texts, 1);
    // Joining the row to the card's own layout is what makes the widgets added to it so far
    // children of the card.
    col->addLayout(top);

    if (m_goal > 0) {
        auto *goalRow = new QHBoxLayout;
        goalRow->setSpacing(10);
        // Dereferencing is sound here because goalFraction() is empty exactly when the goal is not
        // above zero, which the enclosing condition rules out. With 25 new words for a goal of 20
        // the bar stops at 1 while the text still says 25.
        auto *bar = new ProgressBar(*goalFraction(), pal.accent, 7);
        bar->setObjectName(QStringLiteral("todayGoalBar"));
        goalRow->addWidget(bar, 1, Qt::AlignVCenter);
        auto *goalText = kit::label(textFor(QStringLiteral("words_new_today"),
                                        { { QStringLiteral("n"), localizeDigits(m_newToday) },
                                            { QStringLiteral("goal"), localizeDigits(m_goal) } }),
            12, 600, pal.textSecondary);
        goalText->setObjectName(QStringLiteral("todayGoalText"));
        goalRow->addWidget(goalText);
        col->addLayout(goalRow);
    }

    // The callback captures the bare this, which holds because the layout makes the button a child
    // of the card.
    m_button = new AppButton(review ? pickByUiLanguage({ QStringLiteral("شروع مرور فلش‌کارت‌ها"),
                                 QStringLiteral("Start flashcards"), QStringLiteral("Karteikarten starten") })
                                    : pickByUiLanguage({ QStringLiteral("یادگیری واژه‌های جدید"),
                                        QStringLiteral("Learn new words"), QStringLiteral("Neue Wörter lernen") }),
        [this] { tap(); });
    m_button->setObjectName(QStringLiteral("todayButton"));
    m_button->setIconName(QStringLiteral("play_arrow"));
    m_button->setExpand(true);
    m_button->setMinimumHeight(50);
    col->addWidget(m_button);
}

std::optional<qreal> TodayFlashcardsCard::goalFraction() const
{
    if (m_goal <= 0)
        return std::nullopt;
    // The division is done in floating point, so 7 of 20 gives 0.35 rather than 0. The clamp keeps
    // a surpassed goal at 1 and a negative count at 0.
    return std::clamp(qreal(m_newToday) / qreal(m_goal), 0.0, 1.0);
}

void TodayFlashcardsCard::tap()
{
    // This is a copy, so the running callback stays alive even if it leads to the card being
    // deleted. Nothing of the card is touched after the call, and an empty callback makes the tap
    // do nothing.
    const auto action = isReviewMode() ? m_onReview : m_onLearn;
    if (action)
        action();
}

void TodayFlashcardsCard::paintEvent(QPaintEvent *)
{
    const Palette &pal = appPalette();
    const QColor mode = todayCardModeColour(isReviewMode());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.5 wide pen, so the border lies wholly inside the widget and is not
    // cut at its edges.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    // The gradient runs from the mode's colour at the top left to a much weaker accent at the
    // bottom right, with higher alphas on a dark palette.
    g.setColorAt(0, kit::blend(kit::alpha(mode, pal.isDark ? 0.24 : 0.15), pal.surface));
    g.setColorAt(1, kit::blend(kit::alpha(pal.accent, pal.isDark ? 0.07 : 0.05), pal.surface));
    p.setBrush(g);
    p.setPen(QPen(kit::blend(kit::alpha(mode, 0.35), pal.border), 1.5));
    p.drawRoundedRect(r, kTodayCardRadius, kTodayCardRadius);
}

void TodayFlashcardsCard::mouseReleaseEvent(QMouseEvent *e)
{
    // Acting on release lets the user call off a tap by dragging off the card before letting go.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
}
