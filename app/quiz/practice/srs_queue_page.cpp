/*
 * Shows the queue of scheduled questions with its counts, filter chips and item cards, all drawn
 * from SrsQueuePageState. The page holds no queue data of its own: its controls start coroutines
 * on the state, and the state's changed signal leads through scheduleRebuild to a completely new
 * content widget. buildBody picks loading, error, empty or list from the state's counts, items,
 * error and loading flag. Controls are marked with dynamic properties, by which the lookup methods
 * find them again inside m_content, so the names have to agree on both sides.
 */
#include "quiz/practice/srs_queue_page.h"
#include "quiz/practice/srs_queue_page_state.h"

#include "core/ui_language_state.h"
#include "ui/learning/quiz_controls/quiz_help_controls.h"
#include "quiz/srs_interval_label.h"
#include "ui/values/digits.h"
#include "ui/app_state_scope.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/marked_children.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kQueueColumn = 760;

// Property names are shared as constants because a mistyped one would still compile, and the
// lookup would simply find nothing.
const char kQueueChipKey[] = "srsQueueChip";
const char kQueueCardProperty[] = "srsQueueCard";
const char kQueueButtonProperty[] = "srsQueueButton";
const char kQueueRefreshLine[] = "srsQueueRefreshFailed";
const char kQueueListError[] = "srsQueueListError";

// key is the filter's name in the state and also the end of its text key, as in qr_f_due. counted
// names the counts whose sum the chip shows.
struct QueueChip {
    const char *key;
    QStringList counted;
};

const QList<QueueChip> &queueChips()
{
    // Built on first use and then kept; the chips appear in this order. The soon chip adds two
    // counts, so 4 for tomorrow and 9 for week show as 13.
    static const QList<QueueChip> chips {
        { "all", { QStringLiteral("total") } },
        { "due", { QStringLiteral("due") } },
        { "soon", { QStringLiteral("tomorrow"), QStringLiteral("week") } },
        { "again", { QStringLiteral("again") } },
        { "saved", { QStringLiteral("saved") } },
    };
    return chips;
}

QString queueNumber(qint64 n)
{
    return localizeDigits(n);
}

QAbstractButton *queueButton(QWidget *content, const char *name)
{
    // Null comes back both before there is any content and when the present state does not show
    // the button. A button without the property yields an empty string and so does not match the
    // names used here.
    if (!content)
        return nullptr;
    for (QAbstractButton *b : content->findChildren<QAbstractButton *>())
        if (b->property(kQueueButtonProperty).toString() == QLatin1String(name))
            return b;
    return nullptr;
}

// A flat text button in a colour of its own ("Practise these" in gold).
class QueueTextButton : public QAbstractButton {
public:
    QueueTextButton(const QString &label, QColor color, std::function<void()> onTap)
        : m_color(color)
    {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // onTap is called without a test, so it must not be empty: a std::function without a
        // target throws when called.
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    QSize sizeHint() const override
    {
        // Has to be the font of paintEvent: the fixed size policy holds the button to this hint,
        // and a larger font there would be cut off.
        const QFontMetrics fm(kit::font(12.5, 800));
        return QSize(fm.horizontalAdvance(text()) + 16, fm.height() + 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(kit::font(12.5, 800));
        p.setPen(isDown() ? kit::alpha(m_color, 0.7) : m_color);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_color;
};

QWidget *queueTile(const QString &label, int value, bool outlined)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(new ClampedText(label, kit::font(11.5, 600), pal.textMuted, 2));
    col->addWidget(kit::label(queueNumber(value), 24, 900, pal.text));
    col->addStretch();
    // AppCard draws no outline on the light theme; the tiles are bordered cards so the due one can
    // stand out in gold on both.
    const QColor edge = outlined ? pal.gold : (pal.isDark ? QColor(0xFF3A3A43) : kit::alpha(pal.border, 0.6));
    // The edge colour carries the outline on both themes; a due tile differs from the others by
    // gold and a width of 1.6 in place of 1.
    auto *card = new TapCard(pal.surface, edge, edge, 16, outlined ? 1.6 : 1, QMargins(12, 12, 12, 12), {}, inner);
    card->setProperty("srsQueueOutlined", outlined);
    return card;
}

} // namespace

SrsQueuePage::SrsQueuePage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("qr_title")), new QWidget, parent)
    , m_state(new SrsQueuePageState(this))
{
    setObjectName(QStringLiteral("srsQueuePage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Connected before load(0) starts, so that no change is missed. The direct rebuild below gives
    // the page its first content without waiting for the load.
    connect(m_state, &SrsQueuePageState::changed, this, &SrsQueuePage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &SrsQueuePage::scheduleRebuild);
    rebuild();
    auto first = m_state->load(0);
}

void SrsQueuePage::scheduleRebuild()
{
    // Taps lead here from inside the tapped control: the old content goes on the next turn.
    if (m_rebuildQueued)
        return;
    // The flag joins several changes within one turn into a single rebuild.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call of rebuild() in the meantime clears the flag, and the timer then has
        // nothing left to do.
        if (m_rebuildQueued)
            rebuild();
    });
}

void SrsQueuePage::rebuild()
{
    m_rebuildQueued = false;
    appBar()->setTitle(textFor(QStringLiteral("qr_title")));
    // Read before buildBody, which points m_scroll at the new list or sets it to null.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    QWidget *next = buildBody();
    if (m_content) {
        m_box->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    // A fresh scroll bar has no range until its layout has run, and a value set now would be cut
    // to 0. The position is therefore put back when rangeChanged first brings a maximum above 0:
    // an old position of 900 with a new maximum of 600 becomes 600.
    if (m_scroll && scrolled > 0) {
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // once is the context of the connection, so deleting it disconnects the lambda and later
        // changes of the range leave the user's scrolling alone. As a child of the bar it also
        // goes away if the range never grows.
        auto *once = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, once, [bar, scrolled, once](int, int max) {
            if (max > 0) {
                bar->setValue(qMin(scrolled, max));
                once->deleteLater();
            }
        });
    }
}

QString SrsQueuePage::metaLine(const QJsonObject &item)
{
    // A level that is no string leaves the part before the dot empty; the dot itself stays.
    const QJsonValue level = item.value(QStringLiteral("level"));
    QString line = level.isString() ? level.toString() : QString();
    line += QStringLiteral(" · ");
    const QJsonValue days = item.value(QStringLiteral("days_until"));
    // A missing, null or text value is no JSON number and reads as not scheduled. A number that
    // asWhole cannot convert counts as 0 days.
    if (!days.isDouble()) {
        line += textFor(QStringLiteral("qr_not_scheduled"));
    } else {
        line += textFor(QStringLiteral("qr_comes_back")) + QLatin1Char(' ')
            + srsIntervalLabel(asWhole(days, wholeInt64Range).value_or(0), QStringLiteral("srs_gap_today"));
    }
    return line;
}

QWidget *SrsQueuePage::buildBody()
{
    // Cleared first, since the early returns below build no scroll area and the old pointer would
    // dangle once the old content is deleted.
    m_scroll = nullptr;
    SrsQueuePageState *s = m_state;
    QPointer<SrsQueuePage> self(this);
    auto retryFirst = [self] {
        if (self)
            auto run = self->m_state->load(0);
    };
    // Without counts none of the queue can be drawn, so the error or loading view takes the whole
    // page. Once counts are there, a later error is shown in the list area and the rest stays
    // usable.
    if (!s->counts()) {
        if (s->error())
            return new ErrorView(s->error(), retryFirst);
        return new LoadingView();
    }
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    items << new SectionHeader(textFor(QStringLiteral("qr_title")), textFor(QStringLiteral("qr_subtitle")));

    const int due = s->count(QStringLiteral("due"));
    // With nothing due the button is left out, and startButton() returns null. Otherwise the count
    // stands in brackets after the text, as in (12).
    if (due > 0) {
        auto *start = new AppButton(
            textFor(QStringLiteral("qr_start")) + QStringLiteral(" (") + queueNumber(due) + QLatin1Char(')'), [self] {
                if (self)
                    auto run = self->m_state->practiseDue(self);
            });
        start->setIconName(QStringLiteral("psychology"));
        start->setProperty(kQueueButtonProperty, QStringLiteral("start"));
        items << start;
    }

    {
        auto *tiles = new QWidget;
        auto *row = new QHBoxLayout(tiles);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(queueTile(textFor(QStringLiteral("qr_due_now")), due, due >= 1), 1);
        row->addWidget(
            queueTile(textFor(QStringLiteral("qr_tomorrow")), s->count(QStringLiteral("tomorrow")), false), 1);
        row->addWidget(queueTile(textFor(QStringLiteral("qr_week")), s->count(QStringLiteral("week")), false), 1);
        row->addWidget(queueTile(textFor(QStringLiteral("qr_later")), s->count(QStringLiteral("later")), false), 1);
        items << tiles;
    }

    {
        auto *note = new QWidget;
        auto *row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new IconView(QStringLiteral("notifications"), pal.textMuted, 16), 0, Qt::AlignTop);
        row->addWidget(
            new ClampedText(textFor(QStringLiteral("qr_reminder_note")), kit::font(12, 500), pal.textMuted), 1);
        items << note;
    }

    {
        auto *chipsBody = new QWidget;
        auto *row = new QHBoxLayout(chipsBody);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        for (const QueueChip &chip : queueChips()) {
            qint64 n = 0;
            for (const QString &k : chip.counted)
                n += s->count(k);
            const QString key = QString::fromLatin1(chip.key);
            auto *tag = new LevelTag(textFor(QStringLiteral("qr_f_") + key) + QLatin1Char(' ') + queueNumber(n),
                s->filter() == key, std::nullopt, [self, key] {
                    if (self)
                        auto run = self->m_state->setFilter(key);
                });
            tag->setProperty(kQueueChipKey, key);
            row->addWidget(tag);
        }
        // With an empty list there is nothing to practise and the button is left out. The ids are
        // asked from the state at the tap, not when the button is built.
        if (!s->items().isEmpty()) {
            auto *these = new QueueTextButton(textFor(QStringLiteral("qr_practise_these")), pal.gold, [self] {
                if (self)
                    auto run = self->m_state->practiseIds(
                        self, self->m_state->firstIds(SrsQueuePageState::kPractiseTheseMax));
            });
            these->setProperty(kQueueButtonProperty, QStringLiteral("these"));
            row->addWidget(these);
        }
        row->addStretch();
        // The chips stay in one row, and a narrow window scrolls them sideways instead of making
        // the page wider.
        auto *strip = new QScrollArea;
        strip->setFrameShape(QFrame::NoFrame);
        strip->setWidgetResizable(true);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->viewport()->setAutoFillBackground(false);
        chipsBody->setAutoFillBackground(false);
        strip->setWidget(chipsBody);
        // The hint depends on the chips, so it is read after all of them have been added.
        strip->setFixedHeight(chipsBody->sizeHint().height() + 14);
        items << strip;
    }

    // Four cases follow. An error without items fills the list area with an error view. An error
    // with items keeps the cards and puts a line with a retry button above them. No items and no
    // load running gives the empty message. No items during a load gives the loading view, while a
    // load with items at hand leaves the cards in place.
    const bool failed = bool(s->error());
    if (failed && s->items().isEmpty()) {
        // A failed change of filter: the new chip's list could not be had.
        auto *view = new ErrorView(s->error(), [self] {
            if (self)
                auto run = self->m_state->retry();
        });
        view->setProperty(kQueueListError, true);
        items << view;
    } else if (!s->loading() || !s->items().isEmpty()) {
        if (failed) {
            auto *line = new QWidget;
            line->setProperty(kQueueRefreshLine, true);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(new IconView(QStringLiteral("cloud_off"), pal.wrong, 16), 0, Qt::AlignVCenter);
            row->addWidget(
                new ClampedText(textFor(QStringLiteral("qr_refresh_failed")), kit::font(12.5, 600), pal.wrong), 1);
            auto *again = new AppButton(
                textFor(QStringLiteral("retry")),
                [self] {
                    if (self)
                        auto run = self->m_state->retry();
                },
                BtnKind::ghost);
            again->setSmall(true);
            again->setProperty(kQueueButtonProperty, QStringLiteral("refreshRetry"));
            row->addWidget(again, 0, Qt::AlignVCenter);
            items << line;
        }
        if (s->items().isEmpty()) {
            items << new MessagePanel(QStringLiteral("auto_awesome"), textFor(QStringLiteral("qr_empty_title")),
                textFor(QStringLiteral("qr_empty_sub")));
        } else {
            for (const QJsonObject &item : s->items())
                items << buildItemCard(item);
        }
    } else {
        items << new LoadingView();
    }

    // The number of items is read at the tap, so with 20 items held the button calls load(20).
    // While a load is running the button is put into its loading state.
    if (s->hasMore()) {
        auto *more = new AppButton(
            textFor(QStringLiteral("qr_more")),
            [self] {
                if (self)
                    auto run = self->m_state->load(int(self->m_state->items().size()));
            },
            BtnKind::secondary);
        more->setLoading(s->loading());
        more->setProperty(kQueueButtonProperty, QStringLiteral("more"));
        items << more;
    }

    auto *list = new PageList(items, kQueueColumn, QMargins(16, 12, 16, 32), 12);
    // Kept for the next rebuild, which reads the scroll position from it.
    m_scroll = list->scrollArea();
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget *SrsQueuePage::buildItemCard(const QJsonObject &item)
{
    const Palette &pal = appPalette();
    const QJsonValue idValue = item.value(QStringLiteral("id"));
    // An id that is missing or not a number becomes 0, as does a number that asWhole does not
    // accept.
    const qint64 id = idValue.isDouble() ? asWhole(idValue, wholeInt64Range).value_or(0) : 0;
    const bool right = item.value(QStringLiteral("last_result")).toDouble() == 1;

    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconView(right ? QStringLiteral("check_circle") : QStringLiteral("cancel"),
                       right ? pal.success : pal.wrong, 26),
        0, Qt::AlignTop);

    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    const QJsonValue prompt = item.value(QStringLiteral("prompt"));
    // The question reads left to right in every interface language.
    auto *promptText = new ClampedText(prompt.isString() ? prompt.toString() : QString(), kit::font(14.5, 800),
        pal.text, 4, 1.2, Qt::AlignLeft | Qt::AlignAbsolute);
    // AlignAbsolute above stops Qt from mirroring the left alignment in a right-to-left interface.
    // The direction is set as well, because the widget would otherwise inherit it from the page.
    promptText->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(promptText);
    const QJsonValue translation = item.value(QStringLiteral("translation"));
    // The translation is optional: a missing, null or empty one adds no line to the card.
    if (translation.isString() && !translation.toString().isEmpty())
        col->addWidget(new ClampedText(translation.toString(), kit::font(12.5, 500), pal.textMuted, 2));
    col->addWidget(new ClampedText(metaLine(item), kit::font(11.5, 600), pal.textMuted, 1));
    row->addLayout(col, 1);

    auto *bookmark = new QuestionBookmarkButton(int(id));
    bookmark->setObjectName(QStringLiteral("rowbm") + QString::number(id));
    row->addWidget(bookmark, 0, Qt::AlignTop);

    QPointer<SrsQueuePage> self(this);
    auto *practise = new AppButton(
        textFor(QStringLiteral("qr_practise")),
        [self, id] {
            if (self)
                auto run = self->m_state->practiseIds(self, { id });
        },
        BtnKind::secondary);
    practise->setSmall(true);
    // The id is part of the name, practise42 for id 42, so that the buttons of different cards can
    // be told apart.
    practise->setProperty(kQueueButtonProperty, QStringLiteral("practise%1").arg(id));
    row->addWidget(practise, 0, Qt::AlignVCenter);

    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12));
    // itemCards tests only whether this property is present, so a card with id 0 is found too.
    card->setProperty(kQueueCardProperty, id);
    return card;
}

AppButton *SrsQueuePage::startButton() const
{
    return qobject_cast<AppButton *>(queueButton(m_content, "start"));
}
AppButton *SrsQueuePage::moreButton() const
{
    // Null unless the state has more to load, because buildBody adds the button only then.
    return qobject_cast<AppButton *>(queueButton(m_content, "more"));
}
QAbstractButton *SrsQueuePage::practiseTheseButton() const
{
    // Returned as the base type: QueueTextButton is local to this file and has no Q_OBJECT, so
    // qobject_cast could not name it.
    return queueButton(m_content, "these");
}
AppButton *SrsQueuePage::refreshRetryButton() const
{
    // Present only while the line about a failed refresh stands above kept items.
    return qobject_cast<AppButton *>(queueButton(m_content, "refreshRetry"));
}

QWidget *SrsQueuePage::refreshFailedLine() const
{
    return firstMarkedChild<QWidget>(m_content, kQueueRefreshLine);
}

ErrorView *SrsQueuePage::listErrorView() const
{
    // Only the error view in the list area carries this mark; the one that fills the whole page
    // before any counts exist is not marked.
    return firstMarkedChild<ErrorView>(m_content, kQueueListError);
}

QStringList SrsQueuePage::chipLabels() const
{
    QStringList out;
    if (!m_content)
        return out;
    // findChildren searches all levels, which is needed because the chips lie inside the strip's
    // own scroll area. Tags without the chip property are passed over.
    for (LevelTag *t : m_content->findChildren<LevelTag *>())
        if (t->property(kQueueChipKey).isValid())
            out << t->accessibleName();
    return out;
}

bool SrsQueuePage::tapChip(const QString &key)
{
    if (!m_content)
        return false;
    for (LevelTag *t : m_content->findChildren<LevelTag *>()) {
        if (t->property(kQueueChipKey).toString() != key)
            continue;
        const QPoint centre = t->rect().center();
        // Only the release is sent, at the centre of the chip in local and global coordinates.
        // sendEvent runs the handler before it returns; the rebuild waits for a later turn, so the
        // chip still exists at that point. The result true means that a chip with this key was
        // found, not that the filter has changed.
        QMouseEvent release(
            QEvent::MouseButtonRelease, centre, t->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t, &release);
        return true;
    }
    return false;
}

QList<QWidget *> SrsQueuePage::itemCards() const
{
    QList<QWidget *> out;
    if (!m_content)
        return out;
    // The property is looked for on every widget below the content, as the cards are plain
    // QWidgets to this search and have no class of their own to ask for.
    for (QWidget *w : m_content->findChildren<QWidget *>())
        if (w->property(kQueueCardProperty).isValid())
            out << w;
    return out;
}
