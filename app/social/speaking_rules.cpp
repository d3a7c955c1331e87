/*
 * Builds the rules of the speaking-partner hub twice over: as a small card with a summary, a link
 * and a tick, and as a full page of five titled sections. The card holds the tick value it was
 * built with and does not change it; a click on the box or its row goes to the owner's callback
 * with the wanted value. The link pushes the page from a detached coroutine. The page's body is
 * put together by rulesBody from two static helpers, one for a section card and one for a bullet
 * list.
 */
#include "social/speaking_rules.h"

#include "ui/kit/app_bar.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "core/detached_task.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *wrapped(const QString &text, qreal size, int weight, const QColor &colour)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setWordWrap(true);
    return label;
}

// A filled circle of 6 by 6 pixels that stands in front of each bullet of a list.
class Dot : public QWidget {
public:
    explicit Dot(QColor colour) : m_colour(std::move(colour)) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without a pen the ellipse is pure fill, so no outline adds to the small diameter.
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_colour;
};

// Line height 1.55 for the longer texts of the rules.
QLabel *ruleText(const QString &text)
{
    auto *label = wrapped(text, 13, 400, appPalette().textSecondary);
    label->setObjectName(QStringLiteral("ruleText"));
    // The additional 0.55 of a line is split between the top and the bottom margin and cut to
    // whole pixels: a font height of 18 gives 18 * 0.55 / 2 = 4.95, so 4 pixels on either side.
    const int extra = int(QFontMetrics(label->font()).height() * 0.55 / 2);
    label->setContentsMargins(0, extra, 0, extra);
    return label;
}

} // namespace

SpeakingRulesCard::SpeakingRulesCard(bool accepted, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_accepted(accepted), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("speakingRulesCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconView(QStringLiteral("shield"), pal.danger2, 24), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(wrapped(textFor(QStringLiteral("course_sp_rules_h")), 15, 800, pal.text));
    texts->addWidget(wrapped(textFor(QStringLiteral("course_sp_rules_summary")), 13, 400, pal.textSecondary));
    head->addLayout(texts, 1);
    col->addLayout(head);
    auto *link = new AppButton(textFor(QStringLiteral("course_sp_rules_link")), [this] {
        // The coroutine lambda captures nothing and takes the card as a QPointer argument.
        // Arguments are copied into the coroutine's frame, while captures would die with the
        // temporary lambda. The pointer turns null if the card is deleted before the push.
        startDetached([](QPointer<QWidget> self) -> QCoro::Task<void> {
            if (self)
                co_await pushPage(self, new SpeakingRulesPage);
        }(this));
    }, BtnKind::ghost);
    link->setSmall(true).setIconName(QStringLiteral("description"));
    link->setObjectName(QStringLiteral("rulesLink"));
    col->addWidget(link, 0, Qt::AlignLeading);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("rulesCheckRow"));
    m_row->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_box = new QCheckBox;
    m_box->setObjectName(QStringLiteral("rulesCheck"));
    // Set before the signal is connected, so the starting value is not reported as a change.
    m_box->setChecked(accepted);
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) {
        // A toggle that lands on the value the card already holds is not reported. With accepted
        // false, ticking the box calls the callback with true.
        if (on != m_accepted && m_onChanged)
            m_onChanged(on);
    });
    row->addWidget(m_box, 0, Qt::AlignTop);
    auto *check = wrapped(textFor(QStringLiteral("course_sp_rules_check")), 13, 500, pal.textSecondary);
    check->setObjectName(QStringLiteral("rulesCheckText"));
    // The text has its own filter besides the row's, because a release over the label is delivered
    // to the label first.
    check->installEventFilter(this);
    row->addWidget(check, 1);
    m_row->installEventFilter(this);
    col->addWidget(m_row);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(inner));
}

bool SpeakingRulesCard::eventFilter(QObject *watched, QEvent *event)
{
    // The box is left out here because its clicks already arrive through toggled; handling them
    // twice would report one click two times.
    if (event->type() == QEvent::MouseButtonRelease && watched != m_box) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_onChanged) {
            // Reports the opposite of the held value and touches neither the box nor m_accepted.
            // Returning true ends the event, so a release on the text is not handled a second time
            // by the filter on the row.
            m_onChanged(!m_accepted);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *SpeakingRulesPage::bulletList(const QString &prefix, int count, const QColor &dotColour)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ruleBullets"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // The text keys count from 1, so the prefix course_sp_r2 with a count of 3 reads
    // course_sp_r2_1 to course_sp_r2_3. A count of 0 gives an empty box.
    for (int n = 1; n <= count; ++n) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new Dot(dotColour), 0, Qt::AlignTop);
        auto *text = ruleText(textFor(prefix + QLatin1Char('_') + QString::number(n)));
        // Replaces the object name that ruleText has set, so bullets and body texts can be found
        // separately.
        text->setObjectName(QStringLiteral("ruleBullet"));
        row->addWidget(text, 1);
        col->addLayout(row);
    }
    return box;
}

// The title is there in any case; an empty body and null bullets simply add no row. The bullets
// widget is taken into the card's layout, so one list cannot serve two cards.
QWidget *SpeakingRulesPage::ruleCard(
    const QString &title, const QString &body, QWidget *bullets, std::optional<QColor> titleColour)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *t = wrapped(title, 15, 800, titleColour.value_or(pal.text));
    t->setObjectName(QStringLiteral("ruleTitle"));
    col->addWidget(t);
    if (!body.isEmpty())
        col->addWidget(ruleText(body));
    if (bullets)
        col->addWidget(bullets);
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("ruleCard"));
    return card;
}

namespace {
// Runs as an argument of the page's base constructor, when the page object does not exist yet.
// That is why the helpers it calls on SpeakingRulesPage have to be static.
QWidget *rulesBody()
{
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    column->setMaximumWidth(760);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(wrapped(textFor(QStringLiteral("course_sp_rules_intro")), 13.5, 400, pal.textSecondary));
    const auto t = [](const char *key) { return textFor(QLatin1String(key)); };
    col->addWidget(SpeakingRulesPage::ruleCard(t("course_sp_r1_t"), t("course_sp_r1_b")));
    col->addWidget(SpeakingRulesPage::ruleCard(
        t("course_sp_r2_t"), {}, SpeakingRulesPage::bulletList(QStringLiteral("course_sp_r2"), 3, pal.success)));
    col->addWidget(SpeakingRulesPage::ruleCard(t("course_sp_r3_t"), {},
        SpeakingRulesPage::bulletList(QStringLiteral("course_sp_r3"), 6, pal.danger2), pal.danger2));
    // The nullptr stands for the missing list and is needed to reach the title colour behind it.
    col->addWidget(SpeakingRulesPage::ruleCard(t("course_sp_r4_t"), t("course_sp_r4_b"), nullptr, pal.danger2));
    col->addWidget(SpeakingRulesPage::ruleCard(t("course_sp_r5_t"), t("course_sp_r5_b")));
    col->addStretch();
    return centredScrollColumn(column, 16, 12, 16, 32);
}
} // namespace

SpeakingRulesPage::SpeakingRulesPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("course_sp_rules_title")), rulesBody(), parent)
{
    setObjectName(QStringLiteral("speakingRulesPage"));
}
