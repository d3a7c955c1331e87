/*
 * Lets the user pick an avatar and a frame, see them on a large preview and save them. The state
 * object holds the choice and talks to the server; the page draws from it and follows two signals.
 * The signal changed replaces the whole content, while selectionChanged updates the existing tiles
 * and preview. Loading must succeed once before the pickers appear. After each await the state
 * checks that it still exists before it touches a member.
 */
#include "account/customize_profile_page.h"

#include "account/profile_photo.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "ui/learning/course_home/progress_boxes.h"
#include "ui/learning/course_home/customize_item_tile.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Reads one text field of the signed-in user's record. No user, a value that is not a string and
// an empty string all give none, so callers have one case to handle.
std::optional<QString> userText(const char *key)
{
    const auto &user = readAppState().user();
    if (!user)
        return std::nullopt;
    const QJsonValue v = user->map().value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

// The big avatar with the camera badge over its lower corner.
class PhotoPreview : public QWidget {
public:
    PhotoPreview(const QString &avatar, const QString &frame, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("customizePreview"));
        setFixedSize(112, 112);
        setCursor(Qt::PointingHandCursor);
        setChoice(avatar, frame);
    }
    FramedAvatar *avatar() const { return m_avatar; }
    // The avatar gets its codes when it is built, so a new choice means a new widget; on the first
    // call the delete meets a null pointer and does nothing. The photo address is read again here,
    // which is how a changed photo reaches the preview.
    void setChoice(const QString &avatar, const QString &frame)
    {
        delete m_avatar;
        FramedAvatarArgs args { avatar, frame, userText("photo_thumb_url"), 104, std::nullopt };
        m_avatar = new FramedAvatar(args, this);
        // Centres the 104 wide avatar in the 112 wide preview: (112 - 104) / 2 = 4.
        m_avatar->move(4, 4);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_avatar->show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Left to right, the badge starts at 112 - 34 = 78 and ends at 110, 2 short of the edge.
        // Right to left, it starts at 2 instead.
        const QRectF badge(rtl ? 2 : width() - 34, height() - 34, 32, 32);
        p.setPen(QPen(Qt::white, 2.5));
        p.setBrush(pal.accent);
        // Half of the 2.5 wide pen falls outside the ellipse; drawing it in by 1.25 keeps the
        // outline within the 32 x 32 box.
        p.drawEllipse(badge.adjusted(1.25, 1.25, -1.25, -1.25));
        kit::paintIcon(p, QRectF(badge.center() - QPointF(8, 8), QSizeF(16, 16)), QStringLiteral("photo_camera"), pal.onAccent);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release must fall inside the widget, so dragging off before letting go cancels the
        // tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    FramedAvatar *m_avatar = nullptr;
    std::function<void()> m_onTap;
};

// A frame's swatch: the gradient ring 3 wide around the plate colour.
class FrameSwatch : public QWidget {
public:
    explicit FrameSwatch(QString code) : m_code(std::move(code)) { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(frameGradient(m_code, box));
        p.drawEllipse(box);
        p.setBrush(Qt::white);
        // The white disc is 34 - 2 * 3 = 28 wide, so the gradient stays visible as a ring.
        p.drawEllipse(box.adjusted(3, 3, -3, -3));
    }

private:
    QString m_code;
};

// Getting the key itself back counts as having no text for the frame. The raw code is shown then,
// so a frame the texts do not cover still has a caption.
QString frameName(const QString &code)
{
    const QString key = QStringLiteral("w_frame_") + code;
    const QString text = textFor(key);
    return text == key ? code : text;
}

} // namespace

// ---- state ----

CustomizeProfilePageState::CustomizeProfilePageState(QObject *parent)
    : QObject(parent)
{
}

// Changes the choice in memory; nothing is sent before save(). It emits selectionChanged and not
// changed, so the page is not rebuilt under the user's finger.
void CustomizeProfilePageState::selectAvatar(const QString &code)
{
    m_avatar = code;
    Q_EMIT selectionChanged();
}

void CustomizeProfilePageState::selectFrame(const QString &code)
{
    m_frame = code;
    Q_EMIT selectionChanged();
}

// Fetches the choices and the current selection. An earlier answer stays in place during a reload
// and after a failed one; on success the loaded selection replaces the one in memory.
QCoro::Task<void> CustomizeProfilePageState::load()
{
    // Numbers this load. If load 2 starts while load 1 is waiting, load 1 finds m_loadSeq at 2
    // when it returns and drops its result, so a late answer cannot overwrite a newer one.
    const int seq = ++m_loadSeq;
    m_error = nullptr;
    Q_EMIT changed();
    QPointer<CustomizeProfilePageState> self(this);
    QJsonValue data;
    std::exception_ptr failure;
    try {
        data = co_await ApiClient::instance().get(QStringLiteral("customize"));
    } catch (...) {
        // Kept for later, so that success and failure both pass the check for a destroyed or
        // outdated load below.
        failure = std::current_exception();
    }
    // The pointer is tested first: the page may have been closed during the wait, and m_loadSeq
    // would then no longer exist.
    if (!self || seq != self->m_loadSeq)
        co_return;
    if (failure) {
        self->m_error = failure;
    } else {
        const QJsonObject answer = asJsonMapOrEmpty(data);
        const QJsonObject current = asJsonMapOrEmpty(answer.value(QStringLiteral("current")));
        const QJsonValue avatar = current.value(QStringLiteral("avatar"));
        const QJsonValue frame = current.value(QStringLiteral("frame"));
        const QJsonValue title = current.value(QStringLiteral("title"));
        // A missing or null code falls back to "default", the value the members start with.
        self->m_avatar = avatar.isNull() || avatar.isUndefined() ? QStringLiteral("default") : asText(avatar);
        self->m_frame = frame.isNull() || frame.isUndefined() ? QStringLiteral("default") : asText(frame);
        self->m_title = title.isString() && !title.toString().isEmpty() ? std::optional<QString>(title.toString()) : std::nullopt;
        self->m_answer = answer;
    }
    Q_EMIT self->changed();
}

// Posts the selection and reports the outcome on the given screen. A call made while another save
// is under way returns at once, so a double tap sends one request.
QCoro::Task<void> CustomizeProfilePageState::save(QPointer<QWidget> screen)
{
    if (m_saving)
        co_return;
    m_saving = true;
    // Runs before the request is sent, so the page is rebuilt with its save button in the loading
    // state.
    Q_EMIT changed();
    QPointer<CustomizeProfilePageState> self(this);
    // The keys go out in this order: avatar, frame, title.
    QJsonObject body;
    body.insert(QStringLiteral("avatar"), m_avatar);
    body.insert(QStringLiteral("frame"), m_frame);
    // The page offers no way to edit the title. It is sent back as it was loaded, or as an empty
    // text if there was none.
    body.insert(QStringLiteral("title"), m_title.value_or(QString()));
    QJsonValue answer;
    std::exception_ptr failure;
    try {
        answer = co_await ApiClient::instance().post(QStringLiteral("customize"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The screen has its own guarded pointer, because messages need a living widget to appear
        // on.
        if (screen)
            showApiError(screen, failure);
    } else if (screen) {
        if (answer.isObject())
            AppState::instance().setUserAndNotify(answer.toObject());
        showToast(screen, textFor(QStringLiteral("w_customize_saved")));
    }
    // Reached after a failure too; otherwise the guard at the top would refuse every later save.
    self->m_saving = false;
    Q_EMIT self->changed();
}

// Leaves the photo work to changeProfilePhoto and then announces a change. The rebuild that
// follows creates a new preview, which reads the photo address from the user record again.
QCoro::Task<void> CustomizeProfilePageState::changePhoto(QPointer<QWidget> screen)
{
    QPointer<CustomizeProfilePageState> self(this);
    co_await changeProfilePhoto(screen);
    if (self)
        Q_EMIT self->changed();
}

// ---- page ----

CustomizeProfilePage::CustomizeProfilePage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("w_customize_title")), new QWidget, parent)
    , m_state(new CustomizeProfilePageState(this))
{
    setObjectName(QStringLiteral("customizeProfilePage"));
    m_host = new QVBoxLayout(body());
    m_host->setContentsMargins(0, 0, 0, 0);
    // The signals are connected before load() is called, because load() emits changed at once. The
    // first rebuild() shows the loading view, as there is no answer yet.
    connect(m_state, &CustomizeProfilePageState::changed, this, &CustomizeProfilePage::rebuild);
    connect(m_state, &CustomizeProfilePageState::selectionChanged, this, &CustomizeProfilePage::showSelection);
    connect(&AppState::instance(), &AppState::changed, this, &CustomizeProfilePage::rebuild);
    rebuild();
    // Letting the task go out of scope does not cancel it: QCoro lets the coroutine run on, and
    // its guarded pointer covers a page closed meanwhile.
    auto loading = m_state->load();
}

// Lays the frames out in rows of three, in the order of the server's list. No frame is passed as
// locked, unlike the avatars.
QWidget *CustomizeProfilePage::buildFramePicker(const QJsonObject &answer)
{
    const Palette &pal = appPalette();
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("framePicker"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QPointer<CustomizeProfilePageState> state(m_state);
    int i = 0;
    for (const QJsonObject &f : asMapItems(answer.value(QStringLiteral("frames")))) {
        const QString code = asText(f.value(QStringLiteral("code")));
        auto *name = new QLabel(frameName(code));
        name->setObjectName(QStringLiteral("frameName"));
        name->setTextFormat(Qt::PlainText);
        name->setFont(kit::font(11.5, 500));
        name->setStyleSheet(QStringLiteral("color:%1;").arg(pal.textSecondary.name()));
        name->setAlignment(Qt::AlignCenter);
        // Lets a long name shrink with its tile instead of widening the column.
        name->setMinimumWidth(10);
        auto *content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(6);
        col->addWidget(new FrameSwatch(code), 0, Qt::AlignHCenter);
        col->addWidget(name);
        auto *tile = new CustomizeItemTile(code == m_state->selectedFrame(), false, [state, code] {
            if (state)
                state->selectFrame(code);
        }, content, 0);
        // showSelection() finds the tile again by this name, so the prefix must match there.
        tile->setObjectName(QStringLiteral("frame_") + code);
        // The tile's own width is ignored, so the equal stretches below give three equally wide
        // columns whatever the names.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Item 4, counted from 0, goes to row 4 / 3 = 1 and column 4 % 3 = 1.
        layout->addWidget(tile, i / 3, i % 3);
        ++i;
    }
    for (int c = 0; c < 3; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

// Builds the loaded page from top to bottom: heading, preview, avatars, frames and save button.
// Everything is made anew from the state, so a selection that is not yet saved survives a rebuild.
// The callbacks hold guarded pointers, as a tap may come when the page or state is gone.
QWidget *CustomizeProfilePage::buildContent(const QJsonObject &answer)
{
    const Palette &pal = appPalette();
    QList<QWidget *> items;
    items << new PageHeading(textFor(QStringLiteral("w_customize_title")), textFor(QStringLiteral("w_customize_subtitle")));

    QPointer<CustomizeProfilePage> self(this);
    auto *preview = new PhotoPreview(m_state->selectedAvatar(), m_state->selectedFrame(), [self] {
        if (self)
            auto changing = self->m_state->changePhoto(self.data());
    });
    auto *hint = kit::label(textFor(QStringLiteral("w_customize_change_photo_hint")), 12.5, 500, pal.textMuted);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    auto *previewBox = new QWidget;
    auto *pcol = new QVBoxLayout(previewBox);
    pcol->setContentsMargins(0, 22, 0, 22);
    pcol->setSpacing(10);
    pcol->addWidget(preview, 0, Qt::AlignHCenter);
    pcol->addWidget(hint);
    auto *previewCard = new AppCard(previewBox, QMargins(16, 0, 16, 0), 14);
    previewCard->setObjectName(QStringLiteral("previewCard"));
    items << previewCard;

    items << kit::label(miscText(QStringLiteral("misc_cust_avatar")), 15, 800, pal.text);
    auto *avatars = new QWidget;
    avatars->setObjectName(QStringLiteral("avatarPicker"));
    auto *flow = new FlowLayout(avatars, 8, 8);
    QPointer<CustomizeProfilePageState> state(m_state);
    for (const QJsonObject &a : asMapItems(answer.value(QStringLiteral("avatars")))) {
        const QString code = asText(a.value(QStringLiteral("code")));
        auto *emoji = new QLabel(avatarEmoji(code));
        emoji->setTextFormat(Qt::PlainText);
        QFont f = kit::font(1);
        // The size given to kit::font is replaced here by a fixed height of 26 pixels for the
        // emoji.
        f.setPixelSize(26);
        emoji->setFont(f);
        // An avatar is locked only by an explicit false; a missing "unlocked" leaves it open.
        const bool locked = a.value(QStringLiteral("unlocked")) == QJsonValue(false);
        auto *tile = new CustomizeItemTile(code == m_state->selectedAvatar(), locked, [state, code] {
            if (state)
                state->selectAvatar(code);
        }, emoji, 54);
        tile->setObjectName(QStringLiteral("avatar_") + code);
        flow->addWidget(tile);
    }
    items << avatars;

    items << kit::label(textFor(QStringLiteral("w_customize_frame_label")), 15, 800, pal.text);
    items << buildFramePicker(answer);

    auto *gap = new QWidget;
    gap->setFixedHeight(10);
    items << gap;
    auto *save = new AppButton(textFor(QStringLiteral("w_common_save")), [self] {
        if (self)
            auto saving = self->m_state->save(self.data());
    });
    save->setIconName(QStringLiteral("check"));
    save->setExpand(true);
    // The button is new after each rebuild, so it has to take over a save already under way.
    save->setLoading(m_state->saving());
    save->setObjectName(QStringLiteral("customizeSave"));
    items << save;
    // The named pickers keep their names (tests and walks find them by name).
    return progressbox::pageList(items, false, 12);
}

// Moves the selection marks and the preview without rebuilding. While the error or loading view is
// shown, the searches find nothing and the call has no effect.
void CustomizeProfilePage::showSelection()
{
    if (!m_current)
        return;
    // The prefixes keep the two lists apart: with both codes at "default", the names are
    // "avatar_default" and "frame_default", and one tile in each picker is marked.
    const QString avatar = QStringLiteral("avatar_") + m_state->selectedAvatar();
    const QString frame = QStringLiteral("frame_") + m_state->selectedFrame();
    for (CustomizeItemTile *tile : m_current->findChildren<CustomizeItemTile *>()) {
        const QString name = tile->objectName();
        tile->setSelected(name == avatar || name == frame);
    }
    // The cast relies on the name, which must stay reserved for PhotoPreview; that class has no
    // Q_OBJECT, so qobject_cast cannot check it.
    for (QWidget *w : m_current->findChildren<QWidget *>(QStringLiteral("customizePreview")))
        static_cast<PhotoPreview *>(w)->setChoice(m_state->selectedAvatar(), m_state->selectedFrame());
}

// Swaps the content for the view that fits the state. The error view is used only while there is
// no answer; once loaded, a later failure leaves the pickers on screen.
void CustomizeProfilePage::rebuild()
{
    QWidget *next = nullptr;
    if (m_state->error() && !m_state->answer()) {
        QPointer<CustomizeProfilePageState> state(m_state);
        next = new ErrorView(m_state->error(), [state] {
            if (state)
                auto loading = state->load();
        });
        next->setObjectName(QStringLiteral("customizeError"));
    } else if (!m_state->answer()) {
        next = new LoadingView;
        next->setObjectName(QStringLiteral("customizeLoading"));
    } else {
        next = buildContent(*m_state->answer());
        next->setObjectName(QStringLiteral("customizeContent"));
    }
    if (m_current) {
        m_host->removeWidget(m_current);
        m_current->hide();
        m_current->setParent(nullptr);
        // Deletion has to wait for the event loop: a tap on save reaches this point through
        // changed while the pressed button, part of the old content, is still handling the event.
        m_current->deleteLater();
    }
    m_current = next;
    m_host->addWidget(next);
}
