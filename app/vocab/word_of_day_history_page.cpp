/*
 * Fetches the recent words of the day and shows them as a column of cards, each of which opens its
 * own puzzle. The state object runs the request and emits changed() when it starts and when it
 * ends. The page answers that signal, and a change of the UI language, by replacing its whole
 * content widget with one built from the state. Server values pass through small readers that turn
 * missing or odd fields into empty text, false or a bounded count.
 */
#include "vocab/word_of_day_history_page.h"

#include "api/api_client.h"
#include "core/ui_language_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "vocab/word_of_day_page.h"
#include "vocab/word_of_day_views.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A count from the server sizes the title: never negative, never longer than a word can be.
constexpr qint64 kWotdHistoryMaxDots = 64;

// A missing key and an explicit null both give an empty string, so callers need a single isEmpty()
// test before they show a field.
QString wotdHistoryField(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? QString() : asText(v);
}

// Strict on purpose of type: a JSON true counts, while 1, "true", null and a missing key all read
// as false.
bool wotdHistoryTrue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() && v.toBool();
}

} // namespace

WordOfDayHistoryPageState::WordOfDayHistoryPageState(QObject *parent)
    : QObject(parent)
{ }

QCoro::Task<void> WordOfDayHistoryPageState::load()
{
    // The state is a child of the page and may be deleted while the request is pending. Until this
    // pointer has been tested after the await, no member may be touched.
    QPointer<WordOfDayHistoryPageState> self(this);
    // Clearing the old error before the first signal takes the error view away at once: rebuild
    // then shows the list loaded earlier, or the loading view when there is none.
    m_loadError = nullptr;
    Q_EMIT changed();
    // Result and failure are held in locals, which live in the coroutine's frame, so they can be
    // filled before it is known whether the object still exists.
    std::exception_ptr failure;
    QList<QJsonObject> items;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("word_of_day_history"));
        items = asMapList(data.toObject().value(QLatin1String("items")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure leaves the earlier items in place, but rebuild tests the error first, so they stay
    // hidden until the next load clears it.
    if (failure)
        m_loadError = failure;
    else
        m_items = items;
    Q_EMIT changed();
}

// German falls back to the English translation when its explanation is missing, empty or no
// string; English and Persian have no fallback. An entry without a reveal object reads as an empty
// object here and so ends in the empty string.
QString WordOfDayHistoryPageState::explanationFor(const QJsonObject &item)
{
    const QJsonObject reveal = item.value(QLatin1String("reveal")).toObject();
    QJsonValue v;
    switch (UiLanguageState::instance().lang()) {
    case Lang::de:
        v = reveal.value(QLatin1String("explanation_de"));
        if (!v.isString() || v.toString().isEmpty())
            v = reveal.value(QLatin1String("translation_en"));
        break;
    case Lang::en:
        v = reveal.value(QLatin1String("translation_en"));
        break;
    case Lang::fa:
        v = reveal.value(QLatin1String("translation_fa"));
        break;
    }
    return v.isString() ? v.toString() : QString();
}

QString WordOfDayHistoryPageState::dotsFor(const QJsonObject &item)
{
    // Bounded before the loop runs: a word_length of 3 gives "• • •", -2 gives an empty string,
    // and 500 is cut to 64 dots.
    const qint64 n = qBound<qint64>(0, asInt(item.value(QLatin1String("word_length"))), kWotdHistoryMaxDots);
    QStringList dots;
    for (qint64 i = 0; i < n; ++i)
        dots << QStringLiteral("•");
    return dots.join(QLatin1Char(' '));
}

WordOfDayHistoryPage::WordOfDayHistoryPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_wod_history_title")), new QWidget, parent)
    , m_state(new WordOfDayHistoryPageState(this))
{
    setObjectName(QStringLiteral("wordOfDayHistoryPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &WordOfDayHistoryPageState::changed, this, &WordOfDayHistoryPage::rebuild);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &WordOfDayHistoryPage::rebuild);
    // Builds the loading view before any request, so the page has content from the start. The load
    // that follows emits changed() before its first wait and therefore rebuilds once more straight
    // away.
    rebuild();
    // Dropping the returned task does not cancel it: a QCoro task starts when called and runs on
    // by itself.
    auto loading = m_state->load();
}

// The order of the tests matters: an error wins over items kept from an earlier load, and items
// must be known to exist before they are tested for being empty.
void WordOfDayHistoryPage::rebuild()
{
    appBar()->setTitle(textFor(QStringLiteral("w_wod_history_title")));
    QWidget *next = nullptr;
    if (m_state->loadError()) {
        // The retry callback is held by the error view, which lives on until its deferred
        // deletion, so it checks that the page is still there.
        QPointer<WordOfDayHistoryPage> self(this);
        next = new ErrorView(m_state->loadError(), [self] {
            if (self)
                auto again = self->m_state->load();
        });
    } else if (!m_state->items()) {
        next = new LoadingView;
    } else if (m_state->items()->isEmpty()) {
        auto *panel = new MessagePanel(QStringLiteral("menu_book"), textFor(QStringLiteral("w_wod_leaderboard_empty")));
        panel->setObjectName(QStringLiteral("wotdHistoryEmpty"));
        next = panel;
    } else {
        QList<QWidget *> children;
        children << new SectionHeader(
            textFor(QStringLiteral("w_wod_history_title")), textFor(QStringLiteral("w_wod_history_subtitle")));
        for (const QJsonObject &item : *m_state->items())
            children << buildItem(item);
        next = wotdScrollColumn(children, 8);
    }
    if (m_content) {
        m_box->removeWidget(m_content);
        // Hidden at once but deleted later, because this can run from inside the old widget: its
        // retry callback calls load(), which emits changed() and lands here before the callback
        // has returned.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    m_box->addWidget(m_content);
    m_content->show();
}

// An entry with a reveal object shows its word; without one the title is dots, so the card does
// not give the word away.
QWidget *WordOfDayHistoryPage::buildItem(const QJsonObject &item)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool mine = wotdHistoryTrue(item, "my_solved");
    auto *badge = new IconBadge(mine ? QStringLiteral("check") : QStringLiteral("auto_awesome"), pal.accent, 40);
    badge->setObjectName(mine ? QStringLiteral("wotdHistorySolved") : QStringLiteral("wotdHistoryOpen"));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);

    const QJsonValue revealValue = item.value(QLatin1String("reveal"));
    QString plainTitle;
    QWidget *title = nullptr;
    if (revealValue.isObject()) {
        const QJsonObject reveal = revealValue.toObject();
        // Trimmed so that an article of blanks counts as none; otherwise the title would start
        // with stray spaces. "der " and "Hund" give the plain title "der Hund".
        const QString article = wotdHistoryField(reveal, "article").trimmed();
        const QString word = wotdHistoryField(reveal, "word_de");
        plainTitle = article.isEmpty() ? word : article + u' ' + word;
        QString html = QStringLiteral("<span dir=\"ltr\">");
        // Article and word come from the server and go into rich text, so both are escaped; a "<"
        // in them would otherwise be read as markup.
        if (!article.isEmpty())
            html += QStringLiteral("<span style=\"color:%1\">%2 </span>")
                        .arg(pal.accent.name(), article.toHtmlEscaped());
        html += word.toHtmlEscaped() + QStringLiteral("</span>");
        QLabel *l = kit::label(QString(), 15, 800, pal.text);
        l->setTextFormat(Qt::RichText);
        l->setText(html);
        l->setWordWrap(true);
        // Room for two wrapped lines and 4 pixels to spare: a line spacing of 20 gives a limit of
        // 44.
        l->setMaximumHeight(QFontMetrics(l->font()).lineSpacing() * 2 + 4);
        title = l;
    } else {
        plainTitle = WordOfDayHistoryPageState::dotsFor(item);
        auto *l = new ClampedText(plainTitle, kit::font(15, 800), pal.text, 2);
        l->setLayoutDirection(Qt::LeftToRight);
        title = l;
    }
    title->setObjectName(QStringLiteral("wotdHistoryTitle"));
    // Screen readers get the plain title, without the HTML that the coloured article needs.
    title->setAccessibleName(plainTitle);
    title->setLayoutDirection(Qt::LeftToRight);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Left to right, at the start side of the card.
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(title);
    titleRow->addStretch();
    col->addLayout(titleRow);

    auto *meta = new QWidget;
    auto *flow = new QHBoxLayout(meta);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(8);
    const bool today = wotdHistoryTrue(item, "is_today");
    if (today) {
        QLabel *l = kit::label(textFor(QStringLiteral("w_wod_today_badge")), 12, 700, pal.accent);
        l->setObjectName(QStringLiteral("wotdHistoryToday"));
        flow->addWidget(l, 0, Qt::AlignTop);
    }
    if (const QString expl = WordOfDayHistoryPageState::explanationFor(item); !expl.isEmpty()) {
        auto *l = new ClampedText(expl, kit::font(12, 500), pal.textMuted, 2);
        l->setObjectName(QStringLiteral("wotdHistoryMeaning"));
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        flow->addWidget(l, 0, Qt::AlignTop);
    }
    // Today's entry carries the badge in place of the solved count; the other entries show the
    // count even when it is 0.
    if (!today) {
        QLabel *l = kit::label(localizeDigits(asInt(item.value(QLatin1String("solved_count")))) + u' '
                + textFor(QStringLiteral("w_wod_solved_count_suffix")),
            12, 500, pal.textMuted);
        l->setObjectName(QStringLiteral("wotdHistorySolvedCount"));
        flow->addWidget(l, 0, Qt::AlignTop);
    }
    flow->addStretch();
    col->addWidget(meta);
    row->addLayout(col, 1);

    // Copied out as a number because item refers into the state's list, which a later load may
    // replace while the card's callback is still alive.
    const int id = int(asInt(item.value(QLatin1String("id"))));
    QPointer<WordOfDayHistoryPage> self(this);
    auto *card = new WotdBox(inner, pal.surface, pal.border, 18, [self, id] {
        if (self)
            auto shown = pushPage(self, new WordOfDayPage(id));
    });
    card->setObjectName(QStringLiteral("wotdHistoryItem"));
    return card;
}
