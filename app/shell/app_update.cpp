/*
 * Compares the running build with the codes the server reports and turns the outcome into a
 * notice, a bottom sheet, a blocking dialog and a settings card. checkForUpdate writes its verdict
 * to the shared UpdateNotifier, whose signals refresh the card and close the dialog; it does not
 * open the dialog itself. Preferences carry the last known limit and the codes already announced,
 * postponed or seen from one start to the next. After an update, showWhatsNew reads a JSON file
 * and lists the entries between the build last seen and this one. Modal functions are coroutines
 * that resume when their overlay finishes.
 */
#include "shell/app_update.h"

#include "api/api_client.h"
#include "core/app_paths.h"
#include "state/app_state.h"
#include "core/platform/url_launcher.h"
#include "core/pref_store.h"
#include "shell/boot.h"
#include "shell/notify_task.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/values/digits.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/json_values.h"

#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// ---------------------------------------------------------------- notifiers

UpdateNotifier &UpdateNotifier::instance()
{
    static UpdateNotifier notifier;
    return notifier;
}

void UpdateNotifier::setUpdateRequired(bool required)
{
    if (m_required == required)
        return;
    // Stored before the signal, so a slot that calls updateRequired() reads the new value.
    m_required = required;
    Q_EMIT updateRequiredChanged(required);
}

void UpdateNotifier::setUpdateAvailable(const std::optional<QString> &name)
{
    // None and an empty name are different values: an empty name still counts as an available
    // update.
    if (m_available == name)
        return;
    m_available = name;
    Q_EMIT updateAvailableChanged();
}

void UpdateNotifier::reset()
{
    // As nothing is emitted, a card already built keeps its old content until the next real
    // change.
    m_required = false;
    m_available.reset();
}

// ---------------------------------------------------------------- download page

QString downloadPageAddress()
{
    QString base = ApiClient::instance().siteBaseUrl();
    // Strips every trailing slash, so the joined address has exactly one before "download" however
    // the site address is written.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/download");
}

QCoro::Task<bool> openDownloadPage()
{
    // Strict parsing makes a malformed address invalid instead of repairing it, and the link check
    // then has to pass before anything is launched.
    const QUrl url(downloadPageAddress(), QUrl::StrictMode);
    if (!url.isValid() || !UrlLauncher::isAllowedLink(url))
        co_return false;
    // A launch that throws becomes false here, because the button handlers discard the task and
    // could not catch the exception.
    try {
        co_return co_await UrlLauncher::launch(url);
    } catch (...) {
        co_return false;
    }
}

QString updateButtonLabel(QWidget *) { return textFor(QStringLiteral("upd_download")); }

// ---------------------------------------------------------------- the check

namespace {

// A missing key reads as 0, which is below every positive build code: no limit stored, nothing
// announced, nothing postponed.
qint64 prefInt(const QString &key) { return PrefStore::instance().getInt(key).value_or(0); }

bool navigatorMounted()
{
    Navigator *nav = navigatorKey();
    return nav && nav->window();
}

// Null while no navigator is registered; callers then skip their window. Ask again after a
// co_await, since the navigator may have changed during the wait.
QWidget *navigatorContext() { return navigatorMounted() ? navigatorKey() : nullptr; }

// A bottom sheet spans the window up to its maximum width.
void fillSheetWidth(ModalOverlay *overlay, QWidget *context)
{
    // A 400 pixel window gives 400, a 1200 pixel one 560. The number repeats the maximum width
    // both sheets pass to ModalOverlay, so the two must change together.
    overlay->card()->setMinimumWidth(qMin(560, context->window()->width()));
}

} // namespace

QCoro::Task<void> checkForUpdate()
{
    try {
        UpdateNotifier &notifier = UpdateNotifier::instance();
        const qint64 build = appBuildCode;
        const qint64 stored = prefInt(updatekeys::minCode());
        // The stored limit counts before the network is asked: build 12 with a stored 15 is
        // blocked at once. If the request throws, this verdict stands; otherwise the answer below
        // replaces it.
        if (build > 0 && stored > 0 && build < stored)
            notifier.setUpdateRequired(true);

        ApiQuery query;
        query.append({QStringLiteral("build"), QStringLiteral("windows")});
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("app_version"), query);
        // An answer that is not an object becomes an empty object here rather than an error.
        const QJsonObject answer = data.toObject();
        const qint64 latest = asInt(answer.value(QLatin1String("latest_code")));
        const qint64 minCode = asInt(answer.value(QLatin1String("min_code")));
        const QJsonValue nameValue = answer.value(QLatin1String("latest_name"));
        const std::optional<QString> latestName =
            nameValue.isUndefined() || nameValue.isNull() ? std::nullopt : std::optional<QString>(asText(nameValue));
        // A build without a positive code cannot be compared, so it stops before preferences or
        // notifier take anything from the answer.
        if (appBuildCode < 1)
            co_return;

        // Written even when the limit has dropped, so a later start without a connection uses the
        // newest known value.
        PrefStore::instance().setInt(updatekeys::minCode(), minCode);
        // A limit below 1 blocks nothing. Otherwise the limit itself is still allowed: build 12
        // passes with a limit of 12 and is blocked with 13.
        notifier.setUpdateRequired(minCode >= 1 && build < minCode);
        if (build < latest)
            notifier.setUpdateAvailable(latestName.value_or(QString::number(latest)));
        else
            notifier.setUpdateAvailable(std::nullopt);
        // A blocked build is not also offered the optional sheet, and a current one has nothing to
        // be offered.
        if (notifier.updateRequired() || build >= latest)
            co_return;

        // Announces each newest code once: with 14 stored and 15 reported the notice appears and
        // 15 is saved, so the next check stays quiet. Without a navigator nothing is saved and a
        // later check can still announce it.
        if (prefInt(updatekeys::notifiedCode()) < latest && navigatorMounted()) {
            PrefStore::instance().setInt(updatekeys::notifiedCode(), latest);
            const QString title = textFor(QStringLiteral("upd_title"));
            const QString body = textFor(QStringLiteral("upd_body"), {{QStringLiteral("v"), latestName.value_or(QString())}});
            // Not awaited, so the sheet below does not wait for the notice to end.
            auto notice = showUpdateNotice(title, body);
        }
        // Postponing 15 silences the sheet for 15 only; when 16 is reported it appears again.
        if (prefInt(updatekeys::skippedCode()) >= latest)
            co_return;
        QWidget *context = navigatorContext();
        if (!context)
            co_return;
        const std::optional<bool> postponed = co_await showUpdateSheet(context, latestName.value_or(QString()));
        // Only "later" is remembered. After the download button or any other way of closing, the
        // next check may offer the same version again.
        if (postponed.value_or(false))
            PrefStore::instance().setInt(updatekeys::skippedCode(), latest);
    } catch (...) {
        // An unreachable server or an odd answer: the next start asks again.
    }
}

// ---------------------------------------------------------------- update sheet

QCoro::Task<std::optional<bool>> showUpdateSheet(QWidget *context, QString versionName)
{
    if (!context || !context->window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    // The buttons are built before the overlay that will contain them, so they share this cell,
    // which is filled once the overlay exists. The QPointer inside turns null when the overlay is
    // deleted.
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    auto *content = new QWidget;
    QVBoxLayout *col = dialogColumn(content, QStringLiteral("system_update"), pal.accent,
                                    textFor(QStringLiteral("upd_title")),
                                    textFor(QStringLiteral("upd_body"), {{QStringLiteral("v"), versionName}}));
    col->addSpacing(18);
    auto *download = new AppButton(updateButtonLabel(context), [holder] {
        // The holder is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in this local lambda, which is gone once the click handler
        // returns, while the coroutine may still be waiting.
        auto open = [](std::shared_ptr<QPointer<ModalOverlay>> h) -> QCoro::Task<void> {
            co_await openDownloadPage();
            // The user may have closed the sheet while the browser was starting, so it must still
            // exist and be unfinished.
            if (*h && !(*h)->isFinished())
                (*h)->finish(false);
        };
        auto task = open(holder);
    });
    download->setIconName(QStringLiteral("download")).setExpand(true);
    download->setObjectName(QStringLiteral("updDownload"));
    col->addWidget(download);
    col->addSpacing(6);
    auto *later = new AppButton(textFor(QStringLiteral("upd_later")), [holder] {
        if (*holder)
            (*holder)->finish(true);
    }, BtnKind::ghost);
    later->setExpand(true);
    later->setObjectName(QStringLiteral("updLater"));
    col->addWidget(later);
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::bottom, 560);
    overlay->setObjectName(QStringLiteral("qvUpdateSheet"));
    fillSheetWidth(overlay, context);
    *holder = overlay;
    const QVariant result = co_await runModal(overlay);
    // An invalid result means no button answered. toBool() would turn it into false, the download
    // button's answer, so it is sorted out first.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

// ---------------------------------------------------------------- update-required dialog

namespace {

// The open update-required dialog; at most one.
QPointer<ModalOverlay> g_requiredDialog;

// A dialog that neither the backdrop nor the back key closes.
class BlockingOverlay : public ModalOverlay {
public:
    using ModalOverlay::ModalOverlay;

protected:
    // Accepts the press without calling ModalOverlay's handler, and the event does not travel on
    // to the parent.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back)
            e->accept();
        else
            QWidget::keyPressEvent(e);
    }
};

} // namespace

// An overlay that has finished but is not yet deleted counts as closed, so it does not hold back a
// new dialog.
bool updateRequiredDialogOpen() { return g_requiredDialog && !g_requiredDialog->isFinished(); }

QCoro::Task<void> showUpdateRequired()
{
    if (updateRequiredDialogOpen() || !navigatorMounted())
        co_return;
    QWidget *context = navigatorContext();
    const Palette &pal = appPalette();
    auto *content = new QWidget;
    QVBoxLayout *col = dialogColumn(content, QStringLiteral("system_update"), pal.accent,
                                    textFor(QStringLiteral("upd_required_title")),
                                    textFor(QStringLiteral("upd_required_body")));
    col->addSpacing(18);
    // Opens the page but does not finish the dialog, which stays up until the notifier withdraws
    // the requirement.
    auto *download = new AppButton(updateButtonLabel(context), [] { auto open = openDownloadPage(); });
    download->setIconName(QStringLiteral("download")).setExpand(true);
    download->setObjectName(QStringLiteral("updDownload"));
    col->addWidget(download);
    auto *overlay = new BlockingOverlay(context->window(), content, ModalOverlay::Placement::centre, 440);
    overlay->setObjectName(QStringLiteral("qvUpdateRequired"));
    // The server may lower its limit again while the dialog is up: then the build is usable.
    QPointer<ModalOverlay> guard(overlay);
    // Using the overlay as context ends the connection together with it.
    QObject::connect(&UpdateNotifier::instance(), &UpdateNotifier::updateRequiredChanged, overlay, [guard](bool required) {
        if (!required && guard)
            guard->finish();
    });
    // The notifier signals changes only. If the requirement is already lifted, no signal would
    // come to close the dialog, so it is dropped before it runs.
    if (!UpdateNotifier::instance().updateRequired()) {
        delete overlay;
        co_return;
    }
    // No co_await lies between the check for an open dialog and this line, so a second call on the
    // same thread cannot slip in and open another.
    g_requiredDialog = overlay;
    co_await runModal(overlay);
}

// ---------------------------------------------------------------- what is new

namespace {
// Holds the override for the file's location; empty selects the bundled asset.
QString &whatsNewPath()
{
    static QString path;
    return path;
}
} // namespace

QString whatsNewFile()
{
    return whatsNewPath().isEmpty() ? AppPaths::assetPath(QStringLiteral("whats_new.json")) : whatsNewPath();
}

void setWhatsNewFile(const QString &path) { whatsNewPath() = path; }

QStringList whatsNewLines(const QJsonObject &entries, int seen, int build, const QString &langCode)
{
    QList<int> codes;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        bool ok = false;
        const int code = it.key().trimmed().toInt(&ok);
        // With seen 10 and build 12, the keys 9, 11, 12 and 13 leave 11 and 12: the build last
        // seen is excluded, the running one included.
        if (ok && code > seen && code <= build)
            codes.append(code);
    }
    // The object's keys are ordered as text, where "10" comes before "9", so the codes are sorted
    // as numbers.
    std::sort(codes.begin(), codes.end(), std::greater<int>());
    QStringList lines;
    for (int code : codes) {
        const QJsonObject entry = entries.value(QString::number(code)).toObject();
        QJsonValue list = entry.value(langCode);
        // English steps in only when the language has no array. An empty array is accepted as it
        // is and adds no lines.
        if (!list.isArray())
            list = entry.value(QLatin1String("en"));
        for (const QJsonValue &line : list.toArray()) {
            // Blank strings and other value types are dropped; lines that stay keep their
            // surrounding spaces.
            if (line.isString() && !line.toString().trimmed().isEmpty())
                lines.append(line.toString());
        }
    }
    return lines;
}

QCoro::Task<void> showWhatsNew(AppState &)
{
    if (appBuildCode <= 0)
        co_return;
    PrefStore &prefs = PrefStore::instance();
    // Read before it is overwritten on the next line. The new code is saved ahead of every later
    // exit, so an unreadable file or a missing navigator does not bring the list back at the next
    // start.
    const std::optional<qint64> seen = prefs.getInt(updatekeys::whatsNewSeenCode());
    prefs.setInt(updatekeys::whatsNewSeenCode(), appBuildCode);
    // A first start has no stored code and only records one. A return to an older build also just
    // records it, so updating again later lists the entries in between once more.
    if (!seen || *seen >= appBuildCode)
        co_return;
    QFile file(whatsNewFile());
    if (!file.open(QIODevice::ReadOnly))
        co_return;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        co_return;
    QWidget *context = navigatorContext();
    if (!context)
        co_return;
    // The overlay languages read the English lines.
    const QString lang = langName(uiLang());
    const QStringList lines = whatsNewLines(doc.object(), int(*seen), appBuildCode, lang);
    if (lines.isEmpty())
        co_return;

    const Palette &pal = appPalette();
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new IconBadge(QStringLiteral("auto_awesome"), pal.accent, 50), 0, Qt::AlignHCenter);
    col->addSpacing(12);
    auto *title = kit::label(textFor(QStringLiteral("new_title")), 17, 900, pal.text);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *version = kit::label(codeText(appVersionName), 12, 400, pal.textMuted);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    col->addWidget(version);
    col->addSpacing(14);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("whatsNewLines"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const QString &line : lines) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new IconView(QStringLiteral("check_circle"), pal.success, 20), 0, Qt::AlignTop);
        auto *text = kit::label(line, 13.5, 400, pal.text);
        text->setObjectName(QStringLiteral("whatsNewLine"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The sheet takes at most 80 % of the window; the lines scroll inside what remains.
    const int windowHeight = context->window()->height();
    // A window 1000 high allows 800 - 230 = 570 for the lines; one 400 high would leave 90, so the
    // floor of 120 applies.
    scroll->setMaximumHeight(qMax(120, int(windowHeight * 0.8) - 230));
    // A short list gets its full height and needs no scrolling, while a long one is held to the
    // maximum, which keeps the minimum from exceeding it.
    scroll->setMinimumHeight(qMin(list->sizeHint().height(), scroll->maximumHeight()));
    col->addWidget(scroll, 1);
    col->addSpacing(16);
    auto *ok = new AppButton(textFor(QStringLiteral("new_ok")), [holder] {
        if (*holder)
            (*holder)->finish(true);
    });
    ok->setExpand(true);
    ok->setObjectName(QStringLiteral("newOk"));
    col->addWidget(ok);
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::bottom, 560);
    overlay->setObjectName(QStringLiteral("qvWhatsNew"));
    fillSheetWidth(overlay, context);
    *holder = overlay;
    co_await runModal(overlay);
}

// ---------------------------------------------------------------- settings page notice

QString updatePageAddress(const QString &versionName, int buildCode)
{
    QString base = ApiClient::instance().siteBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Form encoding of a query value, written out because QUrlQuery leaves a space as "%20".
    QString name = QString::fromLatin1(versionName.toUtf8().toPercentEncoding());
    // Only real spaces are affected, because a literal plus is already "%2B" and a percent sign
    // "%25" by now: "1.2 beta+3" becomes "1.2+beta%2B3".
    name.replace(QStringLiteral("%20"), QStringLiteral("+"));
    return base + QStringLiteral("/download?n=") + name + QStringLiteral("&v=") + QString::number(buildCode);
}

QCoro::Task<void> openUpdatePage()
{
    const QUrl url(updatePageAddress(appVersionName, appBuildCode), QUrl::StrictMode);
    if (!url.isValid() || !UrlLauncher::isAllowedLink(url))
        co_return;
    try {
        co_await UrlLauncher::launch(url);
    } catch (...) {
    }
}

UpdateNoticeCard::UpdateNoticeCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("updateNoticeCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    connect(&UpdateNotifier::instance(), &UpdateNotifier::updateAvailableChanged, this, &UpdateNoticeCard::rebuild);
    // The signal covers later changes only, so the version already known is picked up here.
    rebuild();
}

void UpdateNoticeCard::rebuild()
{
    m_shown = UpdateNotifier::instance().updateAvailable();
    if (m_card) {
        // deleteLater waits for the event loop, so the old card is hidden first and does not show
        // beside its replacement.
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    // Without a version the whole widget hides and takes no room in the surrounding layout.
    setVisible(m_shown.has_value());
    if (!m_shown)
        return;
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new IconView(QStringLiteral("system_update"), pal.accent, 24));
    auto *title = kit::label(textFor(QStringLiteral("upd_title")), 16, 800, pal.text);
    head->addWidget(title, 1);
    col->addLayout(head);
    auto *body = new ClampedText(textFor(QStringLiteral("upd_body"), {{QStringLiteral("v"), *m_shown}}),
        kit::font(14), pal.textMuted);
    body->setObjectName(QStringLiteral("updBody"));
    col->addWidget(body);
    col->addSpacing(4);
    auto *download = new AppButton(updateButtonLabel(this), [] { auto open = openDownloadPage(); });
    download->setIconName(QStringLiteral("download")).setExpand(true);
    download->setObjectName(QStringLiteral("updNoticeDownload"));
    col->addWidget(download);
    m_card = makeTintCard(inner, QMargins(16, 16, 16, 16));
    auto *box = new QWidget;
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 12);
    boxCol->addWidget(m_card);
    // From here m_card means the outer box, which owns the tinted card and adds the 12 pixel gap
    // below it. The next rebuild thus removes both; keeping the inner card would leave an empty
    // box behind each time.
    m_card = box;
    layout()->addWidget(box);
}
