/*
 * Shows the subtopics of one topic and level with totals, a search field, a filter button and
 * cards that start a round. The state object holds the view choices and the rows loaded from the
 * server; rows for a downloaded level are read from the local repository instead. Its changed
 * signal drives the page: search, filter, a finished load and a returned practice start all emit
 * it, and rebuild() then draws the header and list anew from the state.
 */
#include "quiz/practice/topic_subcategories_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/practice/practice_category_views.h"
#include "quiz/practice/topic_filter.h"
#include "quiz/practice/topic_filter_sheet.h"
#include "quiz/practice/topic_practice_start.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *subcatPageLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *label = new QLabel(text);
    // QLabel guesses the format by default; plain text keeps a name that contains markup
    // characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(kit::font(size, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

// A missing or null translation leaves that name unset instead of storing an empty text. For count
// 20, correct 8 and incorrect 3 the row gets n 20, done 8, ok 8 and wrong 3.
QList<SubcategoryStat> subcategoryRowsFromJson(const QJsonValue &data)
{
    QList<SubcategoryStat> out;
    for (const QJsonObject &m : asMapItemsStrict(data)) {
        SubcategoryStat row;
        row.name = asText(m.value(QLatin1String("name")));
        const QJsonValue en = m.value(QLatin1String("name_en"));
        const QJsonValue de = m.value(QLatin1String("name_de"));
        if (!en.isUndefined() && !en.isNull())
            row.en = asText(en);
        if (!de.isUndefined() && !de.isNull())
            row.de = asText(de);
        row.n = asInt(m.value(QLatin1String("count")));
        row.done = asInt(m.value(QLatin1String("correct")));
        // The answer has one figure for correct answers, and it fills both fields.
        row.ok = row.done;
        row.wrong = asInt(m.value(QLatin1String("incorrect")));
        out << row;
    }
    return out;
}

TopicSubcategoriesPageState::TopicSubcategoriesPageState(PracticeCategory topic, QString level, QObject *parent)
    : QObject(parent)
    , m_topic(std::move(topic))
    , m_level(std::move(level))
{ }

// Worked out on every call, so once the level has been downloaded the next redraw takes the local
// rows, unless the topic exists only on the server.
bool TopicSubcategoriesPageState::isOnline() const
{
    return m_topic.onlineOnly || !PackManager::instance().downloadedLevels().contains(m_level);
}

QList<SubcategoryStat> TopicSubcategoriesPageState::rows() const
{
    // Rows that have not arrived yet also come back as an empty list, which is why rebuildList()
    // asks loading() before it reports that there are no subtopics.
    if (isOnline())
        return m_onlineRows.value_or(QList<SubcategoryStat>());
    return ContentRepository::instance().subcategoryStats(m_topic.id, m_level, uiLanguageCode());
}

// Search, filter and sort apply only here. The header totals use rows(), so typing in the search
// field does not change them.
QList<SubcategoryStat> TopicSubcategoriesPageState::shownRows() const
{
    return shownSubtopics(rows(), filter, sort, descending, searchText, uiLang());
}

QCoro::Task<void> TopicSubcategoriesPageState::loadOnlineRows(QWidget *context)
{
    QPointer<TopicSubcategoriesPageState> self(this);
    QPointer<QWidget> screen(context);
    // Numbers each load so that only the newest may store its rows. If load 1 answers after load 2
    // has begun, it compares 1 with 2 and stops.
    const int generation = ++m_loadGeneration;
    const ApiQuery query { { QStringLiteral("category_id"), m_topic.id }, { QStringLiteral("level"), m_level } };
    std::optional<QList<SubcategoryStat>> rows;
    std::exception_ptr error;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("subcategories"), query);
        rows = subcategoryRowsFromJson(data);
    } catch (...) {
        // Kept until the checks below have run, so an outdated load does not show its error
        // either.
        error = std::current_exception();
    }
    // The pointer test must come first, because reading m_loadGeneration needs the state to be
    // alive.
    if (!self || generation != m_loadGeneration)
        co_return;
    // After a failure this stores an empty list, so the member holds a value either way and the
    // redraw comes before the error is shown.
    m_onlineRows = rows.value_or(QList<SubcategoryStat>());
    Q_EMIT changed();
    if (error && screen)
        showApiError(screen, error);
}

QCoro::Task<void> TopicSubcategoriesPageState::startSubtopic(
    QWidget *screen, std::optional<QString> subcategory, QString title)
{
    QPointer<TopicSubcategoriesPageState> self(this);
    QPointer<QWidget> page(screen);
    co_await startTopicPractice(screen, m_topic, m_level, title, QStringLiteral("new"), subcategory);
    if (!self || !page)
        co_return;
    // The round may have changed the counts, and server rows are only a stored copy, so they have
    // to be fetched again.
    if (isOnline())
        co_await loadOnlineRows(page);
    // For local rows this signal is what makes the page read the new counts. The state is tested
    // again because the load above can wait.
    if (self)
        Q_EMIT changed();
}

// The base class is initialised before the members, so the title is read from topic before topic
// is moved into the state.
TopicSubcategoriesPage::TopicSubcategoriesPage(PracticeCategory topic, QString level, QWidget *parent)
    : TitledPage(topicName(topic, uiLang()), new QWidget, parent)
    , m_state(new TopicSubcategoriesPageState(std::move(topic), std::move(level), this))
{
    setObjectName(QStringLiteral("topicSubcategoriesPage"));
    auto *scroll = new QScrollArea(body());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *bodyBox = new QVBoxLayout(body());
    bodyBox->setContentsMargins(0, 0, 0, 0);
    bodyBox->addWidget(scroll);
    // The column keeps the hub's width on a wide window, centred.
    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 12, 16, 24);
    auto *content = new QWidget;
    content->setMaximumWidth(760);
    centre->addStretch(1);
    // The factor 100 against 1 gives the column nearly all the width until it reaches its maximum.
    // In a holder 1032 wide, the margins leave 1000, the column takes 760 and each side gets 120.
    centre->addWidget(content, 100);
    centre->addStretch(1);
    scroll->setWidget(holder);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    m_headerBox = new QVBoxLayout;
    m_headerBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_headerBox);
    // The field stays across rebuilds so typing keeps its focus.
    QPointer<TopicSubcategoriesPageState> state(m_state);
    // Typing only writes the text to the state and emits changed; the filtering happens when the
    // list is rebuilt.
    m_search = new SearchField(textFor(QStringLiteral("train_search")), [state](const QString &text) {
        if (!state)
            return;
        state->searchText = text;
        Q_EMIT state->changed();
    });
    m_search->edit()->setClearButtonEnabled(true);
    col->addWidget(m_search);
    m_listBox = new QVBoxLayout;
    m_listBox->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_listBox);
    col->addStretch(1);
    connect(m_state, &TopicSubcategoriesPageState::changed, this, &TopicSubcategoriesPage::rebuild);
    // The first draw comes after both boxes exist, since rebuild() adds to them, and before the
    // load, so the page has content while it waits.
    rebuild();
    // The task object is dropped at once, but a QCoro coroutine keeps running without it. The load
    // reports back through changed, which is already connected.
    if (m_state->isOnline())
        auto load = m_state->loadOnlineRows(this);
}

void TopicSubcategoriesPage::rebuild()
{
    const Palette &pal = appPalette();
    const PracticeCategory &topic = m_state->topic();
    const Lang lang = uiLang();
    const QString name = topicName(topic, lang);
    appBar()->setTitle(name);
    // The totals add up all rows of the topic, including those hidden by the search or filter.
    const QList<SubcategoryStat> rows = m_state->rows();
    qint64 questions = 0, mastered = 0, mistakes = 0;
    for (const SubcategoryStat &r : rows) {
        questions += r.n;
        mastered += r.done;
        mistakes += r.wrong;
    }

    // Deletion is deferred, so a button in the old header can still finish handling its click.
    if (m_header)
        m_header->deleteLater();
    m_header = new QWidget;
    auto *head = new QVBoxLayout(m_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    head->addWidget(subcatPageLabel(name, 20, 700, pal.text));
    head->addWidget(subcatPageLabel(textFor(QStringLiteral("w_topics_subcats_subtitle_prefix")) + QLatin1Char(' ')
            + textFor(QStringLiteral("w_soloquiz_level_label")) + QLatin1Char(' ')
            + hskLevelName(m_state->level(), readAppState().currentLearnLang()),
        13, 400, pal.textSecondary));
    const QColor colour = parseHexColor(topic.color, pal.accent);
    QPointer<TopicSubcategoriesPage> self(this);
    // Passing no subcategory starts a round over the whole topic, with the topic's name as the
    // title.
    m_all = new AppButton(textFor(QStringLiteral("practice_all_topics")), [self, name] {
        if (self)
            auto run = self->m_state->startSubtopic(self, std::nullopt, name);
    });
    m_all->setIconName(QStringLiteral("play_arrow"));
    m_all->setExpand(true);
    const QList<QWidget *> tiles { new StatTile(QStringLiteral("help"), localizeDigits(QString::number(questions)),
                                       textFor(QStringLiteral("practice_stat_questions"))),
        new StatTile(QStringLiteral("check_circle"), localizeDigits(QString::number(mastered)),
            textFor(QStringLiteral("practice_stat_done")), pal.success),
        new StatTile(QStringLiteral("error"), localizeDigits(QString::number(mistakes)),
            textFor(QStringLiteral("practice_stat_mistakes")), pal.wrong) };
    head->addWidget(new HeaderCard(colour, m_all, tiles));

    auto *sectionRow = new QHBoxLayout;
    sectionRow->addWidget(subcatPageLabel(textFor(QStringLiteral("practice_topics")), 16, 700, pal.text), 1);
    // The same condition as TopicFilterSheet::resetShown(): the button stands out exactly when the
    // sheet would offer a reset. Change both together.
    const bool highlighted = m_state->filter != TopicFilter::all || m_state->sort != TopicSort::byDefault;
    m_filterButton = new AppButton(
        textFor(QStringLiteral("train_filter_btn")),
        [self] {
            if (self)
                self->openFilter();
        },
        highlighted ? BtnKind::primary : BtnKind::secondary);
    m_filterButton->setIconName(QStringLiteral("tune"));
    m_filterButton->setSmall(true);
    sectionRow->addWidget(m_filterButton);
    head->addLayout(sectionRow);
    m_headerBox->addWidget(m_header);
    rebuildList();
}

// Four cases in a fixed order: still loading, no subtopics at all, none left by the search or
// filter, or one card for each shown row.
void TopicSubcategoriesPage::rebuildList()
{
    const Palette &pal = appPalette();
    if (m_list)
        m_list->deleteLater();
    m_list = new QWidget;
    auto *box = new QVBoxLayout(m_list);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    const Lang lang = uiLang();
    if (m_state->loading()) {
        box->addWidget(new LoadingView);
    } else if (m_state->rows().isEmpty()) {
        box->addWidget(
            new MessagePanel(QStringLiteral("inbox"), textFor(QStringLiteral("w_topics_subcats_empty_title")),
                textFor(QStringLiteral("w_topics_subcats_empty_subtitle"))));
    } else {
        const QList<SubcategoryStat> shown = m_state->shownRows();
        // Rows exist here but the search or filter hides them all, so the message differs from the
        // empty topic's; the loop below then adds nothing.
        if (shown.isEmpty())
            box->addWidget(new MessagePanel(QStringLiteral("search_off"), textFor(QStringLiteral("train_none"))));
        const QColor colour = parseHexColor(m_state->topic().color, pal.accent);
        QPointer<TopicSubcategoriesPage> self(this);
        for (const SubcategoryStat &row : shown) {
            // The raw name identifies the subtopic when the round starts, while the title is its
            // text in the interface language. Both are copied into the callback because the list
            // of rows is local.
            const QString name = row.name;
            const QString title = subtopicName(row, lang);
            box->addWidget(new SubtopicCard(row, colour, [self, name, title] {
                if (self)
                    auto run = self->m_state->startSubtopic(self, name, title);
            }));
        }
    }
    m_listBox->addWidget(m_list);
}

// The sheet gets copies of the current choices and reports each change at once, so the page behind
// it is redrawn while the sheet stays open.
void TopicSubcategoriesPage::openFilter()
{
    QPointer<TopicSubcategoriesPageState> state(m_state);
    openTopicFilterSheet(
        this, m_state->descending, m_state->filter,
        [state](const QString &filter, const QString &sort, bool descending) {
            if (!state)
                return;
            // All three values are stored before the single signal, so the list is never rebuilt
            // from a mix of old and new choices.
            state->filter = filter;
            state->sort = sort;
            state->descending = descending;
            Q_EMIT state->changed();
        },
        m_state->sort);
}
