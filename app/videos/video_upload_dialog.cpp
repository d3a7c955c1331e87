/*
 * Runs the bottom sheet that picks media files, collects language, level and title, and uploads
 * the files one after another. showUploadSheet puts the widget into a modal overlay and waits for
 * the result; the widget holds the state of the run and redraws by replacing its whole content.
 * Picking fills m_files, then each new file is probed for its length; startUpload works on a copy
 * of that list and writes progress and failures back into the members. The coroutines can outlive
 * the widget, so after a wait they test a guarded pointer before touching members.
 */
#include "videos/video_upload_dialog.h"
#include "core/bounded_wait.h"
#include "videos/video_labels.h"

#include "api/api_error.h"
#include "core/platform/file_selector.h"
#include "core/platform/video_player.h"
#include "core/recording_files.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "core/ui_language_state.h"

#include <QCheckBox>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

std::chrono::milliseconds &probeLimit()
{
    static std::chrono::milliseconds limit{6000};
    return limit;
}

// Any other kind is treated as video in the file filter and the form's texts.
bool audioKind(const QString &kind)
{
    return kind == QLatin1String("music") || kind == QLatin1String("podcast");
}


QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Refusals that end the whole run: after one of these codes startUpload does not try the remaining
// files, while other errors only cost the file they hit.
const QStringList kLimitCodes {QStringLiteral("user_video_lifetime_used"), QStringLiteral("user_video_month_full"),
                               QStringLiteral("user_video_too_many"), QStringLiteral("user_video_total_full")};

QString langChipLabel(const QString &code)
{
    if (code == QLatin1String("zh"))
        return QStringLiteral("中文");
    if (code == QLatin1String("en"))
        return QStringLiteral("English");
    if (code == QLatin1String("tr"))
        return QStringLiteral("Türkçe");
    // buildForm passes only its own four codes, so what gets here is "de".
    return QStringLiteral("Deutsch");
}

} // namespace

// Applies to probes started afterwards; a running one keeps the limit it copied at its start.
void setMediaProbeLimit(std::chrono::milliseconds limit)
{
    probeLimit() = limit;
}

// Opens the file in a throwaway player and waits until it is ready with a length above zero. A
// player error, an exception or the time limit gives nullopt instead of a failure, so an unknown
// length never blocks an upload: the file row then shows only the size, and the init request goes
// without a duration.
QCoro::Task<std::optional<double>> probeMediaDuration(QString path)
{
    auto player = std::make_unique<VideoPlayer>();
    std::optional<double> result;
    QElapsedTimer clock;
    clock.start();
    const auto limit = probeLimit();
    try {
        co_await player->initialize(path);
        while (!(player->isReady() && player->duration() > 0) && player->state() != MediaPlayerBase::State::Error) {
            // The limit covers the whole wait, not each signal: with 6000 ms and 4500 already
            // gone, the next wait gets at most 1500. The clock started before initialize, so time
            // spent opening the file counts as well.
            const auto left = limit - std::chrono::milliseconds(clock.elapsed());
            if (left.count() <= 0)
                break;
            co_await signalWithin(player.get(), &MediaPlayerBase::changed, left);
        }
        // The player counts in milliseconds, the upload in seconds: 83500 becomes 83.5.
        if (player->isReady() && player->duration() > 0)
            result = double(player->duration()) / 1000.0;
    } catch (...) {
        result.reset();
    }
    // Released here in every case; the platform's release failing is no concern of the caller.
    player.reset();
    co_return result;
}

QCoro::Task<QStringList> pickMediaFiles(QString kind, bool single)
{
    FileSelector::Options options;
    const bool audio = audioKind(kind);
    options.title = textFor(audio ? QStringLiteral("myaudio_pick_files") : QStringLiteral("myvid_pick_files"));
    options.filters = {audio ? QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.ogg *.opus *.flac)")
                             : QStringLiteral("Video (*.mp4 *.mov *.mkv *.webm *.m4v)")};
    if (single) {
        const std::optional<QString> one = co_await FileSelector::openFile(options);
        // No choice becomes an empty list, so the caller handles the single and the multiple
        // picker alike.
        co_return one ? QStringList {*one} : QStringList {};
    }
    co_return co_await FileSelector::openFiles(options);
}

VideoUploadDialog::VideoUploadDialog(QString kind, QString learnLang, UserVideoLimits limits,
                                     std::optional<UserVideo> resume, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_learnLang(std::move(learnLang)), m_limits(limits),
      m_resume(std::move(resume))
{
    setObjectName(QStringLiteral("videoUploadDialog"));
    if (m_resume) {
        const QString code = m_resume->lang;
        // Only codes that have a language chip are taken over from the record. Another one, say
        // "fr", becomes "de", so one chip is marked and startUpload's language check passes.
        m_lang = (code == QLatin1String("zh") || code == QLatin1String("en") || code == QLatin1String("tr"))
                     ? code
                     : QStringLiteral("de");
    }
    // rebuild adds its content to layout(), so the layout has to exist before the first call.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void VideoUploadDialog::setOverlay(ModalOverlay *overlay)
{
    m_overlay = overlay;
    // The pick, probe and upload coroutines read m_closed after their waits and stop there, even
    // while the widget itself still exists.
    connect(overlay, &QObject::destroyed, this, [this] { m_closed = true; });
}

// A title can name only one video, so it belongs to a new upload of at most one file.
bool VideoUploadDialog::titleShown() const
{
    return !continuing() && m_files.size() <= 1;
}

// German may go without a level because the server then chooses it; the other languages need one.
// So "tr" without a level gives false, "de" without one gives true, and a continued upload needs
// only its file. startUpload repeats these rules to name the unmet one in a toast, so both must
// change together.
bool VideoUploadDialog::canStartUpload() const
{
    if (m_files.isEmpty())
        return false;
    return continuing() || (m_lang && (*m_lang == QLatin1String("de") || m_level));
}

void VideoUploadDialog::toastError(const QString &key)
{
    showToast(this, textFor(key), true);
}

// The level is kept across a change of language: B1 picked under Turkish still applies after
// switching to English. A continued upload keeps the language of its record.
void VideoUploadDialog::chooseLanguage(const QString &code)
{
    if (m_phase == UploadPhase::uploading || continuing())
        return;
    m_lang = code;
    rebuild();
}

// nullopt stands for the automatic choice, which the form offers for German only.
void VideoUploadDialog::chooseLevel(std::optional<QString> level)
{
    if (m_phase == UploadPhase::uploading)
        return;
    m_level = std::move(level);
    rebuild();
}

// Cuts to the same 120 characters as the title field's maximum, for callers that bypass the field.
// It does not call rebuild, which would replace the line edit under the user's cursor at every key
// press.
void VideoUploadDialog::setTitleText(const QString &title)
{
    m_title = title.left(120);
}

// Refused during an upload because m_index and the progress bar count positions in this list. The
// index was captured when the row was built, hence the range check.
void VideoUploadDialog::removeFile(int index)
{
    if (m_phase == UploadPhase::uploading || continuing() || index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    rebuild();
}

// Only sets the flag. The upload reads it before the next chunk attempt and once after the last
// chunk, so the sheet stays in the uploading phase until the request under way has ended.
void VideoUploadDialog::cancel()
{
    m_cancel->cancelled = true;
}

// Works in two passes: the whole choice is checked first, then the accepted files are listed
// together and probed one by one. m_files changes only after the first pass, so one unreadable
// path or wrong size rejects the complete choice and leaves the list as it was.
QCoro::Task<void> VideoUploadDialog::addPickedFiles()
{
    QPointer<VideoUploadDialog> self(this);
    QStringList picked;
    try {
        picked = co_await pickMediaFiles(m_kind, continuing());
    } catch (...) {
        if (self && !m_closed)
            toastError(QStringLiteral("myvid_pick_failed"));
        co_return;
    }
    if (!self || m_closed || picked.isEmpty())
        co_return;
    QList<PickedUploadFile> fresh;
    for (const QString &path : picked) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            toastError(QStringLiteral("myvid_pick_failed"));
            co_return;
        }
        const qint64 size = info.size();
        if (continuing()) {
            // The remaining bytes are added to those the server already holds, so the file must
            // have exactly the size on record. The name is not compared; a renamed copy is
            // accepted.
            if (size != m_resume->sizeBytes) {
                toastError(QStringLiteral("myvid_wrong_file"));
                co_return;
            }
        } else {
            bool known = false;
            // The same name and size counts as the same file, even from another folder, and is
            // skipped without a message. The second loop searches the new files too: two clip.mp4
            // of 5000 bytes in one choice give one row.
            for (const PickedUploadFile &f : std::as_const(m_files))
                known = known || (fileName(f.path) == info.fileName() && f.size == size);
            for (const PickedUploadFile &f : std::as_const(fresh))
                known = known || (fileName(f.path) == info.fileName() && f.size == size);
            if (known)
                continue;
        }
        fresh << PickedUploadFile {path, size, std::nullopt, false};
    }
    // A continued upload has one file, so a new pick replaces the earlier one instead of joining
    // it.
    if (continuing())
        m_files.clear();
    m_files += fresh;
    m_errorText.reset();
    rebuild();
    for (const PickedUploadFile &entry : fresh) {
        const std::optional<double> duration = co_await probeMediaDuration(entry.path);
        if (!self || m_closed)
            co_return;
        // The list may have changed during the wait, so the file is looked up again by path and
        // size instead of by index; if it was removed meanwhile, nothing matches and its length is
        // dropped.
        for (PickedUploadFile &f : m_files)
            if (f.path == entry.path && f.size == entry.size)
                f.duration = duration;
        rebuild();
    }
}

// Sends the files strictly one after another. A failed file is noted and the run goes on with the
// next, except after a cancel or one of the kLimitCodes.
QCoro::Task<void> VideoUploadDialog::startUpload()
{
    // The start button has no action while canStartUpload is false, so these checks serve direct
    // calls.
    if (m_files.isEmpty()) {
        toastError(QStringLiteral("myvid_no_file"));
        co_return;
    }
    if (!m_lang) {
        toastError(QStringLiteral("myvid_lang_required"));
        co_return;
    }
    if (!continuing() && *m_lang != QLatin1String("de") && !m_level) {
        toastError(QStringLiteral("myvid_level_required"));
        co_return;
    }
    QPointer<VideoUploadDialog> self(this);
    // Each run gets a fresh token, so a cancel from an earlier run cannot stop this one; the local
    // copy ties the run to its own token.
    m_cancel = std::make_shared<UploadCancelToken>();
    const UploadCancelTokenPtr token = m_cancel;
    m_phase = UploadPhase::uploading;
    // A continued upload starts its bar at the server's count: 30 MB of 120 gives 0.25. The size
    // test avoids dividing by zero for an empty file.
    m_fraction = (continuing() && m_files.first().size >= 1)
                     ? double(m_resume->received.value_or(0)) / double(m_files.first().size)
                     : 0.0;
    m_index = 0;
    m_uploaded = 0;
    m_failures.clear();
    m_errorText.reset();
    // Set before the first request and not after a success, because a run that fails or is
    // cancelled may already have left a new record on the server.
    m_changed = true;
    // During the run the overlay cannot be dismissed and rebuild leaves out the close button,
    // which leaves cancel as the sheet's own way out. The lock is lifted after the loop, whatever
    // the outcome.
    if (m_overlay)
        m_overlay->setDismissable(false);
    rebuild();

    // A snapshot, since m_files can still change during the waits, for example when a probe ends.
    // A length that arrives after this point shows in the form but is not sent.
    const QList<PickedUploadFile> run = m_files;
    bool cancelled = false;
    for (int i = 0; i < run.size(); ++i) {
        const PickedUploadFile file = run.at(i);
        m_index = i;
        // The first file keeps the starting share worked out above, which matters for a continued
        // upload.
        if (i > 0)
            m_fraction = 0;
        rebuild();
        // Files this sheet already sent completely are not sent (and counted) again.
        if (file.uploaded)
            continue;
        VideoUploadArgs args;
        args.file = file.path;
        args.cancel = token;
        args.duration = file.duration;
        args.kind = m_kind;
        args.lang = *m_lang;
        args.level = continuing() ? std::nullopt : m_level;
        // uploadVideoFile owns a copy of the arguments and may outlive the sheet, so the callback
        // captures the guarded pointer and not this.
        args.progress = [self](double f) {
            if (self) {
                self->m_fraction = f;
                self->rebuild();
            }
        };
        // With a resumeId no init request is made, so language, level, split, title and duration
        // have an effect on new uploads only.
        if (continuing()) {
            args.resumeId = m_resume->id;
            args.resumeReceived = m_resume->received.value_or(0);
        }
        args.split = m_split;
        // Several files would otherwise share one title. An empty title is left out of the
        // request.
        if (run.size() == 1 && !continuing())
            args.title = m_title.trimmed();
        bool stop = false;
        try {
            co_await uploadVideoFile(args);
            if (!self)
                co_return;
            ++m_uploaded;
            // The mark goes into m_files, not the snapshot, so it lasts beyond this run. If three
            // files are started and the second is cancelled, the next start skips the first and
            // sends the second from its beginning.
            for (PickedUploadFile &f : m_files)
                if (f.path == file.path && f.size == file.size)
                    f.uploaded = true;
            rebuild();
        } catch (const UploadCancelled &) {
            cancelled = true;
        } catch (const ApiError &e) {
            if (!self || m_closed)
                co_return;
            m_failures.append({e.messageFor(uiLanguageCode()), fileName(file.path)});
            stop = e.code && kLimitCodes.contains(*e.code);
        } catch (...) {
            if (!self || m_closed)
                co_return;
            m_failures.append({textFor(QStringLiteral("error_generic")), fileName(file.path)});
        }
        // Catches the paths that have not tested both conditions yet, the cancelled and the
        // successful one.
        if (!self || m_closed)
            co_return;
        if (cancelled || stop)
            break;
    }
    if (m_overlay)
        m_overlay->setDismissable(true);
    // One sent file is enough for the done view: with one of three refused it shows 2 of 3 and
    // lists the refusal. With none sent, the form returns with the last failure's text, and after
    // a cancel it returns without an error, ready for another start.
    if (cancelled) {
        m_phase = UploadPhase::idle;
    } else if (m_uploaded == 0) {
        m_phase = UploadPhase::error;
        if (!m_failures.isEmpty())
            m_errorText = m_failures.last().first;
    } else {
        m_phase = UploadPhase::done;
    }
    rebuild();
}

// Builds a new widget tree from the members and swaps it in; no widget is updated in place. Input
// must therefore live in a member, as m_title and m_split do, or it is lost at the next change of
// state or progress.
void VideoUploadDialog::rebuild()
{
    QWidget *next = new QWidget;
    auto *col = new QVBoxLayout(next);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // Header.
    auto *head = new QHBoxLayout;
    head->addWidget(new IconBadge(QStringLiteral("cloud_upload"), appPalette().accent, 36));
    const QString titleKey = m_kind == QLatin1String("music")     ? QStringLiteral("mymusic_modal_title")
                             : m_kind == QLatin1String("podcast") ? QStringLiteral("mypod_modal_title")
                                                                  : QStringLiteral("myvid_modal_title");
    head->addWidget(videoLabel(textFor(titleKey), std::nullopt, 17), 1);
    if (m_phase != UploadPhase::uploading) {
        auto *close = new AppButton(QString(), [this] { Q_EMIT closeRequested(m_changed); }, BtnKind::ghost);
        close->setIconName(QStringLiteral("close"));
        close->setObjectName(QStringLiteral("myvid_sheet_close"));
        head->addWidget(close);
    }
    col->addLayout(head);
    col->addWidget(m_phase == UploadPhase::done ? buildDone() : buildForm());
    // The old view may hold the button whose press led here: it goes on the next turn.
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    layout()->addWidget(next);
    next->show();
}

QWidget *VideoUploadDialog::buildDone()
{
    const Palette &pal = appPalette();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("myvid_done_view"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new IconBadge(QStringLiteral("check_circle"), pal.success, 48), 0, Qt::AlignHCenter);
    col->addWidget(videoLabel(textFor(QStringLiteral("myvid_done_title")), std::nullopt, 17));
    if (m_files.size() > 1) {
        auto *count = videoLabel(textFor(QStringLiteral("myvid_done_count"),
                                         {{QStringLiteral("ok"), m_uploaded}, {QStringLiteral("n"), int(m_files.size())}}));
        count->setObjectName(QStringLiteral("myvid_done_count"));
        col->addWidget(count);
    }
    col->addWidget(videoLabel(textFor(QStringLiteral("myvid_queue_hint")), pal.textSecondary));
    if (!m_failures.isEmpty()) {
        QStringList lines;
        for (const auto &f : m_failures)
            // The file name is isolated so a Latin name keeps its place in a Persian line.
            lines << QChar(0x2068) + f.second + QChar(0x2069) + QStringLiteral(": ") + f.first;
        QColor tint = pal.wrong;
        auto *card = new AppCard(videoLabel(lines.join(QLatin1Char('\n')), pal.wrong), QMargins(12, 10, 12, 10), 12);
        tint.setAlphaF(0.12);
        card->setColor(tint);
        card->setObjectName(QStringLiteral("myvid_failures"));
        col->addWidget(card);
    }
    // This view appears only after at least one file was sent, so the result is a plain true
    // instead of m_changed.
    auto *close = new AppButton(textFor(QStringLiteral("myvid_close")), [this] { Q_EMIT closeRequested(true); });
    close->setObjectName(QStringLiteral("myvid_done_close"));
    col->addWidget(close);
    return box;
}

QWidget *VideoUploadDialog::buildForm()
{
    const Palette &pal = appPalette();
    const bool uploading = m_phase == UploadPhase::uploading;
    const bool audio = audioKind(m_kind);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("myvid_form_view"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (continuing())
        col->addWidget(videoLabel(textFor(QStringLiteral("myvid_continue_hint")), pal.warning));
    QString pickLabel;
    if (m_files.isEmpty())
        pickLabel = textFor(continuing() ? QStringLiteral("myvid_pick_file")
                            : audio      ? QStringLiteral("myaudio_pick_files")
                                         : QStringLiteral("myvid_pick_files"));
    else
        pickLabel = continuing() ? fileName(m_files.first().path) : textFor(QStringLiteral("myvid_add_more"));
    // The task returned by addPickedFiles is not awaited, and the same goes for startUpload below,
    // so both have to show their failures themselves. While uploading, the button gets an empty
    // function and does nothing.
    auto *pick = new AppButton(pickLabel, uploading ? std::function<void()>() : std::function<void()>([this] { addPickedFiles(); }),
                               BtnKind::secondary);
    pick->setIconName(audio ? QStringLiteral("volume") : QStringLiteral("movie"));
    pick->setObjectName(QStringLiteral("myvid_pick"));
    col->addWidget(pick);
    if (m_files.isEmpty()) {
        col->addWidget(videoLabel(textFor(audio ? QStringLiteral("myaudio_file_types") : QStringLiteral("myvid_file_types")),
                                  pal.textMuted));
    }
    for (int i = 0; i < m_files.size(); ++i) {
        const PickedUploadFile &f = m_files.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("myvid_file_row"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        if ((uploading && i < m_index) || f.uploaded)
            h->addWidget(new IconBadge(QStringLiteral("check"), pal.success, 22));
        auto *texts = new QVBoxLayout;
        auto *name = videoLabel(fileName(f.path));
        name->setWordWrap(false);
        texts->addWidget(name);
        QString facts = byteSizeText(f.size);
        if (f.duration)
            facts += QStringLiteral(" · ") + formatMinSec(int(std::lround(*f.duration)));
        facts = localizeDigits(facts);
        texts->addWidget(videoLabel(facts, pal.textMuted));
        h->addLayout(texts, 1);
        if (!uploading && !continuing()) {
            auto *remove = new AppButton(QString(), [this, i] { removeFile(i); }, BtnKind::ghost);
            remove->setIconName(QStringLiteral("close"));
            remove->setToolTip(textFor(QStringLiteral("myvid_remove")));
            h->addWidget(remove);
        }
        col->addWidget(row);
    }
    col->addWidget(videoLabel(textFor(QStringLiteral("myvid_usage_limits"),
                                      {{QStringLiteral("mb"), m_limits.fileMb}, {QStringLiteral("min"), m_limits.minutes}}),
                              pal.textSecondary));
    // Languages: the learned one first.
    col->addWidget(videoLabel(textFor(QStringLiteral("myvid_lang_label"))));
    QStringList langs {QStringLiteral("de"), QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("tr")};
    // Only a language from the list moves to the front: "en" gives en, de, zh, tr, while an
    // unknown code leaves the order alone and adds no chip.
    if (langs.removeAll(m_learnLang) > 0)
        langs.prepend(m_learnLang);
    auto *langRow = new QHBoxLayout;
    for (const QString &code : langs) {
        // An empty m_lang equals no code, so no chip is marked until a language is chosen.
        auto *chip = new LevelTag(langChipLabel(code), m_lang == code, std::nullopt, [this, code] { chooseLanguage(code); });
        chip->setObjectName(QStringLiteral("myvid_lang_") + code);
        langRow->addWidget(chip);
    }
    langRow->addStretch();
    col->addLayout(langRow);
    if (!m_lang && !continuing())
        col->addWidget(videoLabel(textFor(QStringLiteral("myvid_lang_required")), pal.warning));
    if (m_lang && !continuing()) {
        const bool german = *m_lang == QLatin1String("de");
        col->addWidget(videoLabel(textFor(german ? QStringLiteral("myvid_level_set") : QStringLiteral("myvid_level_label"))));
        auto *levels = new QHBoxLayout;
        // Only German has the automatic chip, matching the rule in canStartUpload; it is marked
        // while no level is set.
        if (german) {
            auto *autoChip = new LevelTag(textFor(QStringLiteral("myvid_level_auto")), !m_level, std::nullopt,
                                          [this] { chooseLevel(std::nullopt); });
            autoChip->setObjectName(QStringLiteral("myvid_level_auto"));
            levels->addWidget(autoChip);
        }
        for (const char *l : {"A1", "A2", "B1", "B2", "C1"}) {
            const QString level = QString::fromLatin1(l);
            // For Chinese only the label changes to an HSK name; the stored and sent level stays
            // one of A1 to C1.
            const QString label = *m_lang == QLatin1String("zh") ? hskLevelName(level, QStringLiteral("zh")) : level;
            auto *chip = new LevelTag(label, m_level == level, std::nullopt, [this, level] { chooseLevel(level); });
            chip->setObjectName(QStringLiteral("myvid_level_") + level);
            levels->addWidget(chip);
        }
        levels->addStretch();
        col->addLayout(levels);
        col->addWidget(videoLabel(textFor(german ? QStringLiteral("myvid_level_optional_hint") : QStringLiteral("myvid_level_hint")),
                                  pal.textMuted));
    }
    if (!continuing()) {
        if (m_files.size() <= 1) {
            col->addWidget(videoLabel(textFor(QStringLiteral("myvid_title_label"))));
            auto *title = new QLineEdit(m_title);
            title->setObjectName(QStringLiteral("myvid_title_field"));
            title->setMaxLength(120);
            title->setEnabled(!uploading);
            connect(title, &QLineEdit::textEdited, this, [this](const QString &t) { setTitleText(t); });
            col->addWidget(title);
        }
        auto *split = new QCheckBox(textFor(QStringLiteral("myvid_split_label")));
        split->setObjectName(QStringLiteral("myvid_split"));
        split->setChecked(m_split);
        split->setStyleSheet(QStringLiteral("color:%1;").arg(pal.text.name()));
        split->setEnabled(!uploading);
        connect(split, &QCheckBox::toggled, this, [this](bool on) { m_split = on; });
        col->addWidget(split);
        col->addWidget(videoLabel(textFor(QStringLiteral("myvid_split_hint")), pal.textMuted));
    }
    if (uploading) {
        // Each file has the same weight in the bar, whatever its size: the second of four at half
        // gives (1 + 0.5) / 4 = 0.375. The line below shows the current file's own share, here 50.
        const double overall = m_files.isEmpty() ? 0.0 : (m_index + m_fraction) / double(m_files.size());
        auto *bar = new ProgressBar(qBound(0.0, overall, 1.0), pal.accent);
        bar->setObjectName(QStringLiteral("myvid_upload_bar"));
        col->addWidget(bar);
        QString line;
        if (m_files.size() > 1)
            line = textFor(QStringLiteral("myvid_video_n"), {{QStringLiteral("i"), m_index + 1}, {QStringLiteral("n"), int(m_files.size())}})
                   + QStringLiteral(" · ");
        line += textFor(QStringLiteral("myvid_uploading"), {{QStringLiteral("pct"), int(std::lround(m_fraction * 100))}});
        auto *progress = videoLabel(line);
        progress->setObjectName(QStringLiteral("myvid_upload_line"));
        col->addWidget(progress);
        col->addWidget(videoLabel(textFor(QStringLiteral("myvid_keep_open")), pal.textMuted));
    }
    // Stays until files are added or another run starts, as both reset the text.
    if (m_errorText) {
        QColor tint = pal.wrong;
        auto *inner = new QWidget;
        auto *ic = new QVBoxLayout(inner);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->addWidget(videoLabel(*m_errorText, pal.wrong));
        ic->addWidget(videoLabel(textFor(QStringLiteral("myvid_upload_failed")), pal.wrong));
        auto *card = new AppCard(inner, QMargins(12, 10, 12, 10), 12);
        tint.setAlphaF(0.12);
        card->setColor(tint);
        card->setObjectName(QStringLiteral("myvid_error_card"));
        col->addWidget(card);
    }
    auto *buttons = new QHBoxLayout;
    if (uploading) {
        auto *cancelButton = new AppButton(textFor(QStringLiteral("myvid_cancel")), [this] { cancel(); }, BtnKind::secondary);
        cancelButton->setObjectName(QStringLiteral("myvid_cancel"));
        buttons->addWidget(cancelButton);
    } else {
        auto *close = new AppButton(textFor(QStringLiteral("myvid_close")), [this] { Q_EMIT closeRequested(m_changed); },
                                    BtnKind::secondary);
        close->setObjectName(QStringLiteral("myvid_close"));
        buttons->addWidget(close);
        // Whether the button works is decided when the form is built, so a change to files,
        // language or level has to be followed by rebuild.
        auto *start = new AppButton(textFor(QStringLiteral("myvid_start_upload")),
                                    canStartUpload() ? std::function<void()>([this] { startUpload(); }) : std::function<void()>());
        start->setIconName(QStringLiteral("cloud_upload"));
        start->setObjectName(QStringLiteral("myvid_start"));
        buttons->addWidget(start);
    }
    col->addLayout(buttons);
    return box;
}

// Completes when the sheet has closed; true tells the caller that the server's records may have
// changed. Without a window to cover, nothing is shown and the result is false.
QCoro::Task<bool> showUploadSheet(QWidget *context, UserVideoLimits limits, std::optional<UserVideo> resume,
                                  QString learnLang, QString kind)
{
    if (!context || !context->window())
        co_return false;
    auto *sheet = new VideoUploadDialog(kind, learnLang, limits, resume);
    auto *overlay = new ModalOverlay(context->window(), sheet, ModalOverlay::Placement::bottom, 620,
                                     QMargins(20, 20, 20, 20));
    overlay->setObjectName(QStringLiteral("myvidUploadSheet"));
    sheet->setOverlay(overlay);
    QPointer<ModalOverlay> guard(overlay);
    QObject::connect(sheet, &VideoUploadDialog::closeRequested, overlay, [guard](bool result) {
        if (guard)
            guard->finish(result);
    });
    QPointer<VideoUploadDialog> watched(sheet);
    const QVariant result = co_await runModal(overlay);
    if (result.isValid())
        co_return result.toBool();
    // Without a result from closeRequested, the sheet's own flag decides, so changes made before
    // it closed are still reported. If the sheet is gone by then, the answer is false.
    co_return watched && watched->changedFlag();
}
