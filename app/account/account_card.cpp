/*
 * Shows the signed-in user's account card and runs its three actions: saving the name, changing
 * the password and changing the photo. The page builds the widgets from a user record, while a
 * state object owned by the page runs the requests as coroutines and emits a signal whenever a
 * flag changes. That signal leads back to the page, which updates the buttons, hint and photo in
 * place without a rebuild. The three text fields belong to the page and are moved into each new
 * body, so typed text survives a rebuild. Coroutines and click handlers hold guarded pointers,
 * because the page may be gone before an answer arrives.
 */
#include "account/account_card.h"

#include "account/auth_controls.h"
#include "account/auth_rules.h"
#include "account/profile_photo.h"
#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "social/social_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One slot shared by all cards, created empty on first use. Empty means the default routine, which
// changePhoto() puts in when it runs.
AccountPageState::PhotoChanger &photoChanger()
{
    static AccountPageState::PhotoChanger changer;
    return changer;
}

// The avatar as one button: a tap anywhere on it changes the photo; the camera badge overlaps
// its lower end corner.
class PhotoButton : public QAbstractButton {
public:
    PhotoButton(QWidget *avatar, int side, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("accountPhoto"));
        setCursor(Qt::PointingHandCursor);
        avatar->setParent(this);
        // Clicks pass through the avatar to this button; otherwise the child widget would receive
        // them and clicked would not fire.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->move(0, 0);
        setFixedSize(side + 4, side + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal badge = 24;
        // The badge keeps to the end side. With a side of 64 the button is 68 wide, so the badge
        // starts at x 44 in a left-to-right layout and at 0 in a right-to-left one.
        const qreal x = layoutDirection() == Qt::RightToLeft ? 0 : width() - badge;
        const QRectF circle(x, height() - badge, badge, badge);
        // The ring takes the card's colour and the icon the colour drawn on the accent, so the
        // badge reads on the light and the dark look alike.
        p.setPen(QPen(pal.surface, 2));
        p.setBrush(pal.accent);
        // Half of the 2 wide ring falls outside the ellipse, so the inset of 1 keeps it within the
        // 24 square.
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        kit::paintIcon(p, circle.adjusted(5, 5, -5, -5), QStringLiteral("photo_camera"), pal.onAccent);
    }
};

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain widget does not fill its own background, so without this the palette colour set
    // below would not show.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, appPalette().border);
    line->setPalette(pal);
    return line;
}

// Returns the string under the key, or an empty one when it is missing or of another type. The
// present flag is stricter than a key check: an empty string counts as absent.
QString optionalText(const QJsonObject &map, const char *key, bool *present = nullptr)
{
    const QJsonValue v = map.value(QLatin1String(key));
    if (present)
        *present = v.isString() && !v.toString().isEmpty();
    return v.isString() ? v.toString() : QString();
}

std::optional<QString> nonEmpty(const QString &s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); }

} // namespace

// ---------------------------------------------------------------- state

void AccountPageState::setPhotoChanger(PhotoChanger changer) { photoChanger() = std::move(changer); }

// The card is also the QObject parent, so this object is deleted with it. A coroutine that finds
// its own pointer cleared therefore knows that the card is gone too.
AccountPageState::AccountPageState(QWidget *card) : QObject(card), m_card(card) {}

// The flag is set before the signal, since the listeners read busy() while handling it.
void AccountPageState::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<void> AccountPageState::saveName(QString typed)
{
    const QString name = typed.trimmed();
    // The length is that of the trimmed text, so a single letter between spaces is refused. Both
    // checks come before the busy test, so a bad name gets its message even while a request is
    // running.
    if (name.size() < 2) {
        showToast(m_card, textFor(QStringLiteral("account_name_short")), true);
        co_return;
    }
    if (!isLatinName(name)) {
        showToast(m_card, textFor(QStringLiteral("name_latin_only")), true);
        co_return;
    }
    // The name and password requests share this flag, so neither starts while the other is waiting
    // for its answer.
    if (m_busy)
        co_return;
    // Taken before the first suspension. After the co_await this object may be deleted, so members
    // are used only once this pointer has been tested.
    QPointer<AccountPageState> self(this);
    setBusy(true);
    try {
        QJsonObject body{{QStringLiteral("name"), name}};
        const QJsonValue answer = co_await ApiClient::instance().post(QStringLiteral("update_profile"), body);
        // The record is stored even when the card has closed meanwhile, because the app state
        // outlives it. An answer that is not an object, or is an empty one, leaves the record as
        // it was, and the success message still appears.
        if (answer.isObject() && !answer.toObject().isEmpty())
            readAppState().setUserAndNotify(answer.toObject());
        if (self)
            showToast(m_card, textFor(QStringLiteral("w_settings_name_saved_toast")));
    } catch (...) {
        if (self)
            showApiError(m_card, std::current_exception());
    }
    // Reached after success and after failure, since the handler above swallows the exception;
    // without it both buttons would stay in their loading state.
    if (self)
        setBusy(false);
}

QCoro::Task<bool> AccountPageState::changePassword(QString current, QString next)
{
    // A call refused here returns false with no message, the same result as a failed request, so
    // the caller keeps the typed passwords.
    if (m_busy)
        co_return false;
    QPointer<AccountPageState> self(this);
    setBusy(true);
    bool ok = false;
    try {
        QJsonObject body{{QStringLiteral("current"), current}, {QStringLiteral("new"), next}};
        co_await ApiClient::instance().post(QStringLiteral("change_password"), body);
        // Set only after the post has returned without throwing. The result stays valid when the
        // card is gone, as it lives in the coroutine and not in the object.
        ok = true;
        if (self)
            showToast(m_card, textFor(QStringLiteral("w_settings_password_changed_toast")));
    } catch (...) {
        if (self)
            showApiError(m_card, std::current_exception());
    }
    if (self)
        setBusy(false);
    co_return ok;
}

QCoro::Task<void> AccountPageState::changePhoto()
{
    // The upload has its own flag, so a photo change can run alongside a name or password request
    // but not alongside another photo change.
    if (m_uploading)
        co_return;
    QPointer<AccountPageState> self(this);
    m_uploading = true;
    Q_EMIT changed();
    // A copy held by the coroutine for the whole run. If setPhotoChanger() replaced the shared
    // routine during the wait, a reference to it would be left with a callable that no longer
    // exists.
    const PhotoChanger changer = photoChanger() ? photoChanger() : PhotoChanger(changeProfilePhoto);
    QPointer<QWidget> context(m_card);
    co_await changer(context);
    if (!self)
        co_return;
    m_uploading = false;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- card

AccountPage::AccountPage(std::optional<QJsonObject> user, QWidget *parent)
    : QWidget(parent), m_given(std::move(user)), m_state(new AccountPageState(this))
{
    setObjectName(QStringLiteral("accountCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_name = makeAuthField(QStringLiteral("accountName"), textFor(QStringLiteral("w_settings_name_placeholder")),
        QStringLiteral("user"), false, this);
    m_name->setMaxLength(60);
    m_current = makeAuthField(QStringLiteral("accountCurrentPassword"),
        textFor(QStringLiteral("w_settings_current_password_placeholder")), QStringLiteral("lock"), true, this);
    m_current->setEchoMode(QLineEdit::Password);
    m_new = makeAuthField(QStringLiteral("accountNewPassword"),
        textFor(QStringLiteral("w_settings_new_password_placeholder")), QStringLiteral("lock"), true, this);
    m_new->setEchoMode(QLineEdit::Password);
    // The fields are children of the page and start hidden; rebuild() shows the ones that the
    // record calls for.
    for (QLineEdit *f : {m_name, m_current, m_new})
        f->hide();
    // Typing in either password field decides whether the change button has a handler, so each
    // edit runs followState().
    connect(m_current, &QLineEdit::textChanged, this, &AccountPage::followState);
    connect(m_new, &QLineEdit::textChanged, this, &AccountPage::followState);
    connect(m_state, &AccountPageState::changed, this, &AccountPage::followState);
    // A record passed in stays fixed for the life of the page, so only a page without one listens
    // to the app state.
    if (!m_given)
        connect(&readAppState(), &AppState::changed, this, &AccountPage::rebuild);
    rebuild();
}

// A given record wins over the app state. The result is empty only when neither of them has a
// user.
std::optional<QJsonObject> AccountPage::record() const
{
    if (m_given)
        return m_given;
    const auto &user = readAppState().user();
    return user ? std::optional<QJsonObject>(user->map()) : std::nullopt;
}

// Replaces the whole body when the record or language has changed. It runs on every change of the
// app state, so the comparison below must come before anything is touched.
void AccountPage::rebuild()
{
    const std::optional<QJsonObject> user = record();
    // What the card shows of the record and the language; other changes of the app state leave
    // the card (and the field being typed in) alone.
    const QString shape = user
        ? QString::fromUtf8(QJsonDocument(*user).toJson(QJsonDocument::Compact)) + readAppState().uiLangCode()
        : QString();
    // A record {"id":7} in language en gives the shape {"id":7}en; after a switch to de the text
    // differs and the card is rebuilt. Without a body the shape is not compared, so a page that is
    // still empty goes on.
    if (m_body && property("shape").toString() == shape)
        return;
    setProperty("shape", shape);
    // The fields must leave the old body before it is deleted, or they would be deleted with it as
    // its children.
    for (QLineEdit *f : {m_name, m_current, m_new}) {
        f->hide();
        f->setParent(this);
    }
    if (m_body) {
        m_body->hide();
        // Deferred, because a rebuild can be set off from a handler of a widget inside this body.
        // Clearing m_body at once keeps followState() away from it.
        m_body->deleteLater();
        m_body = nullptr;
    }
    setVisible(user.has_value());
    if (!user) {
        setFixedHeight(0);
        return;
    }
    // Undoes the fixed height of 0 set when there was no user, which pins both the minimum and the
    // maximum; otherwise the card would stay flat after a sign-in.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const UserProfile profile(*user);
    // Filled once only, so later rebuilds keep what the user has typed, even if the record brings
    // another name.
    if (!m_nameFilled) {
        m_name->setText(userDisplayName(profile));
        m_nameFilled = true;
    }
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconView(QStringLiteral("person"), pal.accent, 22));
    head->addWidget(kit::label(textFor(QStringLiteral("w_settings_account_title")), 16, 800, pal.text), 1);
    col->addLayout(head);

    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(14);
    bool hasAvatar = false, hasFrame = false;
    const QString avatarKey = optionalText(*user, "avatar", &hasAvatar);
    const QString frame = optionalText(*user, "frame", &hasFrame);
    auto *avatar = new UserAvatar(userDisplayName(profile), userPhotoThumbUrl(profile), 64, std::nullopt,
        hasAvatar ? nonEmpty(avatarKey) : std::nullopt, hasFrame ? nonEmpty(frame) : std::nullopt);
    auto *photo = new PhotoButton(avatar, 64);
    QPointer<AccountPage> self(this);
    connect(photo, &QAbstractButton::clicked, this, [self] {
        // The handler starts the task without awaiting it. A QCoro task runs at once and continues
        // after its handle is dropped.
        if (self && !self->m_state->uploading())
            auto run = self->m_state->changePhoto();
    });
    photoRow->addWidget(photo, 0, Qt::AlignVCenter);
    auto *side = new QVBoxLayout;
    side->setSpacing(4);
    // Created empty; followState() writes the text that fits the upload flag.
    auto *hint = kit::label(QString(), 13, 400, pal.textMuted);
    hint->setObjectName(QStringLiteral("accountPhotoHint"));
    hint->setWordWrap(true);
    side->addWidget(hint);
    const qint64 id = profile.id();
    auto *link = new AuthLinkButton(textFor(QStringLiteral("w_settings_view_public_profile")), [self, id] {
        if (self)
            auto pushing = pushPage(self, new UserProfilePage(int(id)));
    }, true, true);
    link->setObjectName(QStringLiteral("accountPublicProfile"));
    side->addWidget(link, 0, Qt::AlignLeading);
    photoRow->addLayout(side, 1);
    col->addLayout(photoRow);

    col->addWidget(divider());
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    // Moving a widget to another parent hides it, so each field is shown again when it joins the
    // new body.
    m_name->show();
    nameRow->addWidget(m_name, 1);
    auto *save = new AppButton(textFor(QStringLiteral("w_common_save")), [self] {
        if (self)
            auto run = self->m_state->saveName(self->m_name->text());
    }, BtnKind::ghost);
    save->setObjectName(QStringLiteral("accountSaveName"));
    nameRow->addWidget(save);
    col->addLayout(nameRow);

    // For an account without a password the two password fields stay hidden under the page, and
    // followState() finds no change button to update.
    if (hasPassword(profile)) {
        col->addWidget(divider());
        m_current->show();
        col->addWidget(m_current);
        auto *pwRow = new QHBoxLayout;
        pwRow->setSpacing(8);
        m_new->show();
        pwRow->addWidget(m_new, 1);
        auto *change = new AppButton(textFor(QStringLiteral("w_settings_change_password_btn")), {}, BtnKind::ghost);
        change->setObjectName(QStringLiteral("accountChangePassword"));
        change->setIconName(QStringLiteral("lock"));
        pwRow->addWidget(change);
        col->addLayout(pwRow);
    }
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 18);
    // Set before followState(), which returns at once without a body. That call gives the new
    // widgets their hint text, loading state and password handler.
    m_body = card;
    layout()->addWidget(card);
    followState();
}

// Brings the existing widgets in line with the flags and the typed text. It looks them up by
// object name under the current body, so the names set in rebuild() must match and an old body
// awaiting deletion is not searched.
void AccountPage::followState()
{
    if (!m_body)
        return;
    const bool busy = m_state->busy();
    const bool uploading = m_state->uploading();
    if (auto *hint = m_body->findChild<QLabel *>(QStringLiteral("accountPhotoHint")))
        hint->setText(textFor(uploading ? QStringLiteral("w_shared_uploading") : QStringLiteral("w_settings_photo_hint")));
    if (auto *photo = m_body->findChild<QAbstractButton *>(QStringLiteral("accountPhoto"))) {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(photo->graphicsEffect());
        // The effect is created on the first pass and reused afterwards; the photo button owns it,
        // so it goes with the body.
        if (!effect) {
            effect = new QGraphicsOpacityEffect(photo);
            photo->setGraphicsEffect(effect);
        }
        effect->setOpacity(uploading ? 0.5 : 1.0);
        photo->setProperty("uploading", uploading);
    }
    if (auto *save = m_body->findChild<AppButton *>(QStringLiteral("accountSaveName")))
        save->setLoading(busy);
    if (auto *change = m_body->findChild<AppButton *>(QStringLiteral("accountChangePassword"))) {
        change->setLoading(busy);
        // One filled field is enough to attach the handler; whether the passwords are acceptable
        // is left to the server.
        const bool typed = !m_current->text().isEmpty() || !m_new->text().isEmpty();
        QPointer<AccountPage> self(this);
        change->setOnPressed(typed ? std::function<void()>([self] {
            if (!self)
                return;
            // The page is passed as a parameter and not captured: parameters are copied into the
            // coroutine's frame, while captures live in the lambda object, which is destroyed at
            // the end of this statement.
            auto run = [](QPointer<AccountPage> page) -> QCoro::Task<void> {
                const bool ok = co_await page->m_state->changePassword(page->m_current->text(), page->m_new->text());
                // The page is tested again because it may have closed during the request. The
                // fields are cleared only on success, so a failed attempt can be corrected, and
                // clearing them runs followState(), which removes the handler.
                if (ok && page) {
                    page->m_current->clear();
                    page->m_new->clear();
                }
            }(self);
        })
                                   : std::function<void()>());
    }
}
