/*
 * Deletes the signed-in account on the server and then clears its traces from the device. The page
 * collects the proof of identity and the confirmation word, and the state object sends them. The
 * local wipe and the sign-out follow only once the request has succeeded, so a refused deletion
 * leaves the local data alone. The page follows both its own state and the app state to keep the
 * button up to date.
 */
#include "account/delete_account_page.h"

#include "account/auth_controls.h"
#include "ui/values/user_display_name.h"
#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/outbox.h"
#include "state/app_state.h"
#include "core/pref_store.h"
#include "db/local_db.h"
#include "state/offline_sync.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds the request with one of two identity keys, never both. Spaces around a password may
// belong to it, so it stays untouched, whereas those around an address or the confirmation word
// are typing slips.
QJsonObject accountDeleteBody(const QString &identity, const QString &confirm, bool withPassword)
{
    QJsonObject body;
    body.insert(QStringLiteral("confirm"), confirm.trimmed());
    if (withPassword)
        body.insert(QStringLiteral("password"), identity);
    else
        body.insert(QStringLiteral("confirm_email"), identity.trimmed());
    return body;
}

void wipeDeletedAccount(qint64 userId)
{
    try {
        LocalDb::instance().wipeUserData();
    } catch (...) {
        // A language file that could not be wiped keeps its rows; the rest is still removed.
    }
    // The tag ties queued items to their user: id 7 gives "u:7". It must match the tag the items
    // were stored with, or they stay behind.
    const QString owner = QStringLiteral("u:%1").arg(userId);
    Outbox::instance().dropOwner(owner);
    dropPendingGradesOf(PrefStore::instance(), owner);
}

// ---------------------------------------------------------------- state

DeleteAccountPageState::DeleteAccountPageState(QWidget *page) : QObject(page), m_page(page) {}

// Runs the whole deletion. A call made while one is running returns at once, and the busy flag is
// cleared after success and failure alike if the object still exists.
QCoro::Task<void> DeleteAccountPageState::submit(QString identity, QString confirm)
{
    if (m_busy)
        co_return;
    QPointer<DeleteAccountPageState> self(this);
    AppState &state = readAppState();
    // A copy, not a reference: the id is needed after the request, when the app state may have
    // changed.
    const auto user = state.user();
    // With no user record, the identity is sent as a password.
    const bool withPassword = !user || hasPassword(*user);
    m_busy = true;
    Q_EMIT changed();
    try {
        const QJsonObject body = accountDeleteBody(identity, confirm, withPassword);
        // A failure throws from here straight to the catch block, skipping the wipe and the
        // sign-out.
        co_await ApiClient::instance().post(QStringLiteral("account_delete"), body);
        if (user)
            wipeDeletedAccount(user->id());
        co_await state.logout(true);
        // The wipe has removed queued items, so the pending count is refreshed after it.
        state.refreshPendingCount();
        if (Navigator *nav = navigatorKey())
            nav->popToFirst();
    } catch (...) {
        if (self)
            showApiError(m_page, std::current_exception());
    }
    // Going back to the first route can destroy the page, and this object with it.
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT changed();
}

// ---------------------------------------------------------------- page

DeleteAccountPage::DeleteAccountPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("account_delete")), new QWidget, parent), m_state(new DeleteAccountPageState(this))
{
    setObjectName(QStringLiteral("deleteAccountPage"));
    const Palette &pal = appPalette();
    const auto &user = readAppState().user();
    // The same test as in submit(), so the field asks for what the request will carry.
    const bool withPassword = !user || hasPassword(*user);

    auto *column = new QWidget;
    column->setMaximumWidth(520);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *warning = new ClampedText(textFor(QStringLiteral("account_delete_warning")), kit::font(14, 500), pal.text);
    auto *warnCard = new AppCard(warning, QMargins(16, 14, 16, 14), 16);
    warnCard->setColor(pal.wrongTint).setBorderColor(pal.wrong);
    warnCard->setObjectName(QStringLiteral("deleteWarning"));
    col->addWidget(warnCard);
    col->addSpacing(14);
    auto addField = [&](QLineEdit *field, const QString &labelKey) {
        auto *label = kit::label(textFor(labelKey), 13, 600, pal.textSecondary);
        col->addWidget(label);
        col->addSpacing(6);
        col->addWidget(field);
    };
    m_identity = makeAuthField(QStringLiteral("deleteIdentity"),
        textFor(withPassword ? QStringLiteral("auth_password") : QStringLiteral("auth_email")),
        withPassword ? QStringLiteral("lock") : QStringLiteral("mail"), true);
    // Hides the typed password; an e-mail address stays readable.
    if (withPassword)
        m_identity->setEchoMode(QLineEdit::Password);
    addField(m_identity, withPassword ? QStringLiteral("auth_password") : QStringLiteral("auth_email"));
    col->addSpacing(10);
    m_confirm = makeAuthField(QStringLiteral("deleteConfirm"), QStringLiteral("DELETE"), QStringLiteral("warning"), true);
    addField(m_confirm, QStringLiteral("account_type_delete"));
    col->addSpacing(14);
    m_submit = new AppButton(textFor(QStringLiteral("account_delete_confirm")), {}, BtnKind::danger);
    m_submit->setObjectName(QStringLiteral("deleteSubmit"));
    m_submit->setExpand(true);
    col->addWidget(m_submit);
    col->addStretch(1);

    auto *scroll = centredScrollColumn(column, 16, 16, 16, 32);
    auto *bodyCol = new QVBoxLayout(body());
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->addWidget(scroll);

    connect(m_state, &DeleteAccountPageState::changed, this, &DeleteAccountPage::followState);
    connect(&readAppState(), &AppState::changed, this, &DeleteAccountPage::followState);
    // Gives the button its first action, as it was created with an empty one.
    followState();
}

// Brings the button in line with the state and the connection. Offline it gets an empty function,
// so a press has nothing to run; the app state's signal brings the action back once online.
void DeleteAccountPage::followState()
{
    m_submit->setLoading(m_state->busy());
    QPointer<DeleteAccountPage> self(this);
    m_submit->setOnPressed(readAppState().online() ? std::function<void()>([self] {
        // The fields are read at the moment of the press, so the request carries the text as it
        // then stands.
        if (self)
            auto run = self->m_state->submit(self->m_identity->text(), self->m_confirm->text());
    })
                                                   : std::function<void()>());
}
