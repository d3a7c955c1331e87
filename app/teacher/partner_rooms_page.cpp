/*
 * Shows a teacher the rooms in which two partners practise speaking: a page with counts and recent
 * rooms, and a sheet with the details of one room. Each of the two views owns a state object that
 * requests the data, keeps either the reply or the exception, and emits changed, upon which the
 * view rebuilds itself. A tap on a recent room opens the sheet in a modal overlay, and the sheet
 * starts its own request when it is first shown. The helpers at the top are shared by both views,
 * so names, statuses and missing partners look the same in each.
 */
#include "teacher/partner_rooms_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/ui_language_state.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_tool_parts.h"
#include "ui/kit/enclosing_overlay.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/learning/quiz_controls/quiz_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

// Shared by the recent rows and the sheet, so a status has one colour in both. Every value other
// than open and active, an empty one included, is muted.
QColor roomStatusColor(const QString &status)
{
    const Palette &pal = appPalette();
    if (status == QLatin1String("open"))
        return pal.gold;
    if (status == QLatin1String("active"))
        return pal.success;
    return pal.textMuted;
}

namespace {

// Text of another user (a name, a reason) kept in its own direction inside a line of the UI's:
// a Persian name in an English line, a Latin one in a Persian line.
QString ownDirection(const QString &text)
{
    // U+2068 opens an isolate whose direction follows its first strong character, and U+2069
    // closes it. Without the pair, a Persian name could reorder the dash, bracket or colon that
    // follows it. An empty text is returned as it is, so that it stays empty and gets no invisible
    // characters.
    return text.isEmpty() ? text : QChar(0x2068) + text + QChar(0x2069);
}

QString statusText(const QString &status)
{
    // The key is made from the status: "open" looks up admin_video_calls_sp_status_open. A new
    // status therefore needs a text under this prefix.
    return trWeb(QStringLiteral("admin_video_calls_sp_status_") + status);
}

// The round "?" in the place of a partner who has not joined yet.
class MissingPartnerMark : public QWidget {
public:
    explicit MissingPartnerMark(int side)
    {
        setFixedSize(side, side);
        setObjectName(QStringLiteral("missingPartner"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pal.border, 1.5));
        p.setBrush(pal.surfaceAlt);
        // The circle is inset by 1 on each side because half of the 1.5 wide outline is drawn
        // outside the ellipse; at the widget's edge it would be cut off.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = kit::font(10, 800);
        // The mark grows with the circle: a side of 30 gives 15 pixels, a side of 32 gives 16, and
        // it never falls below 8. The pixel size replaces the size given to kit::font().
        f.setPixelSize(qMax(8, height() / 2));
        p.setFont(f);
        p.setPen(pal.textMuted);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
};

PersonAvatar *personAvatar(const QJsonObject &person, int size)
{
    // In these replies a partner's own number is under "id", so that key is named here.
    return avatarFromMap(person, size, QStringLiteral("id"));
}

// The first partner's avatar, overlapped by the second's or by the "?" mark.
QWidget *partnerPairAvatars(const QJsonObject &first, const std::optional<QJsonObject> &second)
{
    const int side = 30;
    auto *pair = new QWidget;
    pair->setObjectName(QStringLiteral("partnerPair"));
    // Two circles of 30 that share 10 make the pair 50 wide.
    pair->setFixedSize(side * 2 - 10, side);
    QWidget *a = personAvatar(first, side);
    a->setParent(pair);
    QWidget *b = second ? static_cast<QWidget *>(personAvatar(*second, side)) : new MissingPartnerMark(side);
    b->setParent(pair);
    // The avatars are placed by hand, so no layout mirrors them. From left to right the first is
    // at 0 and the second at 20; from right to left they change places. The pair has no parent
    // yet, so the direction read here is the application's.
    const bool rtl = pair->layoutDirection() == Qt::RightToLeft;
    a->move(rtl ? side - 10 : 0, 0);
    b->move(rtl ? 0 : side - 10, 0);
    // Where the two overlap, the second must cover the first in both directions.
    b->raise();
    return pair;
}

// Keeps "nobody there" apart from "a map with nothing in it": null, a missing key or another type
// gives no value, while an empty object still counts as a map. The callers decide by this whether
// a second partner or a topic exists.
std::optional<QJsonObject> mapOrNone(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

// A box tinted with a colour, holding a column of widgets.
QWidget *tintedBox(const QColor &color, const QList<QWidget *> &children, const char *name)
{
    // The layout makes the children part of inner, so the caller hands over the widgets in the
    // list and must not delete them. They appear in the order of the list.
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    for (QWidget *child : children)
        col->addWidget(child);
    auto *box = new AppCard(inner, QMargins(12, 10, 12, 10), 14);
    box->setColor(kit::alpha(color, 0.10));
    box->setBorderColor(kit::alpha(color, 0.30));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The topic's picture over the full width, 150 high, cropped to fill; it takes no room until it
// has loaded, and stays away when the address is not http(s) or the download fails.
class TopicPicture : public QWidget {
public:
    explicit TopicPicture(const QString &address)
    {
        setObjectName(QStringLiteral("topicPicture"));
        setFixedHeight(150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // An explicit hide() keeps the picture hidden when its parent is shown, and a layout gives
        // a hidden widget no room. Each early way out of this constructor leaves it in that state.
        hide();
        if (!QuestionImage::isLoadableAddress(address))
            return;
        const ImageSource source = cachedImageProvider(address);
        // A picture already on disk is taken at once, with no signal to wait for.
        if (source.kind == ImageSource::Kind::file) {
            show(QImage(source.file));
            return;
        }
        if (const auto file = ImageDiskCache::fileFor(address)) {
            const QString path = *file;
            // The events object is shared by all pictures, so the address is compared to pick out
            // this one. A failed download changes nothing, and a picture already set is not
            // replaced. With this as the receiver, the connection ends when the widget is deleted.
            connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
                [this, address, path](const QString &done, bool ok) {
                    if (done == address && ok && m_image.isNull())
                        show(QImage(path));
                });
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        // The clip rounds the corners and also cuts away the parts of the picture that reach
        // beyond the widget.
        p.setClipPath(clip);
        // Scaled until both sides are covered, then centred. A 600 by 600 picture in a widget of
        // 300 by 150 becomes 300 by 300 and is drawn from y = (150 - 300) / 2 = -75, which cuts 75
        // from the top and 75 from the bottom.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), m_image);
    }

private:
    // This overload hides QWidget::show() inside the class, so visibility is switched with
    // setVisible(). An unreadable file gives a null image and leaves the widget hidden, so
    // painting has a picture to scale.
    void show(const QImage &image)
    {
        if (image.isNull())
            return;
        m_image = image;
        setVisible(true);
        update();
    }
    QImage m_image;
};

} // namespace

// ---------------------------------------------------------------- overview state

PartnerRoomsPageState::PartnerRoomsPageState(QObject *parent)
    : DashState(parent)
{ }

// Empty before the first reply as well as for a reply without recent rooms; only data tells these
// two apart.
QList<QJsonObject> PartnerRoomsPageState::recent() const
{
    return data ? asMapList(data->value(QStringLiteral("recent"))) : QList<QJsonObject>();
}

// Emits nothing at the start, so the page keeps what it shows until the reply is in. Of several
// overlapping loads, only the newest may change the state.
QCoro::Task<void> PartnerRoomsPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // Everything needed to judge the reply is taken before the wait, since the page may be closed
    // or deleted during it.
    QPointer<PartnerRoomsPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    std::optional<QJsonObject> reply;
    std::exception_ptr failure;
    try {
        const QJsonValue overview = co_await ApiClient::instance().get(QStringLiteral("admin_video_calls_overview"));
        reply = asJsonMap(asJsonMapOrEmpty(overview).value(QStringLiteral("sprechen_partner")));
    } catch (...) {
        // Holds on to the exception beyond the catch block, because the error view is built from
        // it later.
        failure = std::current_exception();
    }
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    // A success clears an older error. A failure leaves data alone, so a list already loaded stays
    // on the page when a refresh fails.
    if (reply) {
        self->data = reply;
        self->error = nullptr;
    } else {
        self->error = failure;
    }
    Q_EMIT self->changed();
}

// ---------------------------------------------------------------- overview page

PartnerRoomsPage::PartnerRoomsPage(QWidget *parent)
    : KeptListPage(QStringLiteral("roomsRefresh"), "roomsList", parent)
    , m_state(new PartnerRoomsPageState(this))
{
    setObjectName(QStringLiteral("partnerRoomsPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
}

PartnerRoomsPage::~PartnerRoomsPage()
{
    // Done in the body, while the state still exists: as a child, it is deleted by the base class
    // destructor.
    m_state->close();
}

QString PartnerRoomsPage::pageTitle() const
{
    return trWeb(QStringLiteral("teacher_sp_rooms_title"));
}

void PartnerRoomsPage::reload()
{
    // The task is not awaited. The coroutine runs on by itself after the task object is gone, and
    // its outcome arrives through changed.
    auto loading = m_state->load();
}

bool PartnerRoomsPage::showsList() const
{
    // load() never takes data away again, so after the first success the list is shown even when a
    // later refresh fails.
    return m_state->data.has_value();
}

// What stands in for the list while there is no data: the failure with its retry, or the loading
// view before the first outcome.
QWidget *PartnerRoomsPage::buildInstead()
{
    if (m_state->error) {
        auto *view = new ErrorView(m_state->error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("roomsError"));
        return view;
    }
    auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
    loading->setObjectName(QStringLiteral("roomsLoading"));
    return loading;
}

// Needs data to be set, as it is read without a check; showsList() reports just that. Each row has
// a key and a function that builds it. A row whose key is unchanged is kept, so whatever a row
// displays has to be part of its key or be the same each time.
void PartnerRoomsPage::listRows(kit::KeptRows &rows)
{
    const PartnerRoomsPageState &s = *m_state;
    rows.add(rows.row(QByteArrayLiteral("subtitle"), [] {
        auto *subtitle = captionText(trWeb(QStringLiteral("teacher_sp_rooms_subtitle")));
        subtitle->setContentsMargins(0, 0, 0, 10);
        return subtitle;
    }));
    // The card is a list of kept rows inside the page's own. Its rows are collected between
    // begin() and the apply() at the end.
    rows.add(m_card.begin(rows, QByteArrayLiteral("rooms"), "roomsCard", 10));
    kit::KeptRows &card = m_card.rows();
    card.add(card.row(QByteArrayLiteral("title"),
        [] { return kit::label(trWeb(QStringLiteral("admin_video_calls_sp_title")), 15, 900, appPalette().text); }));
    // The three counts are in the key, so when ongoing goes from 2 to 3 the key differs and the
    // boxes are built anew.
    card.add(card.row(kit::rowKey({ QStringLiteral("stats"), s.data->value(QStringLiteral("ongoing")),
                          s.data->value(QStringLiteral("ended")), s.data->value(QStringLiteral("total")) }),
        [this] { return buildStats(); }));
    card.add(card.row(QByteArrayLiteral("recentTitle"), [] {
        auto *recentTitle
            = kit::label(trWeb(QStringLiteral("admin_video_calls_sp_recent_title")), 12, 700, appPalette().textMuted);
        recentTitle->setContentsMargins(0, 6, 0, 0);
        return recentTitle;
    }));
    // recent() returns a new list, and the builders below refer to its rooms by reference. This
    // local keeps them alive until the card is applied.
    const QList<QJsonObject> recent = s.recent();
    if (recent.isEmpty())
        card.add(card.row(QByteArrayLiteral("recentEmpty"), [] {
            auto *empty = captionText(trWeb(QStringLiteral("admin_video_calls_sp_recent_empty")));
            empty->setObjectName(QStringLiteral("roomsRecentEmpty"));
            return empty;
        }));
    // A row says how long ago its room opened: kept only while that still reads the same.
    for (const QJsonObject &room : recent)
        card.add(card.row(kit::rowKey({ room, timeAgoText(room.value(QStringLiteral("created_at"))) }),
            [this, &room] { return buildRecentRow(room); }));
    // Has to follow the last row added to the card.
    m_card.apply();
}

// Reads data without a check, so it may only run from listRows(), once a reply is there.
QWidget *PartnerRoomsPage::buildStats()
{
    const PartnerRoomsPageState &s = *m_state;
    const Palette &pal = appPalette();
    auto *statsRow = new QWidget;
    auto *stats = new QHBoxLayout(statsRow);
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(10);
    // The key does two jobs: it picks the count from the reply and names the box, so "ended" gives
    // roomStat_ended. The text has a separate key. The equal stretch shares the width evenly among
    // the boxes.
    auto roomStatBox = [&](const char *key, const char *labelKey, const QColor &color) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("roomStat_") + QLatin1String(key));
        auto *boxCol = new QVBoxLayout(box);
        boxCol->setContentsMargins(8, 10, 8, 10);
        boxCol->setSpacing(2);
        auto *value = kit::label(localizeDigits(asInt(s.data->value(QLatin1String(key)))), 20, 900, color);
        value->setObjectName(QStringLiteral("roomStatValue"));
        value->setAlignment(Qt::AlignCenter);
        auto *label = kit::label(trWeb(QLatin1String(labelKey)), 11, 600, color);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        boxCol->addWidget(value);
        boxCol->addWidget(label);
        auto *card = new AppCard(box, QMargins(0, 0, 0, 0), 14);
        card->setColor(kit::alpha(color, 0.10));
        stats->addWidget(card, 1);
    };
    roomStatBox("ongoing", "admin_video_calls_sp_ongoing", pal.gold);
    roomStatBox("ended", "admin_video_calls_sp_ended", pal.textMuted);
    roomStatBox("total", "admin_video_calls_sp_total", pal.accent);
    return statsRow;
}

QWidget *PartnerRoomsPage::buildRecentRow(const QJsonObject &room)
{
    const Palette &pal = appPalette();
    const QJsonObject first = asJsonMapOrEmpty(room.value(QStringLiteral("p1")));
    // No value here means that the second partner has not joined, which decides both the avatar
    // and the title below.
    const std::optional<QJsonObject> second = mapOrNone(room.value(QStringLiteral("p2")));
    const qint64 id = asInt(room.value(QStringLiteral("id")));
    // The id is copied into the handler, because the tap comes long after the room's JSON has gone
    // out of scope.
    auto *row = new TapRow([this, id] { auto opening = openPartnerRoom(id); });
    row->setObjectName(QStringLiteral("recentRoom"));
    row->setProperty("roomId", id);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(partnerPairAvatars(first, second));
    // levelBadge() can return null; the row then starts its text right after the avatars.
    if (StatPill *badge = levelBadge(asText(room.value(QStringLiteral("level")))))
        box->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Each name is isolated by itself, so the dash or the bracket keeps its place between names of
    // different scripts. With Anna and Ben the title is "Anna – Ben"; with Anna alone, her name is
    // followed by the waiting text in brackets.
    const QString firstName = ownDirection(asText(first.value(QStringLiteral("name"))));
    const QString title = second
        ? firstName + QStringLiteral(" – ") + ownDirection(asText(second->value(QStringLiteral("name"))))
        : firstName + QStringLiteral(" (") + trWeb(QStringLiteral("admin_video_calls_sp_waiting_partner"))
            + QLatin1Char(')');
    auto *titleView = serverText(title, 13, 700, pal.text, 1);
    titleView->setObjectName(QStringLiteral("recentRoomTitle"));
    texts->addWidget(titleView);
    const QJsonValue hadCall = room.value(QStringLiteral("had_call"));
    // Only a JSON true counts as a call. A missing key, a null or a number reads as no call.
    const bool called = hadCall.isBool() && hadCall.toBool();
    auto *caption = captionText(timeAgoText(room.value(QStringLiteral("created_at"))) + QStringLiteral(" · ")
        + trWeb(
            called ? QStringLiteral("admin_video_calls_sp_had_call") : QStringLiteral("admin_video_calls_sp_no_call")));
    caption->setObjectName(QStringLiteral("recentRoomCaption"));
    texts->addWidget(caption);
    box->addLayout(texts, 1);
    const QString status = asText(room.value(QStringLiteral("status")));
    auto *statusLabel = kit::label(statusText(status), 11, 900, roomStatusColor(status));
    statusLabel->setObjectName(QStringLiteral("recentRoomStatus"));
    box->addWidget(statusLabel);
    auto *card = new AppCard(row, QMargins(10, 8, 10, 8), 14);
    card->setColor(Qt::transparent);
    card->setBorderColor(pal.border);
    return card;
}

// Opens over the whole window, not just over this page. The task ends with the overlay, and
// nothing after the wait touches the page.
QCoro::Task<void> PartnerRoomsPage::openPartnerRoom(qint64 roomId)
{
    QWidget *host = window();
    auto *sheet = new PartnerRoomPage(roomId);
    // A window 800 high gives 680 - 60 = 620. For a very low window the result may be small or
    // negative, which setMaxSheetHeight() raises to its minimum.
    sheet->setMaxSheetHeight(int(host->height() * 0.85) - 60);
    auto *overlay = new ModalOverlay(host, sheet, ModalOverlay::Placement::bottom, 640, QMargins(18, 18, 18, 16));
    overlay->setObjectName(QStringLiteral("partnerRoomSheet"));
    co_await runModal(overlay);
}

// ---------------------------------------------------------------- room state

PartnerRoomPageState::PartnerRoomPageState(qint64 roomId, QObject *parent)
    : DashState(parent)
    , m_roomId(roomId)
{ }

// Without a value both before the reply and when nobody has joined yet.
std::optional<QJsonObject> PartnerRoomPageState::secondPartner() const
{
    return data ? mapOrNone(data->value(QStringLiteral("p2"))) : std::nullopt;
}

// Only the first partner is matched by id; any other sender is taken for the second. If the first
// has id 5, a message from 5 gets the first name and one from 8 the second. The "?" is left for a
// message that is not from the first while no second partner is known.
QString PartnerRoomPageState::authorOf(const QJsonObject &message) const
{
    const QJsonObject first = data ? asJsonMapOrEmpty(data->value(QStringLiteral("p1"))) : QJsonObject();
    if (asInt(message.value(QStringLiteral("from_user_id"))) == asInt(first.value(QStringLiteral("id"))))
        return asText(first.value(QStringLiteral("name")));
    if (const auto second = secondPartner())
        return asText(second->value(QStringLiteral("name")));
    return QStringLiteral("?");
}

// Uses no request number, unlike the page's load(), because the sheet calls it only once, from its
// first showEvent().
QCoro::Task<void> PartnerRoomPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<PartnerRoomPageState> self(this);
    const quint64 generation = generationNow();
    std::optional<QJsonObject> room;
    std::exception_ptr failure;
    try {
        // A reply that is not a map becomes an empty room and counts as loaded; only an exception
        // leads to the error text.
        room = asJsonMapOrEmpty(co_await ApiClient::instance().get(
            QStringLiteral("admin_sprechen_partner_room"), { { QStringLiteral("id"), m_roomId } }));
    } catch (...) {
        failure = std::current_exception();
    }
    // The sheet may have been closed during the wait, and its state deleted with it, so self is
    // tested before anything else.
    if (!self || !self->isLive(generation))
        co_return;
    if (room)
        self->data = room;
    else
        self->error = failure;
    Q_EMIT self->changed();
}

// ---------------------------------------------------------------- room sheet

PartnerRoomPage::PartnerRoomPage(qint64 roomId, QWidget *parent)
    : QWidget(parent)
    , m_state(new PartnerRoomPageState(roomId, this))
{
    setObjectName(QStringLiteral("partnerRoomPage"));
    m_state->setContext(this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    // The content follows the width of the sheet and scrolls only vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    box->addWidget(m_scroll);
    connect(m_state, &DashState::changed, this, &PartnerRoomPage::rebuild);
    // No signal has come yet, so this first call puts the loading bar in place and gives
    // sizeHint() a widget to measure.
    rebuild();
}

PartnerRoomPage::~PartnerRoomPage()
{
    m_state->close();
}

// The floor of 200 keeps the sheet usable in a low window. The limit also enters sizeHint(), so
// the layout around the sheet is told to ask again.
void PartnerRoomPage::setMaxSheetHeight(int height)
{
    m_maxHeight = qMax(200, height);
    setMaximumHeight(m_maxHeight);
    updateGeometry();
}

// As high as the content, up to the limit: with a limit of 620, content of 300 gives 300 and
// content of 900 gives 620, with the rest reached by scrolling. The 120 serves when the scroll
// area holds no widget.
QSize PartnerRoomPage::sizeHint() const
{
    const QWidget *inner = m_scroll->widget();
    const int wanted = inner ? inner->sizeHint().height() : 120;
    return QSize(560, qMin(wanted, m_maxHeight));
}

// The request waits for the first showing, after the caller has set up the sheet. A widget can be
// shown more than once, for instance after its window was minimised, and m_started keeps that from
// loading again.
void PartnerRoomPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    auto loading = m_state->load();
}

// Replaces the whole content. The error comes first, then the wait for data, then the room, so
// buildRoom() only runs when data is set.
void PartnerRoomPage::rebuild()
{
    const Palette &pal = appPalette();
    QWidget *content = nullptr;
    if (m_state->error) {
        auto *text = kit::label(errorText(m_state->error), 13, 600, pal.wrong);
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("roomError"));
        content = text;
    } else if (!m_state->data) {
        auto *bar = new QProgressBar;
        // An equal minimum and maximum of 0 makes the bar a busy indicator with no percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        bar->setObjectName(QStringLiteral("roomLoading"));
        content = bar;
    } else {
        content = buildRoom();
    }
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 4, 0);
    col->addWidget(content);
    // Takes up spare height, so short content stays at the top.
    col->addStretch();
    // takeWidget() gives the old content back to the caller, who must delete it. On the first call
    // it returns null, and deleting that does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(inner);
    // The scroll area fills the widgets it is given; the sheet's card shows through instead.
    inner->setAutoFillBackground(false);
    // The new content has another height, so the size hint has to be read again.
    updateGeometry();
}

// Reads data without a check; rebuild() makes sure of it. The sections follow each other in a
// fixed order. Reports and topic are left out when there are none, while the link and the chat put
// a caption in the place of missing content.
QWidget *PartnerRoomPage::buildRoom()
{
    const Palette &pal = appPalette();
    const QJsonObject &room = *m_state->data;
    auto *view = new QWidget;
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    if (StatPill *badge = levelBadge(asText(room.value(QStringLiteral("level")))))
        header->addWidget(badge);
    const QString status = asText(room.value(QStringLiteral("status")));
    auto *statusLabel = kit::label(statusText(status), 13, 900, roomStatusColor(status));
    statusLabel->setObjectName(QStringLiteral("roomStatus"));
    header->addWidget(statusLabel);
    // The stretch gives this caption the rest of the line, which keeps the badge and the status
    // together at the start.
    header->addWidget(captionText(timeAgoText(room.value(QStringLiteral("created_at")))), 1);
    col->addLayout(header);

    // Called for both partners. No value draws the "?" mark with the waiting text; a person gets
    // the avatar and the name, plus the address if there is one.
    auto partnerLine = [&pal](const std::optional<QJsonObject> &person) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("partnerLine"));
        auto *box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        QString text;
        if (person) {
            box->addWidget(personAvatar(*person, 32));
            text = ownDirection(asText(person->value(QStringLiteral("name"))));
            // No dash left hanging when there is no address to follow it.
            const QString email = asText(person->value(QStringLiteral("email"))).trimmed();
            if (!email.isEmpty())
                text += QStringLiteral(" — ") + ownDirection(email);
        } else {
            box->addWidget(new MissingPartnerMark(32));
            text = trWeb(QStringLiteral("admin_video_calls_sp_waiting_partner"));
        }
        auto *label = serverText(text, 13, 600, pal.text, 2);
        label->setObjectName(QStringLiteral("partnerText"));
        box->addWidget(label, 1);
        return line;
    };
    // The first partner is passed as a map in any case, so only the second line can show the
    // waiting text.
    col->addWidget(partnerLine(asJsonMapOrEmpty(room.value(QStringLiteral("p1")))));
    col->addWidget(partnerLine(m_state->secondPartner()));

    const QString meetUrl = asText(room.value(QStringLiteral("meet_url")));
    if (!meetUrl.isEmpty()) {
        // The handler keeps its own copy of the link, as it runs long after this method has
        // returned.
        auto *join = new AppButton(
            trWeb(QStringLiteral("admin_video_calls_room_join_button")),
            [this, meetUrl] { auto opening = openLinkExternally(this, meetUrl); }, BtnKind::primary);
        join->setIconName(QStringLiteral("open_in_new"));
        join->setObjectName(QStringLiteral("roomJoinButton"));
        col->addWidget(join);
        col->addWidget(captionText(trWeb(QStringLiteral("admin_video_calls_room_join_note"))));
    } else {
        auto *noUrl = captionText(trWeb(QStringLiteral("admin_video_calls_room_no_url")));
        noUrl->setObjectName(QStringLiteral("roomNoUrl"));
        col->addWidget(noUrl);
    }

    const QList<QJsonObject> reports = asMapList(room.value(QStringLiteral("reports")));
    if (!reports.isEmpty()) {
        QList<QWidget *> lines;
        auto *title = kit::label(trWeb(QStringLiteral("admin_sp_room_reports_title")) + QStringLiteral(" (")
                + localizeDigits(reports.size()) + QLatin1Char(')'),
            12.5, 800, pal.wrong);
        title->setObjectName(QStringLiteral("roomReportsTitle"));
        lines << title;
        // Name and reason are isolated separately, so that the colon and the dash stay between
        // them even when the two run in opposite directions.
        for (const QJsonObject &report : reports)
            lines << serverText(ownDirection(asText(report.value(QStringLiteral("user_name")))) + QStringLiteral(": ")
                    + ownDirection(asText(report.value(QStringLiteral("reason")))) + QStringLiteral(" — ")
                    + timeAgoText(report.value(QStringLiteral("created_at"))),
                12.5, 500, pal.text);
        col->addWidget(tintedBox(pal.wrong, lines, "roomReports"));
    }

    // A room without a topic map gets no box at all.
    if (const auto topic = mapOrNone(room.value(QStringLiteral("topic")))) {
        QList<QWidget *> parts;
        // German is the fallback for every interface language other than English and Persian.
        const char *nameKey = uiLang() == Lang::en ? "subcategory_en"
            : uiLang() == Lang::fa                 ? "subcategory_fa"
                                                   : "subcategory_de";
        parts << serverText(asText(topic->value(QLatin1String(nameKey))), 13.5, 800, pal.text);
        const QString image = asText(topic->value(QStringLiteral("image_url")));
        // An empty address adds no picture. One that is there but cannot be loaded adds a widget
        // that stays hidden.
        if (!image.isEmpty())
            parts << new TopicPicture(image);
        // Counted up before use, so the first question is number 1. The digits follow the
        // interface language, but the question itself is taken from "de" in every language.
        int number = 0;
        for (const QJsonObject &question : asMapList(topic->value(QStringLiteral("questions")))) {
            auto *line = serverText(
                localizeDigits(++number) + QStringLiteral(". ") + asText(question.value(QStringLiteral("de"))), 12.5,
                500, pal.text, 0, true);
            line->setObjectName(QStringLiteral("topicQuestion"));
            parts << line;
        }
        col->addWidget(tintedBox(pal.accent2, parts, "roomTopic"));
    }

    const QList<QJsonObject> chat = asMapList(room.value(QStringLiteral("chat")));
    // The title is shown for an empty chat too, with a count of 0 and the caption below it.
    auto *chatTitle = kit::label(trWeb(QStringLiteral("admin_sp_room_chat_title")) + QStringLiteral(" (")
            + localizeDigits(chat.size()) + QLatin1Char(')'),
        12.5, 700, pal.textMuted);
    chatTitle->setObjectName(QStringLiteral("roomChatTitle"));
    col->addWidget(chatTitle);
    if (chat.isEmpty())
        col->addWidget(captionText(trWeb(QStringLiteral("admin_sp_room_chat_empty"))));
    for (const QJsonObject &message : chat) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("chatLine"));
        auto *box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        auto *author = kit::label(ownDirection(m_state->authorOf(message)) + QStringLiteral(":"), 12.5, 800, pal.text);
        author->setObjectName(QStringLiteral("chatAuthor"));
        // Keeps the name beside the first line when a long message wraps over several.
        box->addWidget(author, 0, Qt::AlignTop);
        box->addWidget(serverText(asText(message.value(QStringLiteral("body"))), 12.5, 500, pal.text), 1);
        col->addWidget(line);
    }

    auto *close = new AppButton(
        trWeb(QStringLiteral("admin_video_calls_room_close_button")),
        [this] {
            // The overlay is looked up at the moment of the press, because the sheet is created
            // before the overlay that will hold it. Outside an overlay the lookup gives null and
            // the button does nothing.
            if (ModalOverlay *overlay = kit::enclosingOverlay(parentWidget()))
                overlay->finish();
        },
        BtnKind::secondary);
    close->setObjectName(QStringLiteral("roomCloseButton"));
    col->addWidget(close);
    return view;
}
