/*
 * Shows teachers a list of video clips and lets them upload new ones and edit, hide or delete
 * their own. The state object holds the list and the form's values, sends the requests and emits
 * changed(); the page answers by building its whole content again from that state. For messages
 * and dialogs the state calls functions that the page's constructor installs. Loading starts when
 * the page is first shown and again when the user or role changes. Coroutines can outlive the
 * page, so they check a QPointer and the closed flag before touching the state after an await.
 */
#include "videos/teacher_clips_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "api/api_errors.h"
#include "api/api_uploads.h"
#include "ui/learning/clip_player/clip_controls.h"
#include "state/app_state.h"
#include "state/teacher_role.h"
#include "core/platform/file_selector.h"
#include "core/platform/url_launcher.h"
#include "core/ui_language_state.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "videos/video_form_parts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Accepts the id as a number or as text: 12, "12" and " 12 " all give 12. Text such as "12a", a
// missing id or any other type gives 0.
qint64 teacherClipId(const QJsonObject &clip)
{
    const QJsonValue id = clip.value(QStringLiteral("id"));
    if (id.isDouble())
        return asWhole(id, wholeInt64Range).value_or(0);
    if (id.isString()) {
        bool ok = false;
        const qint64 v = id.toString().trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

// Only a JSON true counts as active; 1, "true" or a missing key count as hidden.
bool teacherClipActive(const QJsonObject &clip) { return clip.value(QStringLiteral("is_active")) == QJsonValue(true); }

// Null, booleans and missing keys give an empty text, so callers only have to test for empty.
QString teacherText(const QJsonObject &map, const QString &key)
{
    const QJsonValue v = map.value(key);
    return v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble()) : QString());
}

QString teacherFileName(const QString &path) { return QFileInfo(path).fileName(); }

// The subcategory drop-down: none first, then each subcategory by its Persian name.
QComboBox *teacherSubcategoryBox(const QList<QJsonObject> &subcategories, const std::optional<QString> &current)
{
    // The item data is the Persian name in every interface language, because that is the value
    // stored and sent; only the visible label follows the language.
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("tclipsSubcategory"));
    // The empty item data stands for no subcategory; the handlers and the upload treat an empty
    // value that way.
    box->addItem(textFor(QStringLiteral("w_myclips_subcategory_none")), QString());
    int selected = 0;
    for (const QJsonObject &s : subcategories) {
        const QString value = teacherText(s, QStringLiteral("name_fa"));
        box->addItem(subcategoryLabel(s, QStringLiteral("name_fa"), QStringLiteral("name_en"), QStringLiteral("name_de")), value);
        // The item just added is the last one, so the first subcategory has index 1. A current
        // value that matches none leaves index 0.
        if (current && !current->isEmpty() && value == *current)
            selected = box->count() - 1;
    }
    box->setCurrentIndex(selected);
    const Palette &pal = appPalette();
    box->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                      "padding: 4px 10px; } QComboBox QAbstractItemView { background: %1; color: %2; }")
                           .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    // Sizes the box by a fixed minimum of characters, so a long subcategory name does not widen
    // the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

} // namespace

// Falls back to "de" without a user and when the profile's value is missing or blank.
QString teachLangOf(const std::optional<UserProfile> &user)
{
    if (!user)
        return QStringLiteral("de");
    const QString code = asText(user->map().value(QStringLiteral("teach_lang"))).trimmed();
    return code.isEmpty() ? QStringLiteral("de") : code;
}

// Takes the first non-empty text: the English or German key for those interface languages, then
// baseKey, "name" and "subcategory". With English chosen and an empty enKey, for example, the text
// under baseKey is shown. Empty when nothing fits.
QString subcategoryLabel(const QJsonObject &map, const QString &baseKey, const QString &enKey, const QString &deKey)
{
    const Lang lang = uiLang();
    if (lang == Lang::en || lang == Lang::de) {
        const QString v = teacherText(map, lang == Lang::en ? enKey : deKey);
        if (!v.isEmpty())
            return v;
    }
    for (const QString &key : {baseKey, QStringLiteral("name"), QStringLiteral("subcategory")}) {
        const QString v = teacherText(map, key);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

// For display only: requests carry the plain level code, also for Chinese.
QString teacherLevelLabel(const QString &level, const QString &teachLang)
{
    return teachLang == QLatin1String("zh") ? hskLevelName(level, teachLang) : level;
}

// --- TeacherClipsPageState ---

TeacherClipsPageState::TeacherClipsPageState(QObject *parent) : QObject(parent)
{
    // The default way to choose files. It is a member so that pickVideos() awaits whatever
    // function is set here.
    pickFiles = []() -> QCoro::Task<QStringList> {
        FileSelector::Options options;
        options.title = textFor(QStringLiteral("einb_pick_video"));
        options.filters = {QStringLiteral("Video (*.mp4 *.mov *.mkv *.webm *.m4v)")};
        co_return co_await FileSelector::openFiles(options);
    };
}

// A QPointer to this object is cleared only in ~QObject, which runs later; the flag marks the
// object as closed before that.
TeacherClipsPageState::~TeacherClipsPageState() { m_closed = true; }

// The leading :: is needed: without it the method would call itself without end.
bool TeacherClipsPageState::isTeacher() { return ::isTeacher(); }

QString TeacherClipsPageState::teachLang() const { return teachLangOf(AppState::instance().user()); }

// Fetches the clips, then the subcategories, then the levels, and announces the result once at the
// end. A failure of the clips request sets error and ends the load, while the other two are
// optional and leave the earlier values. The old clip list stays in place while a reload runs, so
// the page keeps showing it.
QCoro::Task<void> TeacherClipsPageState::load()
{
    // The teachers' pool is asked for by teachers only.
    if (!isTeacher())
        co_return;
    QPointer<TeacherClipsPageState> self(this);
    // Each load takes the next number, and an older one stops when it sees a newer number. If load
    // 4 is still waiting when load 5 starts, the answer or error of load 4 is dropped.
    const quint64 seq = ++m_loadSeq;
    error = nullptr;
    if (!m_closed)
        Q_EMIT changed();
    QList<QJsonObject> list;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("teacher_clips_list"));
        list = asMapItems(asJsonMapOrEmpty(data).value(QStringLiteral("clips")));
    } catch (...) {
        if (self && !self->m_closed && seq == self->m_loadSeq) {
            self->error = std::current_exception();
            Q_EMIT self->changed();
        }
        co_return;
    }
    // Checked after each await, since the object may be gone or a newer load may have started.
    if (!self || self->m_closed || seq != self->m_loadSeq)
        co_return;
    self->clips = list;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("admin_shadowing_subcategories"));
        if (self && data.isArray())
            self->subcategories = asMapItems(data);
    } catch (...) {
        // The earlier list stays.
    }
    if (!self || self->m_closed || seq != self->m_loadSeq)
        co_return;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("lang_levels"));
        if (self) {
            // The answer maps a language code to its list of levels; entries that give no text are
            // left out.
            const QJsonValue forLang = asJsonMapOrEmpty(data).value(self->teachLang());
            QStringList offered;
            if (forLang.isArray())
                for (const QJsonValue &v : forLang.toArray())
                    if (!asText(v).isEmpty())
                        offered << asText(v);
            // An empty offer changes nothing. Otherwise the chosen level must be one of the
            // offered ones: with "B1" chosen and "1", "2" offered, the choice moves to "1".
            if (!offered.isEmpty()) {
                self->levels = offered;
                if (!offered.contains(self->level))
                    self->level = offered.first();
            }
        }
    } catch (...) {
        // The levels keep their values.
    }
    if (!self || self->m_closed || seq != self->m_loadSeq)
        co_return;
    Q_EMIT self->changed();
}

// A new selection replaces the earlier files as a whole. An empty one, as after cancelling, leaves
// them as they are.
QCoro::Task<void> TeacherClipsPageState::pickVideos()
{
    QPointer<TeacherClipsPageState> self(this);
    try {
        const QStringList picked = co_await pickFiles();
        if (!picked.isEmpty() && self && !self->m_closed) {
            self->files = picked;
            Q_EMIT self->changed();
        }
    } catch (...) {
        if (self && !self->m_closed && self->toast)
            self->toast(textFor(QStringLiteral("einb_pick_failed")), true);
    }
}

// Uploads the chosen files one after another. A file that fails does not stop the run; the errors
// are collected and only the last one is shown at the end. Returns at once while another run is
// active.
QCoro::Task<void> TeacherClipsPageState::upload()
{
    if (uploading || m_closed || !isTeacher())
        co_return;
    if (files.isEmpty()) {
        if (toast)
            toast(textFor(QStringLiteral("w_myclips_no_file")), true);
        co_return;
    }
    QPointer<TeacherClipsPageState> self(this);
    // The run works on its own copies, so it does not depend on the object while requests are
    // awaited.
    const QStringList copy = files;
    const QString tooBig = textFor(QStringLiteral("w_myclips_too_big"));
    // Taken when the run starts: the fields are disabled meanwhile.
    const QString runScript = script.trimmed();
    const QString runScriptEn = scriptEn.trimmed();
    const QString runLevel = level;
    const std::optional<QString> runSubcategory = subcategory;
    // Set before the first await, so a second call during the run ends at the check above.
    uploading = true;
    Q_EMIT changed();
    // At most one of these two is set: lastText for a file that is too large, lastError for any
    // other failure. Each new failure clears the other one, so the pair describes the latest
    // failure.
    std::optional<QString> lastText;
    std::exception_ptr lastError;
    int succeeded = 0;
    // Only the progress needs the object. Everything else in the loop is local, so the remaining
    // files are still sent after the page has been closed.
    for (int i = 0; i < copy.size(); ++i) {
        if (self && !self->m_closed) {
            // Counts from 1, as it is shown: the first of three files is 1.
            self->progress = i + 1;
            Q_EMIT self->changed();
        }
        const QString path = copy.at(i);
        const QFileInfo info(path);
        if (!info.isFile()) {
            lastText.reset();
            lastError = std::make_exception_ptr(
                ApiRequestFailure(ApiRequestFailure::Kind::File, QStringLiteral("cannot read the video file")));
            continue;
        }
        // Checked before any request: the server refuses larger files anyway.
        if (info.size() > kMaxUploadBytes) {
            lastError = nullptr;
            lastText = teacherFileName(path) + QLatin1Char(' ') + tooBig;
            continue;
        }
        ApiFields fields {{QStringLiteral("level"), runLevel}};
        // A script belongs to one clip, so with several files neither script is sent, even if text
        // is still in the fields.
        if (copy.size() == 1) {
            if (!runScript.isEmpty())
                fields.append({QStringLiteral("script"), runScript});
            if (!runScriptEn.isEmpty())
                fields.append({QStringLiteral("script_en"), runScriptEn});
        }
        if (runSubcategory && !runSubcategory->isEmpty())
            fields.append({QStringLiteral("subcategory"), *runSubcategory});
        try {
            const QString endpoint = QStringLiteral("teacher_clips_upload");
            const QString part = QStringLiteral("video");
            co_await apiUploadFile(endpoint, fields, part, path);
            succeeded += 1;
        } catch (...) {
            lastText.reset();
            lastError = std::current_exception();
        }
    }
    // The run is over; without a live, open object there is nothing left to reset or show.
    if (!self || self->m_closed)
        co_return;
    self->uploading = false;
    self->progress.reset();
    // One success is enough to clear the files and scripts, including the files that failed. If
    // every file failed, the form keeps its content for another try. Level and subcategory stay in
    // both cases.
    if (succeeded > 0) {
        self->files.clear();
        self->script.clear();
        self->scriptEn.clear();
    }
    Q_EMIT self->changed();
    if (succeeded > 0) {
        if (self->toast)
            self->toast(copy.size() == 1 ? textFor(QStringLiteral("tclips_added"))
                                         : textFor(QStringLiteral("tclips_multi_done")) + QStringLiteral(": ")
                                               + countOfTotal(succeeded, copy.size()),
                        false);
        // Started but not awaited: a QCoro task begins at once and runs on after the task object
        // is dropped. The messages below therefore do not wait for the new list.
        auto reloading = self->load();
    }
    // Can follow a success message. With three files of which the second is too large, the first
    // toast counts 2 of 3 and this one names the second file.
    if (lastText) {
        if (self->toast)
            self->toast(*lastText, true);
    } else if (lastError && self->apiError) {
        self->apiError(lastError);
    }
}

// The common end of editing and toggling: posts the body and loads the list again, so the page
// shows what the server has stored. On failure the error is reported and the list stays unchanged.
QCoro::Task<void> TeacherClipsPageState::sendUpdate(QJsonObject body)
{
    QPointer<TeacherClipsPageState> self(this);
    try {
        const QString action = QStringLiteral("teacher_clips_update");
        co_await ApiClient::instance().post(action, body);
    } catch (...) {
        if (self && !self->m_closed && self->apiError)
            self->apiError(std::current_exception());
        co_return;
    }
    if (self && !self->m_closed)
        co_await self->load();
}

// Does nothing without an askEdit function, and stops without a request when the dialog gives no
// result.
QCoro::Task<void> TeacherClipsPageState::editClip(QJsonObject clip)
{
    if (!askEdit || !isTeacher())
        co_return;
    QPointer<TeacherClipsPageState> self(this);
    const std::optional<TeacherClipEdit> edit = co_await askEdit(clip);
    if (!edit || !self || self->m_closed)
        co_return;
    // The update carries all editable fields and not only the changed ones. is_active is taken
    // from the clip as it was, so an edit does not show or hide it.
    QJsonObject body {{QStringLiteral("id"), teacherClipId(clip)},
                      {QStringLiteral("level"), edit->level},
                      {QStringLiteral("script"), edit->script.trimmed()},
                      {QStringLiteral("script_fa"), edit->scriptFa.trimmed()},
                      {QStringLiteral("script_en"), edit->scriptEn.trimmed()},
                      {QStringLiteral("subcategory"), edit->subcategory},
                      {QStringLiteral("is_active"), teacherClipActive(clip)}};
    co_await self->sendUpdate(body);
}

// Sends the clip's present values with only is_active turned round, as the update request is the
// same one that editing uses.
QCoro::Task<void> TeacherClipsPageState::toggleActive(QJsonObject clip)
{
    if (!isTeacher())
        co_return;
    const QJsonValue script = clip.value(QStringLiteral("script"));
    QJsonObject body {{QStringLiteral("id"), teacherClipId(clip)},
                      {QStringLiteral("level"), clip.value(QStringLiteral("level"))},
                      {QStringLiteral("script"), script.isUndefined() ? QJsonValue(QJsonValue::Null) : script},
                      {QStringLiteral("script_fa"), teacherText(clip, QStringLiteral("script_fa"))},
                      {QStringLiteral("script_en"), teacherText(clip, QStringLiteral("script_en"))},
                      {QStringLiteral("subcategory"), teacherText(clip, QStringLiteral("subcategory"))},
                      {QStringLiteral("is_active"), !teacherClipActive(clip)}};
    co_await sendUpdate(body);
}

// Without an askDelete function the clip is deleted with no question. After the server has
// confirmed, the clip is taken out of the local list and no reload is made.
QCoro::Task<void> TeacherClipsPageState::deleteClip(QJsonObject clip)
{
    if (!isTeacher())
        co_return;
    QPointer<TeacherClipsPageState> self(this);
    if (askDelete) {
        const bool confirmed = co_await askDelete();
        if (!confirmed || !self || self->m_closed)
            co_return;
    }
    const qint64 id = teacherClipId(clip);
    try {
        const QString action = QStringLiteral("teacher_clips_delete");
        const QJsonObject body {{QStringLiteral("id"), id}};
        co_await ApiClient::instance().post(action, body);
    } catch (...) {
        if (self && !self->m_closed && self->apiError)
            self->apiError(std::current_exception());
        co_return;
    }
    // The list is optional and may not be there, so it is tested before it is changed.
    if (!self || self->m_closed || !self->clips)
        co_return;
    // Compares the JSON values as they are, not the converted ids, so a number does not match the
    // same id written as text.
    const QJsonValue key = clip.value(QStringLiteral("id"));
    self->clips->removeIf([&key](const QJsonObject &c) { return c.value(QStringLiteral("id")) == key; });
    Q_EMIT self->changed();
}

QCoro::Task<void> TeacherClipsPageState::openVideo(QJsonObject clip)
{
    QPointer<TeacherClipsPageState> self(this);
    // Strict mode makes a malformed address invalid instead of repairing it.
    const QUrl url(teacherText(clip, QStringLiteral("video_url")).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Another teacher's address: only web addresses are handed to the browser.
    bool opened = false;
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        try {
            opened = co_await UrlLauncher::launch(url);
        } catch (...) {
            opened = false;
        }
    }
    if (!opened && self && !self->m_closed && self->toast)
        self->toast(textFor(QStringLiteral("einb_open_failed")), true);
}

// --- TeacherClipsPage ---

TeacherClipsPage::TeacherClipsPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("tclips_title")), new QWidget, parent), m_state(new TeacherClipsPageState(this))
{
    setObjectName(QStringLiteral("teacherClipsPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // The functions below are called from coroutines that may resume after the page is gone, so
    // they hold a QPointer and test it. askDelete then answers no and askEdit gives no result,
    // which ends the action.
    QPointer<TeacherClipsPage> page(this);
    m_state->toast = [page](const QString &text, bool error) {
        if (page)
            showToast(page, text, error);
    };
    m_state->apiError = [page](const std::exception_ptr &error) {
        if (page)
            showApiError(page, error);
    };
    m_state->askDelete = [page]() -> QCoro::Task<bool> {
        if (!page)
            co_return false;
        const QString title = textFor(QStringLiteral("w_myclips_delete"));
        const QString message = textFor(QStringLiteral("tclips_delete_confirm"));
        co_return co_await confirmDialog(page, title, message, true, title);
    };
    m_state->askEdit = [page](QJsonObject clip) -> QCoro::Task<std::optional<TeacherClipEdit>> {
        if (!page)
            co_return std::nullopt;
        co_return co_await page->showEditDialog(clip);
    };
    connect(m_state, &TeacherClipsPageState::changed, this, &TeacherClipsPage::rebuild);
    m_wasTeacher = TeacherClipsPageState::isTeacher();
    // The role and generation at this moment are what onAppStateChanged() compares with later.
    m_generation = AppState::instance().generation();
    connect(&AppState::instance(), &AppState::changed, this, &TeacherClipsPage::onAppStateChanged);
}

// The state is a child and is destroyed only later, in ~QObject. Closing it first keeps resumed
// coroutines and rebuild() from working on a page that is being taken down.
TeacherClipsPage::~TeacherClipsPage() { m_state->close(); }

// Only the first show builds the content and starts loading; later ones change nothing. rebuild()
// comes first because maybeLoad() returns without a signal when the user is no teacher, and the
// gate would not be drawn.
void TeacherClipsPage::showEvent(QShowEvent *e)
{
    TitledPage::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    rebuild();
    maybeLoad();
}

// Starts at most one load per generation of the app state. The generation is noted before the
// load, so a failed load is not repeated from here; the error view's retry calls load() directly.
void TeacherClipsPage::maybeLoad()
{
    if (!m_started || !TeacherClipsPageState::isTeacher())
        return;
    const quint64 generation = AppState::instance().generation();
    if (m_loadedFor == generation)
        return;
    m_loadedFor = generation;
    auto loading = m_state->load();
}

// Signed out, another user, or the role changed while the page is open: the gate is drawn again,
// and a teacher who was not shown the list yet gets it loaded.
void TeacherClipsPage::onAppStateChanged()
{
    const bool teacher = TeacherClipsPageState::isTeacher();
    const quint64 generation = AppState::instance().generation();
    // The app state also signals changes that do not matter here; ignoring them avoids a needless
    // rebuild and reload.
    if (teacher == m_wasTeacher && generation == m_generation)
        return;
    m_wasTeacher = teacher;
    m_generation = generation;
    // The new values are already noted; the first show will draw and load with them.
    if (!m_started)
        return;
    rebuild();
    maybeLoad();
}

// Replaces the whole content by the view that fits the state. The order of the tests matters: the
// teacher gate comes before everything, an error hides a list loaded earlier, and the loading view
// appears only while there has been no list at all.
void TeacherClipsPage::rebuild()
{
    if (m_state->isClosed())
        return;
    if (m_content) {
        // The old content is hidden at once but deleted later, because this can run inside a click
        // handler of one of its own widgets, such as a level chip. Deleting it directly would
        // destroy the sender during its call.
        m_content->hide();
        m_content->deleteLater();
    }
    QWidget *content = nullptr;
    if (!TeacherClipsPageState::isTeacher()) {
        auto *panel = new MessagePanel(QStringLiteral("lock"), textFor(QStringLiteral("w_admin_access_denied_title")),
                                       textFor(QStringLiteral("w_admin_access_denied_sub")));
        panel->setObjectName(QStringLiteral("tclipsDenied"));
        content = panel;
    } else if (m_state->error) {
        // A retry clears the error and emits changed() before its first request, so this view is
        // replaced right away.
        auto *view = new ErrorView(m_state->error, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("tclipsError"));
        content = view;
    } else if (!m_state->clips) {
        content = new LoadingView();
        content->setObjectName(QStringLiteral("tclipsLoading"));
    } else {
        content = buildList();
    }
    m_content = content;
    m_box->addWidget(content);
    content->show();
}

// Needs a loaded list: it reads m_state->clips without a test, which rebuild() has made before.
QWidget *TeacherClipsPage::buildList()
{
    const Palette &pal = appPalette();
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(16, 12, 16, 28);
    col->setSpacing(12);
    auto *chip = new LearnLangChip(m_state->teachLang());
    col->addWidget(chip, 0, Qt::AlignLeading);
    col->addWidget(kit::label(textFor(QStringLiteral("tclips_title")), 20, 900, pal.text));
    auto *sub = kit::label(textFor(QStringLiteral("tclips_subtitle")), 13, 500, pal.textMuted);
    sub->setWordWrap(true);
    col->addWidget(sub);
    col->addWidget(buildUploadCard());
    if (m_state->clips->isEmpty()) {
        auto *empty = new MessagePanel(QStringLiteral("movie"), textFor(QStringLiteral("tclips_empty")));
        empty->setObjectName(QStringLiteral("tclipsEmpty"));
        col->addWidget(empty);
    } else {
        for (const QJsonObject &clip : *m_state->clips)
            col->addWidget(buildClipCard(clip));
    }
    col->addStretch();
    column->setMaximumWidth(760);
    QScrollArea *scroll = centredScrollColumn(column, 0, 0, 0, 0);
    scroll->setObjectName(QStringLiteral("tclipsList"));
    return scroll;
}

// Builds the form from the state each time. Whatever the user enters must therefore be written
// back to the state, or the next rebuild would lose it.
QWidget *TeacherClipsPage::buildUploadCard()
{
    const Palette &pal = appPalette();
    TeacherClipsPageState &s = *m_state;
    const QString teachLang = s.teachLang();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(QStringLiteral("upload"), pal.accent, 20));
    head->addWidget(kit::label(textFor(QStringLiteral("w_myclips_upload_heading")), 16, 800, pal.text), 1);
    col->addLayout(head);
    auto *hint = kit::label(textFor(QStringLiteral("tclips_upload_hint")), 12, 500, pal.textMuted);
    hint->setWordWrap(true);
    col->addWidget(hint);

    // No file shows the prompt, one file its name, and several their number, so three files read
    // as 3 in the interface's digits.
    const QString pickLabel = s.files.isEmpty() ? textFor(QStringLiteral("einb_pick_video"))
        : s.files.size() == 1                   ? teacherFileName(s.files.first())
                                                : localizeDigits(int(s.files.size()));
    auto *pick = new AppButton(pickLabel,
                               s.uploading ? std::function<void()>() : std::function<void()>([this] { auto p = m_state->pickVideos(); }),
                               BtnKind::secondary);
    pick->setIconName(QStringLiteral("video_file"));
    pick->setObjectName(QStringLiteral("tclipsPick"));
    col->addWidget(pick, 0, Qt::AlignLeading);
    auto *optional = kit::label(textFor(QStringLiteral("tclips_all_optional")), 12, 500, pal.textMuted);
    optional->setWordWrap(true);
    col->addWidget(optional);

    col->addWidget(kit::label(textFor(QStringLiteral("tclips_level")), 13, 700, pal.textSecondary));
    auto *levels = new QWidget;
    levels->setObjectName(QStringLiteral("tclipsLevels"));
    auto *lf = new FlowLayout(levels, 6, 6);
    for (const QString &l : s.levels) {
        // The selected mark is set only when a chip is made, so a click stores the level and
        // rebuilds the card. l is copied because the loop's reference ends with the loop.
        auto *c = new SpeedChoiceChip(teacherLevelLabel(l, teachLang), l == s.level, [this, l] {
            m_state->level = l;
            rebuild();
        });
        c->setObjectName(QStringLiteral("tclipsLevel_") + l);
        lf->addWidget(c);
    }
    col->addWidget(levels);

    if (!s.subcategories.isEmpty()) {
        col->addWidget(kit::label(textFor(QStringLiteral("w_myclips_subcategory_label")), 13, 700, pal.textSecondary));
        QComboBox *box = teacherSubcategoryBox(s.subcategories, s.subcategory);
        // activated comes only from a choice by the user, not from setCurrentIndex, so filling the
        // box does not change the state.
        connect(box, &QComboBox::activated, this, [this, box](int i) {
            const QString value = box->itemData(i).toString();
            m_state->subcategory = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        });
        col->addWidget(box);
    }
    // True also with no file chosen, so the scripts can be written before the video is picked. It
    // matches upload(), which sends them for a single file only.
    const bool oneFile = s.files.size() <= 1;
    col->addWidget(kit::label(textFor(QStringLiteral("tclips_script")), 13, 700, pal.textSecondary));
    auto *script = new ClipTextField(s.script, 2, 4, 2000, Qt::LeftToRight);
    script->setObjectName(QStringLiteral("tclipsScript"));
    script->setEnabled(oneFile && !s.uploading);
    // Stores each change without a rebuild; a rebuild would replace the field while the user is
    // typing in it.
    connect(script, &QPlainTextEdit::textChanged, this, [this, script] { m_state->script = script->toPlainText(); });
    col->addWidget(script);
    if (!oneFile) {
        auto *note = kit::label(textFor(QStringLiteral("tclips_multi_note")), 12, 500, pal.warning);
        note->setObjectName(QStringLiteral("tclipsMultiNote"));
        note->setWordWrap(true);
        col->addWidget(note);
    }
    col->addWidget(kit::label(textFor(QStringLiteral("tclips_script_en")), 13, 700, pal.textSecondary));
    auto *scriptEn = new ClipTextField(s.scriptEn, 1, 3, 2000, Qt::LeftToRight);
    scriptEn->setObjectName(QStringLiteral("tclipsScriptEn"));
    scriptEn->setEnabled(oneFile && !s.uploading);
    connect(scriptEn, &QPlainTextEdit::textChanged, this, [this, scriptEn] { m_state->scriptEn = scriptEn->toPlainText(); });
    col->addWidget(scriptEn);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // Always has its handler; upload() itself refuses a second run and reports when no file is
    // chosen.
    auto *button = new AppButton(textFor(QStringLiteral("w_myclips_upload_button")), [this] { auto u = m_state->upload(); });
    button->setIconName(QStringLiteral("upload"));
    button->setObjectName(QStringLiteral("tclipsUpload"));
    button->setLoading(s.uploading);
    row->addWidget(button);
    if (s.uploading && s.progress) {
        // Which file of the run is on its way.
        auto *count = kit::label(textFor(QStringLiteral("w_myclips_uploading")) + QLatin1Char(' ') + countOfTotal(*s.progress, s.files.size()),
                                 13, 600, pal.textMuted);
        count->setObjectName(QStringLiteral("tclipsUploading"));
        row->addWidget(count);
    }
    row->addStretch();
    col->addLayout(row);
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 18);
    card->setObjectName(QStringLiteral("tclipsUploadCard"));
    return card;
}

// Draws one clip from its JSON object. The button handlers hold their own copy of the clip, so
// they do not depend on the list, which a reload replaces.
QWidget *TeacherClipsPage::buildClipCard(const QJsonObject &clip)
{
    const Palette &pal = appPalette();
    const QString teachLang = m_state->teachLang();
    // Only a JSON true marks the clip as the user's own. Clips of others show the uploader's name
    // and have no buttons to hide, edit or delete them.
    const bool mine = clip.value(QStringLiteral("mine")) == QJsonValue(true);
    const bool active = teacherClipActive(clip);
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(kit::label(QLatin1Char('#') + localizeDigits(teacherClipId(clip)), 14, 800, pal.text));
    auto *pill = active ? new StatPill(textFor(QStringLiteral("tclips_active")), pal.success, QStringLiteral("check_circle"))
                        : new StatPill(textFor(QStringLiteral("tclips_hidden")), pal.textMuted, QStringLiteral("visibility_off"));
    pill->setObjectName(QStringLiteral("tclipsState"));
    row->addWidget(pill);
    row->addWidget(new LevelBadge(asText(clip.value(QStringLiteral("level")), QStringLiteral("A1")), teachLang));
    const QString uploader = teacherText(clip, QStringLiteral("uploader_name"));
    if (!mine && !uploader.isEmpty()) {
        auto *name = kit::label(uploader, 12, 600, pal.textMuted);
        // A QLabel otherwise detects markup by itself; as plain text a name containing "<b>" is
        // shown just as it was written.
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QStringLiteral("tclipsUploader"));
        row->addWidget(name);
    }
    row->addStretch();
    if (mine) {
        // The icon and its text name what a click will do, not the present state: an active clip
        // offers hiding. The pill above shows the state.
        auto *toggle = new IconButton(active ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                      textFor(active ? QStringLiteral("tclips_hide") : QStringLiteral("tclips_show")),
                                      [this, clip] { auto t = m_state->toggleActive(clip); }, nullptr, 34);
        toggle->setObjectName(QStringLiteral("tclipsToggle"));
        auto *edit = new IconButton(QStringLiteral("edit"), textFor(QStringLiteral("tclips_edit")),
                                    [this, clip] { auto e = m_state->editClip(clip); }, nullptr, 34);
        edit->setObjectName(QStringLiteral("tclipsEdit"));
        auto *del = new IconButton(QStringLiteral("delete"), textFor(QStringLiteral("w_myclips_delete")),
                                   [this, clip] { auto d = m_state->deleteClip(clip); }, nullptr, 34);
        del->setIconColor(pal.wrong);
        del->setObjectName(QStringLiteral("tclipsDelete"));
        row->addWidget(toggle);
        row->addWidget(edit);
        row->addWidget(del);
    }
    col->addLayout(row);
    const QString subcategory = subcategoryLabel(clip, QStringLiteral("subcategory"), QStringLiteral("subcategory_en"),
                                                 QStringLiteral("subcategory_de"));
    // The raw field is tested as well, because subcategoryLabel() also falls back to "name"; a
    // clip with a name but no subcategory would otherwise show that name here.
    if (!teacherText(clip, QStringLiteral("subcategory")).isEmpty() && !subcategory.isEmpty()) {
        auto *label = kit::label(subcategory, 12, 600, pal.textSecondary);
        label->setTextFormat(Qt::PlainText);
        col->addWidget(label);
    }
    const QString script = teacherText(clip, QStringLiteral("script"));
    if (!script.isEmpty()) {
        auto *label = kit::label(script, 14, 500, pal.text);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Keeps the script left to right and at the left edge even when the interface runs from
        // right to left.
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignLeft);
        label->setObjectName(QStringLiteral("tclipsScriptText"));
        col->addWidget(label);
    }
    if (!teacherText(clip, QStringLiteral("video_url")).isEmpty()) {
        auto *watch = new AppButton(textFor(QStringLiteral("einb_watch_video")), [this, clip] { auto o = m_state->openVideo(clip); },
                                    BtnKind::ghost);
        watch->setIconName(QStringLiteral("smart_display"));
        watch->setObjectName(QStringLiteral("tclipsWatch"));
        col->addWidget(watch, 0, Qt::AlignLeading);
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12), 16);
    card->setObjectName(QStringLiteral("tclipsCard"));
    card->setProperty("qvClipId", teacherClipId(clip));
    return card;
}

// Shows the edit form for one clip and returns the values only when it was saved. Choices are
// written to a shared result at once, the texts when the overlay finishes. The clip object is not
// changed; editClip() sends the values.
QCoro::Task<std::optional<TeacherClipEdit>> TeacherClipsPage::showEditDialog(QJsonObject clip)
{
    if (!window())
        co_return std::nullopt;
    const Palette &pal = appPalette();
    const QString teachLang = m_state->teachLang();
    // Shared between this coroutine and the handlers, so it stays valid for whichever of them
    // lasts longest.
    auto result = std::make_shared<TeacherClipEdit>();
    // The clip's level is kept until a chip is clicked. If it is not among the offered levels, no
    // chip is marked and saving sends it unchanged.
    result->level = asText(clip.value(QStringLiteral("level")), QStringLiteral("A1"));
    result->subcategory = teacherText(clip, QStringLiteral("subcategory"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tclipsEditDialog"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(kit::label(QLatin1Char('#') + localizeDigits(teacherClipId(clip)), 17, 800, pal.text));
    auto *levels = new QWidget;
    auto *lf = new FlowLayout(levels, 6, 6);
    // All chips share this list so that a click on one can update the others. It is filled while
    // the chips are made; the handlers read it only on a later click.
    auto chips = std::make_shared<QList<QPointer<SpeedChoiceChip>>>();
    for (const QString &l : m_state->levels) {
        auto *c = new SpeedChoiceChip(teacherLevelLabel(l, teachLang), l == result->level, [result, chips, l] {
            result->level = l;
            // The dialog is not rebuilt, unlike the upload card, so each chip's mark is set in
            // place by comparing its stored level with the clicked one.
            for (const auto &chip : *chips)
                if (chip)
                    chip->setSelected(chip->property("qvLevel").toString() == l);
        });
        c->setProperty("qvLevel", l);
        c->setObjectName(QStringLiteral("tclipsEditLevel_") + l);
        chips->append(c);
        lf->addWidget(c);
    }
    col->addWidget(levels);
    if (!m_state->subcategories.isEmpty()) {
        col->addWidget(kit::label(textFor(QStringLiteral("w_myclips_subcategory_label")), 12, 700, pal.textSecondary));
        QComboBox *box = teacherSubcategoryBox(m_state->subcategories, result->subcategory);
        box->setObjectName(QStringLiteral("tclipsEditSubcategory"));
        // Runs only on a choice by the user, so a subcategory missing from the list is kept when
        // the box is left alone.
        connect(box, &QComboBox::activated, content, [box, result](int i) { result->subcategory = box->itemData(i).toString(); });
        col->addWidget(box);
    }
    col->addWidget(kit::label(textFor(QStringLiteral("tclips_script")), 12, 700, pal.textSecondary));
    auto *script = new ClipTextField(teacherText(clip, QStringLiteral("script")), 2, 4, 2000, Qt::LeftToRight);
    script->setObjectName(QStringLiteral("tclipsEditScript"));
    col->addWidget(script);
    col->addWidget(kit::label(textFor(QStringLiteral("tclips_script_en")), 12, 700, pal.textSecondary));
    auto *en = new ClipTextField(teacherText(clip, QStringLiteral("script_en")), 1, 3, 2000, Qt::LeftToRight);
    en->setObjectName(QStringLiteral("tclipsEditScriptEn"));
    col->addWidget(en);
    // This label has no text key of its own.
    col->addWidget(kit::label(uiText("ترجمه‌ی فارسی", "Persian translation", "Persische Übersetzung"), 12, 700,
                              pal.textSecondary));
    auto *fa = new ClipTextField(teacherText(clip, QStringLiteral("script_fa")), 1, 3, 2000, Qt::RightToLeft);
    fa->setObjectName(QStringLiteral("tclipsEditScriptFa"));
    col->addWidget(fa);
    auto *overlay = new ModalOverlay(window(), content, ModalOverlay::Placement::centre, 520);
    overlay->setObjectName(QStringLiteral("qvTeacherClipEdit"));
    addCancelSaveRow(col, overlay, textFor(QStringLiteral("tclips_cancel")), textFor(QStringLiteral("tclips_save")));
    // The fields may be gone when the overlay has finished, so their texts are fetched through
    // guarded pointers.
    QPointer<ClipTextField> sp(script), ep(en), fp(fa);
    // The texts must be taken at this signal, as the widgets need not exist after the await below.
    // It also runs on cancel, where the result is then discarded.
    connect(overlay, &ModalOverlay::finished, content, [sp, ep, fp, result](const QVariant &) {
        if (sp)
            result->script = sp->toPlainText().trimmed();
        if (ep)
            result->scriptEn = ep->toPlainText().trimmed();
        if (fp)
            result->scriptFa = fp->toPlainText().trimmed();
    });
    const QVariant answer = co_await runModal(overlay);
    // A dismissed dialog gives an invalid value and a refused one false; both count as not saved.
    if (!answer.isValid() || !answer.toBool())
        co_return std::nullopt;
    co_return *result;
}
