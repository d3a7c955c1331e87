/*
 * Builds the exam lists of four skills and two of the detail pages from server replies. A list
 * page gives catalogLoader() an action, a query and a page maker; the loaded items become an
 * ExamCatalogView, and a tap on one makes its page and hands it to pushThen() together with the
 * loader's reload. The detail pages take the same route through detailLoader() and also learn
 * whether the response cache answered. The level is not part of any list query: the view filters
 * the loaded items by the app's current level.
 */
#include "exams/exam_catalog.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "exams/exam_history_page.h"
#include "exams/exam_page_parts.h"
#include "ui/values/exam_text.h"
#include "exams/lesen_pages.h"
#include "exams/listening_pages.h"
#include "ui/values/localized_field.h"
#include "exams/sprechen_exam.h"
#include "exams/writing_exam.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Keeps the order of the input. The comparison is exact and case-sensitive: for level B1 an item
// marked b1 is left out.
QList<QJsonObject> examItemsOfLevel(const QList<QJsonObject> &items, const QString &level)
{
    QList<QJsonObject> out;
    for (const QJsonObject &item : items) {
        if (asText(item.value(QStringLiteral("level"))) == level)
            out << item;
    }
    return out;
}

// When asWhole() yields no number the count is 0, so the parts line of a listening row still has a
// figure to show.
qint64 examTaskCount(const QJsonValue &value)
{
    return asWhole(value).value_or(0);
}

namespace {

// Holds text keys, not texts. They point to string literals, which live as long as the program, so
// the struct can be returned by value. catalogTexts() fills the fields by position, so a change of
// their order has to be made there too.
struct CatalogTexts {
    const char *title, *subtitle, *history, *done, *emptyPrefix, *emptySuffix, *emptyBody;
};

// A kind other than the three tested gets the lesen keys, so a new skill needs its own branch to
// have its own wording.
CatalogTexts catalogTexts(const QString &kind)
{
    if (kind == QLatin1String("listening"))
        return { "w_listening_page_title", "w_listening_page_subtitle", "w_listening_history",
            "w_listening_badge_completed", "w_listening_empty_prefix", "w_listening_empty_suffix",
            "w_listening_empty_subtitle" };
    if (kind == QLatin1String("sprechen"))
        return { "w_sprechen_page_title", "w_sprechen_page_subtitle", "w_sprechen_history_link",
            "w_sprechen_completed_badge", "w_sprechen_empty_level_prefix", "w_sprechen_empty_level_suffix",
            "w_sprechen_empty_level_hint" };
    if (kind == QLatin1String("writing"))
        return { "w_writing_page_title", "w_writing_page_subtitle", "w_writing_history_link",
            "w_writing_completed_badge", "w_writing_empty_level_title_prefix", "w_writing_empty_level_title_suffix",
            "w_writing_empty_level_subtitle" };
    return { "w_lesen_page_title", "w_lesen_page_subtitle", "w_lesen_history", "w_lesen_badge_completed",
        "w_lesen_empty_level_prefix", "w_lesen_empty_level_suffix", "w_lesen_empty_level_subtitle" };
}

QString catalogText(const char *key)
{
    return textFor(QLatin1String(key));
}

// The list of one catalog page as loaded (from the server or the response cache).
QCoro::Task<QList<QJsonObject>> catalogLoad(QString action, ApiQuery query)
{
    // action and query are parameters by value, so they live in the coroutine and stay valid
    // across this await after the caller's copies are gone.
    const ApiReply reply = co_await ApiClient::instance().getReply(action, query);
    co_return asMapItems(reply.data);
}

using PageMaker = std::function<QWidget *(qint64 examId)>;

// Joins a load step and a build step into one loader widget. Both lambdas capture by value,
// because the loader keeps them after this function has returned.
LoaderView *catalogLoader(QString action, ApiQuery query, ExamSkill skill, QString family, PageMaker makePage)
{
    std::function<QCoro::Task<QList<QJsonObject>>()> load = [action, query] { return catalogLoad(action, query); };
    std::function<QWidget *(const QList<QJsonObject> &, std::function<void()>)> build
        = [skill, family, makePage](const QList<QJsonObject> &items, std::function<void()> reload) -> QWidget * {
        QVBoxLayout *col = nullptr;
        QScrollArea *scroll = examScrollColumn(&col, QStringLiteral("catalogScroll"));
        // The tap handler holds the scroll area through a guarded pointer, so a tap handled after
        // its deletion does nothing.
        QPointer<QWidget> context(scroll);
        col->addWidget(new ExamCatalogView(
            items, examSkillIcon(skill), examSkillColor(skill), examSkillKind(skill),
            [context, makePage, reload](qint64 examId) {
                // makePage() runs only on the tap, so showing the list creates no exam pages. The
                // reload goes along to pushThen().
                if (context)
                    auto run = pushThen(context, makePage(examId), reload);
            },
            family));
        // The stretch takes the spare height, so a short list stays at the top instead of
        // spreading out.
        col->addStretch(1);
        return scroll;
    };
    return makeAsyncLoader<QList<QJsonObject>>(std::move(load), std::move(build));
}

// A loaded exam detail and whether the response cache answered.
struct LoadedDetail {
    QJsonObject detail;
    bool fromCache = false;
};

QCoro::Task<LoadedDetail> detailLoad(QString action, qint64 examId)
{
    const ApiQuery query { { QStringLiteral("id"), examId } };
    const ApiReply reply = co_await ApiClient::instance().getReply(action, query);
    LoadedDetail loaded;
    loaded.detail = asJsonMap(reply.data);
    // The flag is copied beside the detail because the reply ends with this coroutine, and the
    // exam views take both as constructor arguments.
    loaded.fromCache = reply.fromCache;
    co_return loaded;
}

// The builder's second argument, the reload, is left unnamed because make() gets only the loaded
// detail; the catalog, in contrast, passes its reload on.
LoaderView *detailLoader(QString action, qint64 examId, std::function<QWidget *(const LoadedDetail &)> make)
{
    std::function<QCoro::Task<LoadedDetail>()> load = [action, examId] { return detailLoad(action, examId); };
    std::function<QWidget *(const LoadedDetail &, std::function<void()>)> build
        = [make](const LoadedDetail &loaded, std::function<void()>) -> QWidget * { return make(loaded); };
    return makeAsyncLoader<LoadedDetail>(std::move(load), std::move(build));
}

} // namespace

// ---------------------------------------------------------------- ExamCatalogView

ExamCatalogView::ExamCatalogView(QList<QJsonObject> items, QString icon, QColor color, QString kind,
    std::function<void(qint64)> onOpen, QString family, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("examCatalog"));
    const Palette &pal = appPalette();
    const CatalogTexts texts = catalogTexts(kind);
    // Read once while the view is built, so a later change of level shows only in a newly built
    // view.
    const QString level = AppState::instance().currentLevel();
    const QList<QJsonObject> ofLevel = examItemsOfLevel(items, level);
    // Counts the items of the current level, not all loaded ones: 30 loaded with 12 of the level
    // gives 12.
    m_shown = int(ofLevel.size());
    // The flag is compared with a JSON true, so a missing entry, the number 1 or the string "true"
    // does not count. With 12 items of the level and 5 such flags, the tile is given 5 and 12.
    int done = 0;
    for (const QJsonObject &item : ofLevel)
        done += item.value(QStringLiteral("has_completed_before")) == QJsonValue(true) ? 1 : 0;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new PageHeader(catalogText(texts.title), catalogText(texts.subtitle)));

    // The history link and, with items, the done count.
    auto *bar = new QWidget;
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(12);
    // The history button's handler goes through this guard, since pushThen() is handed the view as
    // its starting widget.
    QPointer<ExamCatalogView> self(this);
    auto *history = new AppButton(
        catalogText(texts.history),
        [self] {
            if (self)
                auto run = pushThen(self, new ExamHistoryPage);
        },
        BtnKind::secondary);
    history->setObjectName(QStringLiteral("catalogHistory"));
    history->setIconName(QStringLiteral("history"));
    barRow->addWidget(history, 0, Qt::AlignVCenter);
    barRow->addStretch(1);
    // A level without items gets no tile, so a count of 0 out of 0 is not shown; m_doneText is
    // then left unset.
    if (!ofLevel.isEmpty()) {
        m_doneText = countOfTotal(done, m_shown);
        auto *tile = new QWidget;
        auto *tileCol = new QVBoxLayout(tile);
        tileCol->setContentsMargins(0, 0, 0, 0);
        tileCol->setSpacing(2);
        auto *valueRow = new QHBoxLayout;
        valueRow->setSpacing(6);
        valueRow->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 18));
        QLabel *value = kit::label(m_doneText, 18, 900, pal.success);
        value->setObjectName(QStringLiteral("catalogDone"));
        valueRow->addWidget(value);
        tileCol->addLayout(valueRow);
        tileCol->addWidget(kit::label(catalogText(texts.done), 12, 700, pal.success));
        barRow->addWidget(tile);
    }
    auto *barCard = new AppCard(bar, QMargins(14, 12, 14, 12), 16);
    barCard->setColor(kit::blend(kit::alpha(color, 0.08), pal.surface));
    barCard->setBorderColor(kit::alpha(color, 0.25));
    col->addWidget(barCard);

    for (const QJsonObject &item : ofLevel) {
        // The same strict test as in the count above, so the number in the tile matches the number
        // of done badges.
        const bool itemDone = item.value(QStringLiteral("has_completed_before")) == QJsonValue(true);
        const bool open = item.value(QStringLiteral("has_active_payment")) == QJsonValue(true);
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new IconBadge(icon, color, 44), 0, Qt::AlignTop);
        // This is the text column of one row; texts, without the digit, is the table of keys from
        // above.
        auto *texts2 = new QVBoxLayout;
        texts2->setSpacing(4);
        QLabel *title = examStartLabel(localizeLooseDigits(localizedField(item, uiLanguageCode())), 15, 800, pal.text);
        title->setObjectName(QStringLiteral("catalogItemTitle"));
        texts2->addWidget(title);
        // An item can carry both flags. The done badge then wins and the in-progress one is not
        // shown; with neither flag the row has no badge.
        if (itemDone || open) {
            auto *pill = itemDone ? new StatPill(catalogText(texts.done), pal.success, QStringLiteral("check"))
                                  : new StatPill(examText(QStringLiteral("exam_in_progress")), examOpenColor());
            pill->setObjectName(itemDone ? QStringLiteral("catalogDoneBadge") : QStringLiteral("catalogOpenBadge"));
            texts2->addWidget(pill, 0, Qt::AlignLeading);
        }
        // Listening rows show their number of parts in the place where the other kinds show a
        // description, which is left out when it is empty.
        if (kind == QLatin1String("listening")) {
            QLabel *parts = kit::label(localizeDigits(examTaskCount(item.value(QStringLiteral("task_count"))))
                    + QLatin1Char(' ') + catalogText("w_listening_parts_suffix"),
                12.5, 500, pal.textMuted);
            parts->setObjectName(QStringLiteral("catalogParts"));
            texts2->addWidget(parts);
        } else {
            const QString description = localizedField(item, uiLanguageCode(), QStringLiteral("description"));
            if (!description.isEmpty())
                texts2->addWidget(examStartLabel(description, 12.5, 500, pal.textMuted));
        }
        row->addLayout(texts2, 1);
        row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 22, true), 0, Qt::AlignVCenter);
        auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
        if (itemDone)
            card->setBorderColor(kit::alpha(pal.success, 0.25));
        // The id is taken out here so the tap handler can hold the number by value and does not
        // depend on the loop's item.
        const qint64 id = asInt(item.value(QStringLiteral("id")));
        // An empty onOpen is allowed and makes the tap do nothing; calling an empty std::function
        // would throw.
        QWidget *tappable = tappableCard(card, [onOpen, id] {
            if (onOpen)
                onOpen(id);
        });
        tappable->setObjectName(QStringLiteral("catalogItem"));
        col->addWidget(tappable);
    }
    if (ofLevel.isEmpty()) {
        MessagePanel *panel = nullptr;
        // Only the osd family gets a title that names the level: prefix, level and suffix joined
        // by spaces, such as "prefix B1 suffix". trimmed() drops the outer space left over when
        // the prefix or the suffix is empty. Other families share one general message.
        if (family == QLatin1String("osd"))
            panel = new MessagePanel(QStringLiteral("inbox"),
                (catalogText(texts.emptyPrefix) + QLatin1Char(' ') + level + QLatin1Char(' ') + catalogText(texts.emptySuffix)).trimmed(),
                catalogText(texts.emptyBody));
        else
            panel = new MessagePanel(QStringLiteral("inbox"), catalogText("w_mock_no_level_title"), catalogText("w_mock_no_level_subtitle"));
        panel->setObjectName(QStringLiteral("catalogEmpty"));
        col->addWidget(panel);
    }
}

// ---------------------------------------------------------------- list pages

LesenListPage::LesenListPage(QString family, QString section, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_lesen_title")),
        catalogLoader(QStringLiteral("lesen_quizzes"),
            ApiQuery { { QStringLiteral("family"), family }, { QStringLiteral("section"), section } }, ExamSkill::lesen,
            family, [](qint64 id) -> QWidget * { return new LesenQuizPage(id); }),
        parent)
{
    setObjectName(QStringLiteral("lesenListPage"));
    // The loader is created inside the base class initialiser, before m_loader exists, so it is
    // fetched back through body(). The cast gives null if body() is anything other than a
    // LoaderView, so this relies on the frame returning the widget it was given.
    m_loader = qobject_cast<LoaderView *>(body());
}

// Takes no family: the query is empty, and the fixed osd value only selects the wording shown for
// a level without items.
ListeningListPage::ListeningListPage(QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_listening_title")),
        catalogLoader(QStringLiteral("listening_exams"), ApiQuery {}, ExamSkill::listening, QStringLiteral("osd"),
            [](qint64 id) -> QWidget * { return new ListeningExamPage(id); }),
        parent)
{
    setObjectName(QStringLiteral("listeningListPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// The family is used twice: in the query sent to the server and in the view, where it selects the
// message for an empty level.
SprechenListPage::SprechenListPage(QString family, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_sprechen_title")),
        catalogLoader(QStringLiteral("sprechen_exams"), ApiQuery { { QStringLiteral("family"), family } },
            ExamSkill::sprechen, family, [](qint64 id) -> QWidget * { return new SprechenExamPage(id); }),
        parent)
{
    setObjectName(QStringLiteral("sprechenListPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// The maker turns a tapped id into a WritingExamPage, which then loads its own detail; the list
// item itself is not passed along.
WritingListPage::WritingListPage(QString family, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_writing_title")),
        catalogLoader(QStringLiteral("writing_exams"), ApiQuery { { QStringLiteral("family"), family } },
            ExamSkill::writing, family, [](qint64 id) -> QWidget * { return new WritingExamPage(id); }),
        parent)
{
    setObjectName(QStringLiteral("writingListPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// ---------------------------------------------------------------- loader pages

SprechenExamPage::SprechenExamPage(qint64 examId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_sprechen_title")),
        detailLoader(QStringLiteral("sprechen_exam_detail"), examId,
            [](const LoadedDetail &d) -> QWidget * { return new SprechenExamView(d.detail, d.fromCache); }),
        parent)
    , m_examId(examId)
{
    setObjectName(QStringLiteral("sprechenExamPage"));
    // Fetched back from the frame as on the list pages, with the same reliance on body().
    m_loader = qobject_cast<LoaderView *>(body());
}

// Searches the children on each call, because the view is created only once the detail has loaded.
// Until then the result is null, so callers have to test it.
SprechenExamView *SprechenExamPage::view() const
{
    return findChild<SprechenExamView *>();
}

// The lambda captures nothing of the page, whose own members do not exist yet when the base class
// is initialised; the id reaches the request through detailLoader().
WritingExamPage::WritingExamPage(qint64 examId, QWidget *parent)
    : ExamPageFrame(examText(QStringLiteral("exam_writing_title")),
        detailLoader(QStringLiteral("writing_exam_detail"), examId,
            [](const LoadedDetail &d) -> QWidget * { return new WritingExamView(d.detail, false, d.fromCache); }),
        parent)
    , m_examId(examId)
{
    setObjectName(QStringLiteral("writingExamPage"));
    m_loader = qobject_cast<LoaderView *>(body());
}

// Null as long as no detail has been loaded and built, for the same reason as on the speaking
// page.
WritingExamView *WritingExamPage::view() const
{
    return findChild<WritingExamView *>();
}

// Leaving is handed to leaveWritingPage() and not awaited, so the page may still be there when
// this returns.
void WritingExamPage::backRequested()
{
    auto run = leaveWritingPage(this);
}
