/*
 * Fills three home cards from the ranking and teachers requests. Coroutine loaders put the replies
 * into the card's members and call rebuild(), which makes a complete new content widget and swaps
 * it in through replaceContent(). HomeRankingCard and HomeTopTeachersCard stay empty until a load
 * succeeds, while HomeLeaderboardCard draws at once, with lists saved in the local database if
 * there are any, and then refreshes them. The card may be destroyed during a request, so the
 * loaders check a guarded pointer before they touch it again; the leaderboard's ranking loader
 * also checks that the scope is still the one it asked for.
 */
#include "home/home_ranking_cards.h"

#include "api/api_client.h"
#include "state/app_state.h"
#include "courses/courses_pages.h"
#include "db/local_db.h"
#include "ui/kit/error_views.h"
#include "ui/kit/spinner.h"
#include "ui/learning/course_home/home_card_kit.h"
#include "home/ranking_controls.h"
#include "home/ranking_page.h"
#include "home/ranking_rules.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kGreen { 0x58, 0xCC, 0x02 };

// A missing key and a value of another type both give an empty string, so callers need just one
// isEmpty() test.
QString str(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// current is a reference to the card's own pointer, so the card keeps track of what is shown. A
// null next leaves the column empty.
void replaceContent(QVBoxLayout *col, QWidget *&current, QWidget *next)
{
    if (current) {
        col->removeWidget(current);
        // Out of the tree at once: the old content's controls must not be found or drawn again.
        current->hide();
        current->setParent(nullptr);
        // Deletion has to wait for the event loop: a rebuild can start from a click on a sort
        // segment inside the old content, and that button is still emitting its signal at this
        // point.
        current->deleteLater();
    }
    current = next;
    if (next)
        col->addWidget(next);
}

// Takes in the value pushPage() returns, so click handlers can open a page with a plain void call.
void openPage(QWidget *context, QWidget *page) { auto pushing = pushPage(context, page); }

// The 46 px avatar sits at (4, 4) in a 50 px box, flush with the right and bottom edges and with a
// 4 px strip free at the top and left. Teacher rows pass no rank and get no dot.
QWidget *avatarWithRank(const QJsonObject &entry, std::optional<qint64> userId, std::optional<int> rank)
{
    auto *box = new QWidget;
    box->setFixedSize(50, 50);
    QWidget *avatar = entryAvatar(entry, 46, userId);
    avatar->setParent(box);
    avatar->move(4, 4);
    // Made after the avatar has joined the box, so the dot is stacked above it.
    if (rank)
        new PlaceDot(*rank, homeink::indigo, Qt::white, Qt::white, box);
    return box;
}

// Only Chinese levels are translated into HSK names; other levels are shown just as they came.
QString levelName(const QString &level, bool chinese)
{
    return chinese ? hskLevelName(level, LearnLang::zh) : level;
}

QLabel *greenFigure(const QString &text)
{
    auto *l = kit::label(text, 16, 800, kGreen);
    // Keeps characters that look like markup from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// One ranked learner as a home row: avatar with the rank, name, level and rating chips, the
// figure of the sort in green.
QWidget *rankSpotRow(const QJsonObject &entry, int rank, const QString &sort, LearnLang learnLang)
{
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString level = str(entry, "level");
    if (!level.isEmpty()) {
        const QString lang = str(entry, "level_lang");
        // The entry's own level language decides, and the board's language counts only when the
        // entry names none. An entry marked "de" keeps its plain level even on a Chinese board.
        const bool chinese = lang.isEmpty() ? learnLang == LearnLang::zh : lang == QLatin1String("zh");
        flow->addWidget(new HomeTagPill(levelName(level, chinese)));
    }
    // Under the rating sort the green figure already shows the rating, so the chip would say it
    // twice.
    if (sort != QLatin1String("rating")) {
        auto *chip = new StarCountPill(int(asInt(entry.value(QStringLiteral("overall_rating")))));
        chip->setObjectName(QStringLiteral("rankRatingChip"));
        flow->addWidget(chip);
    }
    QLabel *value = greenFigure(localizeDigits(rankValueOf(entry, sort)));
    value->setObjectName(QStringLiteral("rankValue"));
    return new HomeSpotCard(avatarWithRank(entry, userIdOf(entry), rank), str(entry, "name"), chips, value);
}

// The four sorts as segments; the selected one is raised, three shares wide and labelled.
class SortSwitcher : public QWidget {
public:
    // Holds no selection of its own: a click only calls onSelect, and the card's rebuild then
    // makes a new switcher with the other segment raised.
    SortSwitcher(const QString &selected, std::function<void(const QString &)> onSelect)
    {
        setObjectName(QStringLiteral("rankSortSwitcher"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(4);
        // Matched to rankSortKeys() by index, so both must keep the same order and length; a new
        // sort needs its label at the same position.
        static const char *labels[] = { "home_stat_points", "ranking_sort_streak", "ranking_sort_rating",
            "ranking_sort_league" };
        const QStringList &keys = rankSortKeys();
        for (int i = 0; i < keys.size(); ++i) {
            const QString key = keys.at(i);
            const bool on = key == selected;
            auto *seg = new Segment(rankMetricFor(key).icon, on ? textFor(QString::fromLatin1(labels[i])) : QString(), on);
            seg->setObjectName(QStringLiteral("segment_") + key);
            // Both captures are copies, because the loop variable and the constructor's argument
            // are gone by the time of a click.
            connect(seg, &QAbstractButton::clicked, this, [onSelect, key] { onSelect(key); });
            // With four segments the shares are 3, 1, 1 and 1, so the selected one takes half of
            // the width left after the gaps.
            row->addWidget(seg, on ? 3 : 1);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(appPalette().text, 0.06));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }

private:
    // Uses the clicked signal inherited from QAbstractButton and declares none, so it needs no
    // meta-object of its own.
    class Segment : public QAbstractButton {
    public:
        Segment(QString icon, QString label, bool on)
            : m_icon(std::move(icon))
            , m_on(on)
        {
            setText(label);
            setCursor(Qt::PointingHandCursor);
            setFixedHeight(38);
            // Ignored drops the width hint, which leaves the widths to the stretch shares; a long
            // label cannot push the other segments aside.
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const Palette &pal = appPalette();
            if (m_on) {
                p.setPen(Qt::NoPen);
                p.setBrush(kit::alpha(Qt::black, 0.08));
                // The shadow is the same shape 2 px lower. The raised face painted over it stops 2
                // px short of the bottom, so a thin dark edge remains visible there.
                p.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, 0), 11, 11);
                p.setBrush(pal.surface);
                p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), 11, 11);
            }
            QColor ink = m_on ? pal.accent : pal.textMuted;
            ink.setAlphaF(m_on ? 1.0 : 0.7);
            const QFont f = kit::font(13, 700);
            const QFontMetrics fm(f);
            const int iconW = 18;
            // The 16 px held back cover the 6 px gap after the icon and 10 px of side room. At a
            // width of 100 the text gets at most 66, the group measures 90 and starts at x = 5.
            const int textW = text().isEmpty() ? 0 : std::min(fm.horizontalAdvance(text()), width() - iconW - 16);
            const int total = iconW + (textW ? 6 + textW : 0);
            // Painter coordinates are not mirrored for right-to-left layouts, so the icon and the
            // text swap sides by hand here.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const qreal x0 = (width() - total) / 2.0;
            const QRectF iconBox(rtl ? x0 + total - iconW : x0, (height() - iconW) / 2.0, iconW, iconW);
            kit::paintIcon(p, iconBox, m_icon, ink);
            if (textW) {
                p.setFont(f);
                p.setPen(ink);
                const QRectF tb(rtl ? x0 : x0 + iconW + 6, 0, textW, height());
                p.drawText(tb, Qt::AlignCenter, fm.elidedText(text(), Qt::ElideRight, textW));
            }
        }

    private:
        QString m_icon;
        bool m_on;
    };
};

QWidget *spinnerArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("rankSpinnerArea"));
    area->setFixedHeight(60);
    auto *l = new QHBoxLayout(area);
    l->addWidget(new Spinner(appPalette().accent, 24, 24 / 9.0), 0, Qt::AlignCenter);
    return area;
}

QWidget *emptyRankCard()
{
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setSpacing(12);
    QLabel *hint = kit::label(textFor(QStringLiteral("home_rank_empty_hint")), 14, 500, appPalette().textMuted);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    col->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    // Both buttons switch to another tab of the shell; they do not push a page over the home.
    auto *play = new AppButton(textFor(QStringLiteral("home_rank_empty_play")), [] { selectShellTab(1); });
    play->setObjectName(QStringLiteral("rankEmptyPlay"));
    auto *practice = new AppButton(
        textFor(QStringLiteral("home_rank_empty_practice")), [] { selectShellTab(2); }, BtnKind::secondary);
    practice->setObjectName(QStringLiteral("rankEmptyPractice"));
    buttons->addWidget(play, 1);
    buttons->addWidget(practice, 1);
    col->addLayout(buttons);
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("rankEmptyCard"));
    return card;
}

// The body for the selected sort of a card's lists: spinner, the failed load's error view (offline,
// sign-in or retry), empty card, or the given rows.
QWidget *sortBody(const QHash<QString, QList<QJsonObject>> &lists, const QString &sort,
    const std::function<QWidget *(const QList<QJsonObject> &)> &rows,
    const QHash<QString, std::exception_ptr> &errors = {}, std::function<void()> onRetry = {})
{
    // The order of the tests matters. A list that is present wins over a stored error, so saved
    // rows are not replaced by an error view. Without a list the sort shows its error if there is
    // one, else the spinner. An empty list is a valid answer and gets the empty card.
    const auto it = lists.constFind(sort);
    if (it == lists.constEnd()) {
        if (const auto error = errors.constFind(sort); error != errors.constEnd())
            return new ErrorView(*error, std::move(onRetry));
        return spinnerArea();
    }
    if (it->isEmpty())
        return emptyRankCard();
    return rows(*it);
}

// Also called from the cards' member initialisers, so the outer column exists before the
// constructor body starts a load or a rebuild.
QVBoxLayout *column(QWidget *w, int spacing = 10)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

void openTeacher(QWidget *context, const QJsonObject &teacher)
{
    const qint64 id = asInt(teacher.value(QStringLiteral("id")));
    // A teacher without a usable id has no profile to open.
    if (id >= 1)
        openPage(context, new TeacherProfilePage(int(id)));
}

} // namespace

// ---- HomeRankingCard ----

HomeRankingCard::HomeRankingCard(QWidget *parent)
    : QWidget(parent)
    , m_col(column(this))
{
    setObjectName(QStringLiteral("homeRankingCard"));
    // Read once for all sorts. The loads are started without waiting for one another, and each
    // continues after its returned task is dropped.
    const QString lang = learnLangCode(readAppState().currentLearnLang());
    for (const QString &sort : rankSortKeys())
        loadSort(sort, lang);
    rebuild();
}

// The arguments are taken by value so that they live in the coroutine's frame; references to the
// caller's loop variables would dangle after the first suspension.
QCoro::Task<void> HomeRankingCard::loadSort(QString sort, QString lang)
{
    // Taken before the request, since the card can be destroyed while the reply is on its way.
    QPointer<HomeRankingCard> self(this);
    QJsonValue data;
    const QString action = QStringLiteral("ranking");
    const ApiQuery query { { QStringLiteral("sort"), sort }, { QStringLiteral("lang"), lang } };
    try {
        data = co_await ApiClient::instance().get(action, query);
    } catch (...) {
        co_return; // the sort keeps its spinner
    }
    if (!self)
        co_return;
    self->m_lists.insert(sort, entryMapsOf(data));
    // The first list to arrive makes the whole card appear. Later ones matter to the eye only when
    // theirs is the selected sort, whose spinner they replace.
    self->rebuild();
}

void HomeRankingCard::selectSort(const QString &sort)
{
    // Switching needs no request, because the constructor already asked for every sort.
    if (sort == m_sort)
        return;
    m_sort = sort;
    rebuild();
}

void HomeRankingCard::rebuild()
{
    // No list at all means no header either. Once one has arrived, the full card is drawn and a
    // selected sort that is still missing shows a spinner.
    if (m_lists.isEmpty()) {
        replaceContent(m_col, m_current, nullptr);
        return;
    }
    auto *box = new QWidget;
    auto *col = column(box);
    QPointer<HomeRankingCard> self(this);
    auto *link = new HomeSectionLink(textFor(QStringLiteral("home_leaderboard_cta")), [self] {
        if (self)
            openPage(self, new RankingPage);
    });
    link->setObjectName(QStringLiteral("rankCardLink"));
    col->addWidget(new HomeSectionHeader(textFor(QStringLiteral("home_leaderboard_title")), link));
    col->addWidget(new SortSwitcher(m_sort, [self](const QString &key) {
        if (self)
            self->selectSort(key);
    }));
    // Copied into a local so that the row builder captures plain values and does not reach into
    // the card.
    const QString sort = m_sort;
    const LearnLang lang = readAppState().currentLearnLang();
    col->addWidget(sortBody(m_lists, m_sort, [sort, lang](const QList<QJsonObject> &entries) -> QWidget * {
        QList<QWidget *> rows;
        // At most five rows. The rank comes from the position in the list and not from a field of
        // the entry.
        for (int i = 0; i < entries.size() && i < 5; ++i)
            rows << rankSpotRow(entries.at(i), i + 1, sort, lang);
        auto *list = new DividedCard(rows);
        list->setObjectName(QStringLiteral("rankCardRows"));
        return list;
    }));
    replaceContent(m_col, m_current, box);
}

// ---- HomeTopTeachersCard ----

HomeTopTeachersCard::HomeTopTeachersCard(QWidget *parent)
    : QWidget(parent)
    , m_col(column(this))
{
    setObjectName(QStringLiteral("homeTopTeachersCard"));
    // No rebuild here: the card has nothing to show until this load has brought teachers.
    load();
}

QCoro::Task<void> HomeTopTeachersCard::load()
{
    QPointer<HomeTopTeachersCard> self(this);
    QJsonValue data;
    const QString action = QStringLiteral("teachers");
    try {
        data = co_await ApiClient::instance().get(action);
    } catch (...) {
        // A failed load leaves the list empty, and with it the card.
        co_return;
    }
    if (!self)
        co_return;
    self->m_teachers = topTeachersOf(data);
    self->rebuild();
}

void HomeTopTeachersCard::rebuild()
{
    if (m_teachers.isEmpty()) {
        replaceContent(m_col, m_current, nullptr);
        return;
    }
    auto *box = new QWidget;
    auto *col = column(box);
    QPointer<HomeTopTeachersCard> self(this);
    auto *link = new HomeSectionLink(textFor(QStringLiteral("home_top_teachers_cta")), [self] {
        if (self)
            openPage(self, new TeachersPage);
    });
    link->setObjectName(QStringLiteral("teachersCardLink"));
    col->addWidget(new HomeSectionHeader(textFor(QStringLiteral("home_top_teachers_title")), link));
    QList<QWidget *> rows;
    for (const QJsonObject &t : m_teachers) {
        auto *chips = new QWidget;
        auto *flow = new FlowLayout(chips, 6, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        const QString lang = str(t, "lang");
        if (!lang.isEmpty())
            flow->addWidget(new LearnLangChip(lang));
        const QString level = str(t, "level");
        if (!level.isEmpty()) {
            // A teacher without a level language is taken to have the level in the taught
            // language, so lang "zh" alone is enough for an HSK name.
            const QString levelLang = str(t, "level_lang").isEmpty() ? lang : str(t, "level_lang");
            flow->addWidget(new HomeTagPill(levelName(level, levelLang == QLatin1String("zh"))));
        }
        auto *students = kit::label(localizeDigits(asInt(t.value(QStringLiteral("student_count")))) + u' '
                + textFor(QStringLiteral("home_top_teachers_student_suffix")),
            12, 600, appPalette().textMuted);
        students->setTextFormat(Qt::PlainText);
        flow->addWidget(students);
        const QJsonValue ratingValue = t.value(QStringLiteral("overall_rating"));
        // A missing or null rating counts as 50, while a rating of 0 that was really sent stays 0.
        const qint64 rating = ratingValue.isUndefined() || ratingValue.isNull() ? 50 : asInt(ratingValue);
        auto *trail = new QWidget;
        auto *tr = new QHBoxLayout(trail);
        tr->setContentsMargins(0, 0, 0, 0);
        tr->setSpacing(3);
        tr->addWidget(new IconView(QStringLiteral("star"), kGreen, 16));
        QLabel *value = greenFigure(localizeDigits(rating));
        value->setObjectName(QStringLiteral("teacherRating"));
        tr->addWidget(value);
        // The id stands in only when the user_id key is absent. This value is for the avatar; the
        // profile is opened by id in openTeacher().
        const std::optional<qint64> userId = t.contains(QStringLiteral("user_id"))
            ? std::optional<qint64>(asInt(t.value(QStringLiteral("user_id"))))
            : std::optional<qint64>(asInt(t.value(QStringLiteral("id"))));
        QPointer<HomeTopTeachersCard> card(this);
        // The teacher is captured by copy, as the row outlives this loop and must not depend on an
        // element of m_teachers.
        auto *row = new HomeSpotCard(avatarWithRank(t, userId, std::nullopt), str(t, "name"), chips, trail, [card, t] {
            if (card)
                openTeacher(card, t);
        });
        row->setObjectName(QStringLiteral("teacherRow"));
        rows << row;
    }
    col->addWidget(new DividedCard(rows));
    replaceContent(m_col, m_current, box);
}

// ---- HomeLeaderboardCard ----

QString HomeLeaderboardCard::cacheKey(const QString &scope, const QString &sort)
{
    // Scope "all" with sort "rating" gives "home_rank_all_rating", so each pair has its own saved
    // list.
    return QStringLiteral("home_rank_") + scope + u'_' + sort;
}

HomeLeaderboardCard::HomeLeaderboardCard(QWidget *parent)
    : QWidget(parent)
    , m_scope(learnLangCode(readAppState().currentLearnLang()))
    , m_col(column(this))
{
    setObjectName(QStringLiteral("homeLeaderboardCard"));
    // Runs before the rebuild below, so that saved lists are already there for the first drawing
    // and no spinner appears in their place.
    loadRanks();
    // Shows the teachers saved by an earlier load until loadTeachers() answers. A stored value
    // that is not an array is ignored, and no more than three are used.
    if (const auto cached = dbCacheGet(QStringLiteral("home_teachers")); cached && cached->isArray())
        m_teachers = entryMapsOf(*cached).mid(0, 3);
    loadTeachers();
    rebuild();
}

void HomeLeaderboardCard::selectScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    // Has to change before loadRanks(), which takes its keys and requests from it. Replies still
    // on their way for the old scope then fail the comparison in loadRank() and are not shown.
    m_scope = scope;
    // The lists of the old scope must not show under the new one.
    m_lists.clear();
    m_errors.clear();
    // The time belongs to the old scope's lists, and loadRanks() sets it only while it is empty.
    m_cacheTime.reset();
    loadRanks();
    rebuild();
}

void HomeLeaderboardCard::selectSort(const QString &sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    rebuild();
}

// Puts in what is saved for each sort and then sends the request whether or not something was
// found, so saved lists bridge the wait but do not replace the refresh.
void HomeLeaderboardCard::loadRanks()
{
    for (const QString &sort : rankSortKeys()) {
        const QString key = cacheKey(m_scope, sort);
        if (const auto cached = dbCacheGet(key); cached && cached->isArray()) {
            m_lists.insert(sort, entryMapsOf(*cached));
            // One time serves the whole card: that of the first saved list found in the order of
            // rankSortKeys().
            if (!m_cacheTime)
                m_cacheTime = cacheTimestampText(key);
        }
        loadRank(m_scope, sort);
    }
}

// Scope and sort are copies, so they still name the list that was asked for when the reply comes,
// even if the user has moved on by then.
QCoro::Task<void> HomeLeaderboardCard::loadRank(QString scope, QString sort)
{
    QPointer<HomeLeaderboardCard> self(this);
    ApiReply reply;
    const QString action = QStringLiteral("ranking");
    const ApiQuery query { { QStringLiteral("sort"), sort }, { QStringLiteral("lang"), scope } };
    try {
        reply = co_await ApiClient::instance().getReply(action, query);
    } catch (...) {
        // The saved list, if any, stays; without one the sort ends in its error view, not a spinner.
        if (self && self->m_scope == scope && !self->m_lists.contains(sort)) {
            // current_exception() must be called inside the handler; the stored pointer then keeps
            // the error alive for the ErrorView.
            self->m_errors.insert(sort, std::current_exception());
            self->rebuild();
        }
        co_return;
    }
    // A reply from the response cache is an old list: it must not be stamped as new.
    if (!reply.fromCache)
        dbCachePut(cacheKey(scope, sort), reply.data.isArray() ? reply.data : QJsonValue(QJsonArray()));
    // Checked after the save above, not before it: the reply is filed under its own scope and
    // sort, so it is worth keeping for next time even if the card is gone or shows another scope.
    if (!self || self->m_scope != scope)
        co_return;
    // A reply from the response cache may only fill a gap. If a list is already shown for this
    // sort it stays, together with its age note.
    if (reply.fromCache) {
        if (self->m_lists.contains(sort))
            co_return;
        self->m_lists.insert(sort, entryMapsOf(reply.data));
    } else {
        self->m_lists.insert(sort, entryMapsOf(reply.data));
        // A fresh list has arrived, so the card's note about the age of its data goes.
        self->m_cacheTime.reset();
    }
    self->rebuild();
}

QCoro::Task<void> HomeLeaderboardCard::loadTeachers()
{
    QPointer<HomeLeaderboardCard> self(this);
    ApiReply reply;
    const QString action = QStringLiteral("teachers");
    try {
        reply = co_await ApiClient::instance().getReply(action);
    } catch (...) {
        co_return;
    }
    // Cut down before it is stored, so the database holds the short list the card shows and not
    // the full reply.
    const QList<QJsonObject> top = topTeachersOf(reply.data);
    if (!reply.fromCache) {
        QJsonArray stored;
        for (const QJsonObject &t : top)
            stored.append(t);
        dbCachePut(QStringLiteral("home_teachers"), stored);
    }
    // A cached reply is used only when no teachers are shown yet. A fresh one always replaces
    // them, and if it is empty the teachers' section disappears.
    if (!self || (reply.fromCache && !self->m_teachers.isEmpty()))
        co_return;
    self->m_teachers = top;
    self->rebuild();
}

// Unlike the other two cards, this one draws its header and both selectors even with no data, so
// the user can change scope while a load is running or after it failed.
void HomeLeaderboardCard::rebuild()
{
    auto *box = new QWidget;
    auto *col = column(box, 12);
    QPointer<HomeLeaderboardCard> self(this);
    auto *header = new QWidget;
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->addWidget(new HomeSectionHeader(textFor(QStringLiteral("home_leaderboard_title"))), 1);
    auto *action = new HomeSectionAction(QStringLiteral("emoji_events"), textFor(QStringLiteral("home_leaderboard_cta")), [self] {
        if (self)
            openPage(self, new RankingPage);
    });
    action->setObjectName(QStringLiteral("leaderboardAction"));
    hr->addWidget(action, 0, Qt::AlignVCenter);
    col->addWidget(header);
    col->addWidget(new RankScopeSelector(m_scope, [self](const QString &scope) {
        if (self)
            self->selectScope(scope);
    }));
    col->addWidget(new SortSwitcher(m_sort, [self](const QString &key) {
        if (self)
            self->selectSort(key);
    }));
    const QString sort = m_sort;
    // "all" names no language, so German stands in. In the rows below the podium this matters only
    // for entries without a level language, whose levels then appear unchanged and not as HSK
    // names.
    const LearnLang lang = m_scope == QLatin1String("all") ? LearnLang::de : learnLangFromCode(m_scope);
    col->addWidget(sortBody(m_lists, m_sort, [sort, lang](const QList<QJsonObject> &entries) -> QWidget * {
        auto *w = new QWidget;
        auto *c = column(w);
        // The first three entries go on the podium and places four and five into rows. Four
        // entries give a single row with rank 4; three or fewer give no row card.
        c->addWidget(new LeaderboardPodium(entries.mid(0, 3), sort, lang));
        QList<QWidget *> rows;
        for (int i = 3; i < entries.size() && i < 5; ++i)
            rows << rankSpotRow(entries.at(i), i + 1, sort, lang);
        if (!rows.isEmpty())
            c->addWidget(new DividedCard(rows));
        return w;
    }, m_errors, [self, sort] {
        if (!self)
            return;
        // The error goes first: while it is stored, the rebuild below would show the same error
        // view again instead of a spinner for the new attempt.
        self->m_errors.remove(sort);
        // Uses the scope selected at the time of the press, with the sort whose error view offered
        // the retry.
        self->loadRank(self->m_scope, sort);
        self->rebuild();
    }));
    // Set only while saved lists are on show, so a card with fresh data carries no note.
    if (m_cacheTime)
        col->addWidget(new CacheAgeNote(*m_cacheTime));
    if (!m_teachers.isEmpty()) {
        col->addWidget(new HomeSectionHeader(textFor(QStringLiteral("home_top_teachers_title"))));
        int place = 1;
        for (const QJsonObject &t : m_teachers) {
            // The place is counted from 1 in list order, and the handler keeps its own copy of the
            // teacher because a later load can replace m_teachers.
            auto *row = new LeaderboardRankRow(place++, t, [self, t] {
                if (self)
                    openTeacher(self, t);
            });
            col->addWidget(row);
        }
    }
    // The old content stays in place until the new one is complete, and it is also what brings the
    // new box under this card's ownership.
    replaceContent(m_col, m_current, box);
}
