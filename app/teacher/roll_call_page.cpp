/*
 * Takes a class through its roster one student at a time, posting present or absent for each and
 * ending with the two totals. The state holds the roster, the position in it and the marks stored
 * so far; the page derives its view from these on each change. A mark advances the position after
 * the server has accepted it, so a failure leaves the same student on screen. While a mark is
 * under way, markBusy blocks further marks and steps back. The photo widget begins with an avatar
 * and swaps in the picture once the image cache has it.
 */
#include "teacher/roll_call_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/web_address.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kPhotoSide = 220;

// The row of the two answer buttons: as wide as the column allows, up to 460 pixels, never
// narrower than either label needs, so that both halves hold their label on one line.
class AnswerRow : public QWidget {
public:
    // The row is added with an alignment, so the layout gives it no more than its hint instead of
    // the full column. The hint therefore carries the wished width: 300 becomes 460, while 500
    // stays 500.
    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        hint.setWidth(qMax(kMaxWidth, hint.width()));
        return hint;
    }
    // The buttons get equal halves, so the wider label sets the size of both. With labels needing
    // 130 and 180 the minimum is 2 * 180 + 12 = 372; the plain sum of 322 would leave halves of
    // 155, too narrow for the second.
    QSize minimumSizeHint() const override
    {
        int widest = 0;
        // The layout makes the two buttons direct children of this row, so the search need not go
        // into their own parts.
        for (const AppButton *button : findChildren<AppButton *>(QString(), Qt::FindDirectChildrenOnly))
            widest = qMax(widest, button->sizeHint().width());
        const QSize least = QWidget::minimumSizeHint();
        return {qMax(least.width(), 2 * widest + kGap), least.height()};
    }
    static constexpr int kMaxWidth = 460;
    static constexpr int kGap = 12;
};

} // namespace

// ---------------------------------------------------------------- state

RollCallPageState::RollCallPageState(qint64 sessionId, QObject *parent) : DashState(parent), m_sessionId(sessionId) {}

// Counts what mark() has stored, so a student without an accepted mark is in neither total.
int RollCallPageState::countOf(const QString &status) const
{
    int n = 0;
    for (const QString &value : results)
        if (value == status)
            ++n;
    return n;
}

// Fetches the roster of the session. A failure leaves the roster as it was, and neither the
// position nor the marks are touched by a load.
QCoro::Task<void> RollCallPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    QPointer<RollCallPageState> self(this);
    const quint64 generation = generationNow();
    // Announced with the error cleared, so that a retry shows the loading view at once.
    error = nullptr;
    Q_EMIT changed();
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("attendance_roster"),
            {{QStringLiteral("session_id"), m_sessionId}});
        const QList<QJsonObject> list = asMapList(data);
        // The state may be gone or closed by the time the reply arrives, so this test has to come
        // before the first use of a member.
        if (!self || !self->isLive(generation))
            co_return;
        self->roster = list;
    } catch (...) {
        if (!self || !self->isLive(generation))
            co_return;
        self->error = std::current_exception();
        // The message is needed besides the stored error, because buildContent() looks at the
        // error only while there is no roster.
        showApiError(self->context(), self->error);
    }
    Q_EMIT self->changed();
}

// Posts one mark for the student at the current position. The status is taken by value so that it
// lives in the coroutine's frame across the wait.
QCoro::Task<void> RollCallPageState::mark(QString status)
{
    // A second tap during a request ends here, so one student is not marked twice and the next is
    // not skipped. The position may equal the roster's size, which is the finished state with
    // nobody left to mark.
    if (markBusy || !roster || position >= roster->size() || isClosed())
        co_return;
    QPointer<RollCallPageState> self(this);
    const quint64 generation = generationNow();
    // The student is copied before the wait, so that the reply is credited to the one who was on
    // screen whatever happens to the roster meanwhile.
    const QJsonObject student = roster->at(position);
    const qint64 studentId = asInt(student.value(QStringLiteral("student_id")));
    // Set before the change is announced, since the rebuilt buttons read it to decide whether they
    // are enabled.
    markBusy = true;
    Q_EMIT changed();
    // The flag carries the outcome out of the try block, so success and failure share the ending
    // below that releases markBusy.
    bool stored = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("attendance_mark"),
            {{QStringLiteral("session_id"), m_sessionId}, {QStringLiteral("student_id"), studentId},
                {QStringLiteral("status"), status}, {QStringLiteral("points"), asInt(student.value(QStringLiteral("points")))}});
        stored = true;
    } catch (...) {
        if (self && self->isLive(generation))
            showApiError(self->context(), std::current_exception());
    }
    if (!self || !self->isLive(generation))
        co_return;
    // Only an accepted mark is recorded and moves on; after a failure the same student stays up
    // and the teacher can tap again.
    if (stored) {
        self->results.insert(studentId, status);
        ++self->position;
    }
    self->markBusy = false;
    Q_EMIT self->changed();
}

// Moves the view alone: the earlier mark stays in results. It is refused during a request because
// the reply adds 1 to the position: going from 4 back to 3 meanwhile would end at 4 again, on the
// student just marked.
void RollCallPageState::goBack()
{
    if (markBusy || position <= 0)
        return;
    --position;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- photo

RollCallPhoto::RollCallPhoto(const QJsonObject &student, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rollCallPhoto"));
    setFixedSize(kPhotoSide, kPhotoSide);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    const qint64 studentId = asInt(student.value(QStringLiteral("student_id")));
    const QJsonValue avatarKey = student.value(QStringLiteral("avatar"));
    // The avatar is created in every case, as it is what remains when there is no usable photo.
    // Testing isString() keeps a missing or null key apart from a string.
    m_avatar = new PersonAvatar(asText(student.value(QStringLiteral("name"))), std::nullopt, 120, std::nullopt,
        avatarKey.isString() ? std::optional<QString>(avatarKey.toString()) : std::nullopt, std::nullopt, studentId);
    m_avatar->setObjectName(QStringLiteral("rollCallAvatar"));
    box->addWidget(m_avatar, 0, Qt::AlignCenter);
    const QString address = asText(student.value(QStringLiteral("photo_thumb_url"))).trimmed();
    // Photos come only over http(s); anything else keeps the avatar panel.
    if (address.isEmpty() || !hasWebScheme(QUrl(address)))
        return;
    const ImageSource source = cachedImageProvider(address);
    // A picture already on disk is shown at once, without waiting for the cache's signal.
    if (source.kind == ImageSource::Kind::file) {
        showImage(QImage(source.file));
        return;
    }
    if (const std::optional<QString> file = ImageDiskCache::fileFor(address)) {
        const QString path = *file;
        // The signal reports any address the cache has fetched, so the handler compares it with
        // its own and ignores failures. Naming this widget as the receiver ends the connection
        // when it is deleted, for instance when the next student is shown.
        connect(&ImageDiskCacheEvents::instance(), &ImageDiskCacheEvents::fetched, this,
            [this, address, path](const QString &done, bool ok) {
                if (done == address && ok)
                    showImage(QImage(path));
            });
    }
}

void RollCallPhoto::showImage(const QImage &image)
{
    // A picture that does not decode leaves the avatar in place.
    if (image.isNull())
        return;
    // The image is stored before the repaint is requested; paintEvent() takes a null m_image as
    // the sign that there is no photo.
    m_image = image;
    m_avatar->hide();
    update();
}

void RollCallPhoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 28, 28);
    // The clip is set before either branch draws, so the plain panel and the photo get the same
    // rounded corners.
    p.setClipPath(clip);
    if (m_image.isNull()) {
        p.fillRect(rect(), appPalette().surfaceAlt);
        return;
    }
    // Scaled to cover, centred.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The offsets are zero or negative. A 440 by 220 picture keeps its size in the 220 square and
    // starts at (220 - 440) / 2 = -110, so 110 pixels are cut off on each side.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
    p.drawImage(target, m_image);
}

// ---------------------------------------------------------------- page

RollCallPage::RollCallPage(qint64 sessionId, const QString &courseTitle, QWidget *parent)
    : DashPage(parent), m_state(new RollCallPageState(sessionId, this)), m_courseTitle(courseTitle)
{
    setObjectName(QStringLiteral("rollCallPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
    rebuild();
}

// Runs before the QObject base deletes the state, which is a child of this page, so the pointer is
// still valid.
RollCallPage::~RollCallPage() { m_state->close(); }

// Does nothing when the page is not inside a PageStack.
void RollCallPage::closeSelf()
{
    if (PageStack *stack = PageStack::of(this))
        stack->closePage(this);
}

// The order of the tests matters: the roster must exist before its size is read, and it must be
// known to hold the position before a student is taken from it.
QWidget *RollCallPage::buildContent()
{
    RollCallPageState *s = m_state;
    if (!s->roster) {
        if (s->error) {
            auto *error = new ErrorView(s->error, [s] { auto again = s->load(); });
            error->setObjectName(QStringLiteral("rollCallError"));
            return error;
        }
        auto *loading = new LoadingView;
        loading->setObjectName(QStringLiteral("rollCallLoading"));
        return loading;
    }
    // Tested before the finished state, because position 0 in a roster of 0 would also pass as
    // finished and show totals for a class without students.
    if (s->roster->isEmpty()) {
        auto *close = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_close_button")),
            [this] { closeSelf(); }, BtnKind::secondary);
        close->setObjectName(QStringLiteral("rollCallClose"));
        auto *panel = new MessagePanel(QStringLiteral("people_outline"),
            trWeb(QStringLiteral("teacher_dash_attendance_rollcall_no_students")), QString(), close);
        panel->setObjectName(QStringLiteral("rollCallEmpty"));
        return panel;
    }
    if (s->position >= s->roster->size())
        return buildDone();
    return buildStudent(s->roster->at(s->position));
}

// Built anew on each change, so an accepted mark goes through it first with disabled buttons and
// then for the next student, unless that was the last.
QWidget *RollCallPage::buildStudent(const QJsonObject &student)
{
    const Palette &pal = appPalette();
    RollCallPageState *s = m_state;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("rollCallStudent"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(14);
    // Together with the stretch at the end this keeps the content centred vertically.
    col->addStretch(1);
    // The position counts from 0 and the display from 1, so the first of 20 students shows 1 / 20.
    auto *progress = kit::label(localizeDigits(s->position + 1) + QStringLiteral(" / ") + localizeDigits(int(s->roster->size())),
        13, 800, pal.textMuted);
    progress->setObjectName(QStringLiteral("rollCallProgress"));
    progress->setAlignment(Qt::AlignCenter);
    col->addWidget(progress, 0, Qt::AlignHCenter);
    col->addWidget(new RollCallPhoto(student), 0, Qt::AlignHCenter);
    auto *name = kit::label(asText(student.value(QStringLiteral("name"))), 18, 900, pal.text);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    name->setObjectName(QStringLiteral("rollCallName"));
    col->addWidget(name);
    // The badge can be null, in which case the row is left out.
    if (QWidget *badge = levelBadge(asText(student.value(QStringLiteral("level"))))) {
        badge->setObjectName(QStringLiteral("rollCallLevel"));
        col->addWidget(badge, 0, Qt::AlignHCenter);
    }
    auto *buttons = new AnswerRow;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AnswerRow::kGap);
    auto *absent = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_absent_button")),
        [s] { auto marking = s->mark(QStringLiteral("absent")); }, BtnKind::danger);
    absent->setIconName(QStringLiteral("person_off")).setExpand(true);
    absent->setEnabled(!s->markBusy);
    absent->setObjectName(QStringLiteral("rollCallAbsent"));
    auto *present = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_present_button")),
        [s] { auto marking = s->mark(QStringLiteral("present")); }, BtnKind::success);
    present->setIconName(QStringLiteral("check")).setExpand(true);
    present->setEnabled(!s->markBusy);
    present->setObjectName(QStringLiteral("rollCallPresent"));
    // Equal stretch gives both answers the same width, which the minimum width of AnswerRow counts
    // on.
    row->addWidget(absent, 1);
    row->addWidget(present, 1);
    col->addWidget(buttons, 0, Qt::AlignHCenter);
    // The first student has nobody before them; goBack() refuses position 0 as well.
    if (s->position > 0) {
        auto *back = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_back_aria")),
            [s] { s->goBack(); }, BtnKind::ghost);
        back->setIconName(QStringLiteral("chevron_left")).setSmall(true);
        back->setEnabled(!s->markBusy);
        back->setObjectName(QStringLiteral("rollCallBack"));
        col->addWidget(back, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    return page;
}

// Shown once the position has reached the roster's size. The totals come from the marks held in
// the state, so no request is made.
QWidget *RollCallPage::buildDone()
{
    const Palette &pal = appPalette();
    RollCallPageState *s = m_state;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("rollCallDone"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(10);
    col->addStretch(1);
    auto *party = kit::label(QStringLiteral("🎉"), 44, 400, pal.text);
    party->setAlignment(Qt::AlignCenter);
    col->addWidget(party);
    auto *title = kit::label(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_done_title")), 18, 900, pal.text);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *subtitle = captionText(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_done_subtitle")));
    subtitle->setAlignment(Qt::AlignCenter);
    col->addWidget(subtitle);
    auto *counts = new QHBoxLayout;
    counts->setSpacing(16);
    counts->addStretch(1);
    // The status texts here and for the absent total must equal those the buttons pass to mark(),
    // or the count would stay at 0.
    auto *present = kit::label(localizeDigits(s->countOf(QStringLiteral("present"))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_attendance_present_short")),
        14, 800, pal.success);
    present->setObjectName(QStringLiteral("donePresent"));
    counts->addWidget(present);
    auto *absent = kit::label(localizeDigits(s->countOf(QStringLiteral("absent"))) + QLatin1Char(' ')
            + trWeb(QStringLiteral("teacher_dash_attendance_absent_short")),
        14, 800, pal.wrong);
    absent->setObjectName(QStringLiteral("doneAbsent"));
    counts->addWidget(absent);
    counts->addStretch(1);
    col->addLayout(counts);
    auto *close = new AppButton(trWeb(QStringLiteral("teacher_dash_attendance_rollcall_close_button")),
        [this] { closeSelf(); }, BtnKind::primary);
    close->setObjectName(QStringLiteral("rollCallClose"));
    col->addWidget(close, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return page;
}
