/*
 * Shows the Duo statistics as three ranked lists of pairs behind tabs, and stays hidden until they
 * have arrived. The page starts one load() when it is built; the answer lands in duoStats, and
 * changed() makes rebuild() replace the old content with a new layout. A tab tap goes through
 * choose() and the same signal, so it switches lists from the stored answer without another
 * request. The board index, 0 to 2, ties together the tabs, the chosen list and the wording of its
 * values.
 */
#include "duels/duo_leaderboard_page.h"

#include "duels/duo_rules.h"

#include "api/api_client.h"
#include "core/detached_task.h"
#include "state/app_state.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <array>

namespace {

// Describes one board by keys: tab is looked up as a text, list finds the rows in the statistics,
// and valueKey finds the number in each row. The colour is used for that number.
struct DuoBoardInfo {
    QString tab, list, valueKey;
    QColor colour;
};
// The order matters: duoBoardValueText() treats index 0 as wins and 2 as time. Another board also
// needs the array size, the upper bound 2 in the clamps and the tab loop changed.
const std::array<DuoBoardInfo, 3> &duoBoards()
{
    static const std::array<DuoBoardInfo, 3> all {{
        {QStringLiteral("duo_board_wins"), QStringLiteral("top_wins"), QStringLiteral("wins"), QColor(0x34D399)},
        {QStringLiteral("duo_board_fast"), QStringLiteral("top_fast"), QStringLiteral("turns"), QColor(0x4F8CFF)},
        {QStringLiteral("duo_board_time"), QStringLiteral("top_time"), QStringLiteral("time"), QColor(0xFBBF24)},
    }};
    return all;
}

// A number for a {n} placeholder: Persian digits in the Persian UI (unless Latin ones were chosen).
QString duoPlaceholderNumber(qint64 n)
{
    const QString latin = QString::number(n);
    return uiLang() == Lang::fa ? toPersianDigits(latin) : latin;
}

// Has no Q_OBJECT and so no signal of its own; a tap is passed on through the given function.
class DuoBoardTab : public QWidget {
public:
    DuoBoardTab(const QString &label, bool chosen, std::function<void()> onTap)
        : m_label(label)
        , m_chosen(chosen)
        , m_onTap(std::move(onTap))
    {
        setMinimumHeight(34);
        setCursor(Qt::PointingHandCursor);
        // The label is only painted, so assistive tools would find no text here without this name.
        setAccessibleName(label);
    }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (m_chosen) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor(0x4F8CFF));
            g.setColorAt(1, QColor(0xA855F7));
            p.setBrush(g);
        } else {
            QColor faint = pal.text;
            faint.setAlphaF(0.06);
            p.setBrush(faint);
        }
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, 11, 11);
        QFont f = font();
        f.setPointSizeF(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_chosen ? QColor(Qt::white) : pal.textMuted);
        // The tabs share one row, so a long label is cut with an ellipsis. At a width of 100 the
        // inset rectangle is 98 wide and the text gets 92.
        p.drawText(r, Qt::AlignCenter, QFontMetricsF(f).elidedText(m_label, Qt::ElideRight, r.width() - 6));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Calling an empty std::function would throw, hence the second test.
        if (e->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    QString m_label;
    bool m_chosen;
    std::function<void()> m_onTap;
};

} // namespace

QCoro::Task<void> DuoLeaderboardPageState::load()
{
    QPointer<DuoLeaderboardPageState> self(this);
    const quint64 generation = AppState::instance().generation();
    try {
        const QJsonValue answer = co_await ApiClient::instance().get(QStringLiteral("duo"), ApiQuery {{QStringLiteral("action"), QStringLiteral("stats")}});
        // The page may have gone, been closed or passed to another user during the wait; self is
        // tested first because m_closed belongs to the object.
        if (!self || m_closed || !AppState::instance().isCurrent(generation))
            co_return;
        // Set after an answer even if it holds no lists, in which case the page appears with its
        // empty note. After a failure it stays unset and the page stays hidden.
        duoStats = asJsonMapOrEmpty(answer);
        Q_EMIT changed();
    } catch (...) {
        // The panel simply stays away.
    }
}

void DuoLeaderboardPageState::choose(int board)
{
    // rebuild() uses this index without a check of its own, so it is kept in range here: 5 becomes
    // 2 and -1 becomes 0.
    chosenBoard = qBound(0, board, 2);
    Q_EMIT changed();
}

// An entry whose value cannot be read as a whole number counts as 0, so its row is still shown.
qint64 duoBoardValue(const QJsonObject &entry, const QString &key)
{
    return asWhole(entry.value(key), wholeInt64Range).value_or(0);
}

QString duoBoardValueText(int board, const QJsonObject &entry)
{
    const DuoBoardInfo &b = duoBoards()[size_t(qBound(0, board, 2))];
    const qint64 n = duoBoardValue(entry, b.valueKey);
    // The time value is written as a clock; the other two boards put their number into a text in
    // place of {n}.
    if (board == 2)
        return formatDuoClock(n);
    const QString key = board == 0 ? QStringLiteral("duo_wins_n") : QStringLiteral("duo_turns_n");
    return lookupText(uiLang(), key).replace(QStringLiteral("{n}"), duoPlaceholderNumber(n));
}

DuoLeaderboardPage::DuoLeaderboardPage(QWidget *parent)
    : QWidget(parent)
    , m_state(new DuoLeaderboardPageState(this))
{
    setObjectName(QStringLiteral("duoLeaderboard"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Connected before load() starts, so that the signal it emits is sure to reach rebuild().
    connect(m_state, &DuoLeaderboardPageState::changed, this, &DuoLeaderboardPage::rebuild);
    hide();
    startDetached(m_state->load());
}

DuoLeaderboardPage::~DuoLeaderboardPage()
{
    // The state is a child object, which the base class destroys only after this body, so it still
    // exists here.
    m_state->close();
}

void DuoLeaderboardPage::rebuild()
{
    delete m_content;
    m_content = nullptr;
    if (!m_state->duoStats) {
        hide();
        return;
    }
    const Palette &pal = appPalette();
    // Made without a parent and filled first; adding it to m_layout at the end hands it to the
    // page, which then owns it.
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QLabel *head = kit::label(textFor(QStringLiteral("duo_lb_title")).toUpper(), 11.5, 900, pal.textMuted);
    head->setObjectName(QStringLiteral("duoLbTitle"));
    col->addWidget(head);
    auto *inner = new QWidget;
    auto *ic = new QVBoxLayout(inner);
    ic->setContentsMargins(0, 0, 0, 0);
    ic->setSpacing(8);
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(6);
    for (int i = 0; i < 3; ++i) {
        // Captures i by value, since the tap comes long after the loop has ended.
        auto *tab = new DuoBoardTab(lookupText(uiLang(), duoBoards()[size_t(i)].tab), i == m_state->chosenBoard, [this, i] { m_state->choose(i); });
        tab->setObjectName(QStringLiteral("duoLbTab%1").arg(i));
        tabs->addWidget(tab, 1);
    }
    ic->addLayout(tabs);
    const DuoBoardInfo &board = duoBoards()[size_t(m_state->chosenBoard)];
    const QList<QJsonObject> rows = duoMapList(m_state->duoStats->value(board.list));
    // The tabs above stay in place, so the user can move from an empty board to another one.
    if (rows.isEmpty()) {
        QLabel *empty = kit::label(textFor(QStringLiteral("duo_lb_empty")), 12.5, 500, pal.textMuted);
        empty->setObjectName(QStringLiteral("duoLbEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        ic->addWidget(empty);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject &entry = rows[i];
        // Only a JSON true marks the user's own row; a 1 or the text "true" does not.
        const bool mine = entry.value(QStringLiteral("mine")).isBool() && entry.value(QStringLiteral("mine")).toBool();
        auto *row = new QWidget;
        // The name must match the selector in the style sheet below, which keeps the background
        // and border off the labels inside the row.
        row->setObjectName(mine ? QStringLiteral("duoLbRowMine") : QStringLiteral("duoLbRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(mine ? QStringLiteral("#duoLbRowMine { background: rgba(79,140,255,40); border: 1px solid rgba(79,140,255,150); border-radius: 12px; }")
                                : QStringLiteral("#duoLbRow { background: rgba(128,128,128,22); border-radius: 12px; }"));
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(10, 6, 10, 6);
        r->setSpacing(8);
        // The rank is the place in the received list, starting at 1; two rows with equal values
        // still get different ranks.
        QLabel *rank = kit::label(duoPlaceholderNumber(i + 1), 12, 800, pal.textMuted);
        rank->setMinimumWidth(18);
        r->addWidget(rank);
        QStringList names;
        // A row stands for a pair: each side adds its avatar at once, while the names are gathered
        // and joined into one text, as in "A · B".
        for (const QString &side : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QJsonObject player = asJsonMapOrEmpty(entry.value(side));
            FramedAvatarArgs args;
            args.size = 30;
            args.avatarKey = duoOptText(player, QStringLiteral("avatar"));
            args.frameCode = duoOptText(player, QStringLiteral("frame"));
            args.photoUrl = duoOptText(player, QStringLiteral("photo_thumb_url"));
            // A missing or zero id leaves userId unset, and the avatar is built from the other
            // fields.
            if (const qint64 id = asInt(player.value(QStringLiteral("id"))); id > 0)
                args.userId = id;
            r->addWidget(makeFramedAvatar(args));
            names << asText(player.value(QStringLiteral("name")));
        }
        auto *name = new ClampedText(names.join(QStringLiteral(" · ")), [&] {
            QFont f = font();
            f.setPointSizeF(12);
            f.setBold(true);
            return f;
        }(), pal.text, 2);
        name->setObjectName(QStringLiteral("duoLbNames"));
        r->addWidget(name, 1);
        QLabel *value = kit::label(duoBoardValueText(m_state->chosenBoard, entry), 12.5, 900, readableInk(board.colour, themeBrightness()));
        value->setObjectName(QStringLiteral("duoLbValue"));
        r->addWidget(value);
        ic->addWidget(row);
    }
    auto *card = new AppCard(inner, QMargins(12, 12, 12, 12));
    col->addWidget(card);
    m_layout->addWidget(m_content);
    // Undoes the hide() from the constructor once there is something to show.
    show();
}
