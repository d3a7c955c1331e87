/*
 * Builds the widget for one upload in the learner's video list. Static helpers turn the record
 * into level choices and status text, and the constructor lays out the whole card from a copy of
 * the record and the page state. A collapsed card has the header and, for a ready video with
 * clips, the learned split; an expanded one adds facts, actions, the level box and downloads
 * below. User actions go back to the page state, except free watching, which pushes its own page.
 * The constructor reads the state once and subscribes to no changes, so the widgets show the
 * values of that moment.
 */
#include "videos/video_card.h"
#include "videos/video_watch_page.h"

#include "core/learn_lang_display.h"
#include "core/recording_files.h"
#include "core/user_profile.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "videos/my_videos_page_state.h"
#include "videos/video_labels.h"
#include "videos/videos_pages.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// A fact drawn left to right (icon, then text) also in a right-to-left interface.
QWidget *fact(const QString &icon, const QString &text)
{
    // Created without a parent; the layout that takes the row becomes responsible for parenting
    // it. The right margin of 8 keeps neighbouring facts apart.
    auto *row = new QWidget;
    row->setLayoutDirection(Qt::LeftToRight);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 8, 0);
    h->setSpacing(4);
    h->addWidget(new IconBadge(icon, appPalette().textMuted, 18));
    h->addWidget(videoLabel(text, appPalette().textSecondary));
    return row;
}

// The header row: toggles the card when tapped outside its buttons.
class CardHeader : public QWidget {
public:
    explicit CardHeader(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    // Reacts on release, not on press. Qt still delivers the release to the widget that got the
    // press when the pointer has moved away, so the rect test lets the learner cancel a tap by
    // dragging off the header. Buttons inside the header handle their own clicks, which therefore
    // do not toggle the card.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QColor langPillColour(const QString &code)
{
    return learnLangColour(learnLangFromCode(code));
}

QString langPillText(const QString &code)
{
    // The code is mapped to the enum first, so any value without its own case here ends as DE, not
    // as an empty pill.
    switch (learnLangFromCode(code)) {
    case LearnLang::zh:
        return QStringLiteral("中文");
    case LearnLang::en:
        return QStringLiteral("EN");
    case LearnLang::tr:
        return QStringLiteral("TR");
    default:
        return QStringLiteral("DE");
    }
}

} // namespace

// The values of the level box in display order. They are stored as the item data of the combo box
// and handed to changeLevel unchanged, so they must stay untranslated. Only German offers "auto".
QStringList VideoCard::levelValues(const UserVideo &video)
{
    QStringList values;
    if (video.lang == QLatin1String("de"))
        values << QStringLiteral("auto");
    values << QStringLiteral("A1") << QStringLiteral("A2") << QStringLiteral("B1") << QStringLiteral("B2")
           << QStringLiteral("C1");
    return values;
}

// Picks the entry the level box starts on, which must be one that levelValues offers for the same
// video. German without a manual level gives "auto", even when a guessed level B1 is present;
// German with manual B1 gives "B1"; an English video without a level gives "A2".
QString VideoCard::selectedLevel(const UserVideo &video)
{
    if (video.lang == QLatin1String("de") && !video.levelManual)
        return QStringLiteral("auto");
    static const QStringList cefr {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                                   QStringLiteral("C1")};
    // A level outside the five offered ones is treated like a missing one, because the combo box
    // would have no entry for it.
    if (video.level && cefr.contains(*video.level))
        return *video.level;
    return QStringLiteral("A2");
}

// The text for one value of levelValues. Levels are shown as they are; "auto" is translated and,
// while the level is not manual, followed by the present level in brackets, such as "(B1)". After
// a manual choice the brackets are left out, as the level then is not the automatic one.
QString VideoCard::levelLabel(const UserVideo &video, const QString &value)
{
    if (value != QLatin1String("auto"))
        return value;
    QString label = textFor(QStringLiteral("myvid_level_auto"));
    if (video.level && !video.levelManual)
        label += QStringLiteral(" (") + isolated(*video.level) + QLatin1Char(')');
    return label;
}

QString VideoCard::statusLabel(const UserVideo &video)
{
    // The text key is built from the shown status, so each status that shownStatus can return
    // needs a matching myvid_st_ text.
    QString label = textFor(QStringLiteral("myvid_st_") + video.shownStatus());
    // Tests the record's own status, not the shown one: an upload whose bytes have all arrived
    // reads as queued but gets no queue position here.
    if (video.status == QLatin1String("queued") && video.position)
        label += QStringLiteral(" · ") + textFor(QStringLiteral("myvid_queue_position"), {{QStringLiteral("n"), *video.position}});
    return label;
}

// The callbacks below keep the raw state pointer, so the state must outlive the card's buttons.
// The record is moved into the card and read from there.
VideoCard::VideoCard(UserVideo video, bool offlineMode, MyVideosPageState *state, QWidget *parent)
    : QWidget(parent), m_video(std::move(video))
{
    setObjectName(QStringLiteral("videoCard_%1").arg(m_video.id));
    // A reference to the member, but the lambdas that capture v by value each copy the whole
    // record. They act on the video as it was when the card was built.
    const UserVideo &v = m_video;
    const Palette &pal = appPalette();
    const QString shown = v.shownStatus();
    const QColor colour = videoStatusColour(shown);
    const bool ready = v.status == QLatin1String("ready");
    const bool expanded = state->isExpanded(v);
    // Bytes are still to come. With a size of 1000 and 400 received this is true; with 1000
    // received it is false, and both the progress bar and the continue button disappear. An
    // unknown received count also gives true, which leaves the button without a bar.
    const bool uploadingLeft = v.status == QLatin1String("uploading") && !v.allBytesArrived();
    // Whole-video playback needs a ready video and is not offered in dictation. Offline it also
    // needs the full file on the device; value() returns a default entry with hasFullFile false
    // when there is no copy of this id.
    const bool watchWhole = ready && !state->dictation()
                            && (!offlineMode || state->offlineInfos.value(v.id).hasFullFile);

    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    // 1. Header.
    auto *header = new CardHeader([state, v] { state->toggleExpanded(v); });
    header->setObjectName(QStringLiteral("myvid_card_header"));
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(0, 0, 0, 0);
    hrow->setSpacing(10);
    hrow->addWidget(new IconBadge(v.isAudio() ? QStringLiteral("volume") : QStringLiteral("movie"), colour, 40),
                    0, Qt::AlignTop);
    auto *titleCol = new QVBoxLayout;
    titleCol->setSpacing(6);
    // An untitled video is shown by its id, for example "#12", in the digits of the interface
    // language.
    auto *title = videoLabel(v.title.isEmpty() ? QStringLiteral("#") + localizeDigits(v.id) : v.title, std::nullopt, 14);
    title->setObjectName(QStringLiteral("myvid_title"));
    // Caps the title at two lines plus 4 pixels: a line spacing of 18 gives 40. Longer titles are
    // cut so that they cannot stretch the card.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    titleCol->addWidget(title);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(6);
    // Text and colour follow the shown status, while the icon follows the record's own one, as
    // videoStatusIcon expects.
    auto *statusPill = new StatPill(statusLabel(v), colour, videoStatusIcon(v.status));
    statusPill->setObjectName(QStringLiteral("myvid_status"));
    pills->addWidget(statusPill);
    pills->addWidget(new StatPill(langPillText(v.lang), langPillColour(v.lang)));
    if (v.level)
        pills->addWidget(new LevelBadge(*v.level, v.lang));
    pills->addStretch();
    titleCol->addLayout(pills);
    hrow->addLayout(titleCol, 1);
    // A shortcut for the collapsed card only; the expanded card has the labelled practice button
    // with the same call.
    if (ready && !expanded) {
        auto *play = new AppButton(QString(), [state, v] { state->openClipPractice(std::nullopt, v.id); });
        play->setIconName(QStringLiteral("play"));
        play->setObjectName(QStringLiteral("myvid_play"));
        hrow->addWidget(play, 0, Qt::AlignVCenter);
    }
    // Renaming and deleting are server actions, so the menu is left out offline.
    if (!offlineMode) {
        auto *menuButton = new QToolButton;
        menuButton->setObjectName(QStringLiteral("myvid_menu"));
        menuButton->setText(QStringLiteral("⋮"));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setAutoRaise(true);
        menuButton->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-size:18px;border:none;}"
                                                 "QToolButton::menu-indicator{image:none;width:0;}")
                                      .arg(pal.text.name()));
        auto *menu = new QMenu(menuButton);
        QAction *rename = menu->addAction(textFor(QStringLiteral("myvid_rename")));
        rename->setObjectName(QStringLiteral("myvid_rename"));
        QAction *remove = menu->addAction(textFor(QStringLiteral("myvid_delete")));
        remove->setObjectName(QStringLiteral("myvid_delete"));
        // The state is the context object, so Qt drops the connection when either the action or
        // the state is destroyed.
        QObject::connect(rename, &QAction::triggered, state, [state, v] { state->renameVideo(v); });
        QObject::connect(remove, &QAction::triggered, state, [state, v] { state->confirmDelete(v); });
        menuButton->setMenu(menu);
        hrow->addWidget(menuButton, 0, Qt::AlignTop);
    }
    auto *arrow = videoLabel(expanded ? QStringLiteral("▲") : QStringLiteral("▼"), pal.textMuted);
    arrow->setWordWrap(false);
    hrow->addWidget(arrow, 0, Qt::AlignTop);
    col->addWidget(header);

    // 2. Learned split.
    if (ready && v.clips > 0) {
        auto *split = new AnswerSplitBar(int(v.learned), int(v.notLearned), int(v.newParts),
                                         {pickByUiLanguage({QStringLiteral("یاد گرفتم"), QStringLiteral("Learned"), QStringLiteral("Gelernt")}),
                                          pickByUiLanguage({QStringLiteral("یاد نگرفتم"), QStringLiteral("Not learned"), QStringLiteral("Nicht gelernt")}),
                                          pickByUiLanguage({QStringLiteral("جدید"), QStringLiteral("New"), QStringLiteral("Neu")})});
        split->setObjectName(QStringLiteral("myvid_split"));
        col->addWidget(split);
    }

    if (expanded) {
        // 3.1 Facts.
        auto *facts = new QHBoxLayout;
        facts->setSpacing(4);
        if (v.durationSec)
            facts->addWidget(fact(QStringLiteral("timer"), localizeDigits(formatMinSec(int(*v.durationSec)))));
        facts->addWidget(fact(QStringLiteral("storage"), byteSizeText(v.sizeBytes)));
        if (ready)
            facts->addWidget(fact(QStringLiteral("clips"),
                                  v.split ? textFor(QStringLiteral("myvid_sentence_clips"), {{QStringLiteral("n"), v.clips}})
                                          : textFor(QStringLiteral("myvid_one_clip"))));
        facts->addStretch();
        col->addLayout(facts);
        // 3.2 Known words.
        if (ready && state->wordStats.contains(v.id)) {
            // The contains test above comes first because operator[] on a Qt map would add an
            // empty entry for an unknown id.
            const VideoWords &w = state->wordStats[v.id];
            const QString line = w.knownPercent
                                     ? textFor(QStringLiteral("myvid_known_line"),
                                               {{QStringLiteral("p"), *w.knownPercent}, {QStringLiteral("n"), w.newCount}})
                                     : textFor(QStringLiteral("myvid_known_line_none"), {{QStringLiteral("n"), w.newCount}});
            QColor tint(0x38BDF8);
            // The label is made while the tint is still opaque; the alpha set afterwards affects
            // only the box behind it. Swapping the two steps would make the text nearly invisible.
            auto *box = new AppCard(videoLabel(line, tint), QMargins(12, 8, 12, 8), 12);
            tint.setAlphaF(0.14);
            box->setColor(tint);
            box->setObjectName(QStringLiteral("myvid_known"));
            col->addWidget(box);
        }
        // 3.3 Upload progress.
        if (uploadingLeft && v.received && v.sizeBytes > 0) {
            // The size test above prevents a division by zero, and the casts prevent integer
            // division: 250 of 1000 bytes gives 0.25, not 0.
            auto *bar = new ProgressBar(qBound(0.0, double(*v.received) / double(v.sizeBytes), 1.0), colour);
            bar->setObjectName(QStringLiteral("myvid_upload_progress"));
            col->addWidget(bar);
        }
        // 3.4 Failure reason.
        if (v.status == QLatin1String("failed") && v.error)
            col->addWidget(videoLabel(*v.error, pal.wrong));
        // 3.5 Practice.
        if (ready) {
            auto *row = new QHBoxLayout;
            auto *practise = new AppButton(textFor(QStringLiteral("myvid_practise")),
                                           [state, v] { state->openClipPractice(std::nullopt, v.id); });
            practise->setIconName(QStringLiteral("play"));
            practise->setObjectName(QStringLiteral("myvid_practise"));
            row->addWidget(practise);
            if (watchWhole) {
                auto *whole = new AppButton(
                    textFor(v.isAudio() ? QStringLiteral("myaudio_watch_whole") : QStringLiteral("myvid_watch_whole")),
                    [state, v] { state->openClipPractice(std::nullopt, v.id, true); }, BtnKind::secondary);
                whole->setObjectName(QStringLiteral("myvid_watch_whole"));
                row->addWidget(whole);
            }
            row->addStretch();
            col->addLayout(row);
        }
        // 3.6 Continue.
        if (uploadingLeft) {
            auto *cont = new AppButton(textFor(QStringLiteral("myvid_continue_upload")), [state, v] { state->openUpload(v); });
            cont->setIconName(QStringLiteral("refresh"));
            cont->setObjectName(QStringLiteral("myvid_continue_upload"));
            col->addWidget(cont, 0, Qt::AlignLeading);
        }
        // 3.7 Level box.
        if (!offlineMode && v.status != QLatin1String("failed")) {
            auto *boxInner = new QWidget;
            auto *bcol = new QVBoxLayout(boxInner);
            bcol->setContentsMargins(0, 0, 0, 0);
            auto *lrow = new QHBoxLayout;
            lrow->addWidget(videoLabel(textFor(QStringLiteral("myvid_level_set")) + QStringLiteral("  ")));
            auto *combo = new QComboBox;
            combo->setObjectName(QStringLiteral("myvid_level"));
            for (const QString &value : levelValues(v))
                combo->addItem(levelLabel(v, value), value);
            // findData returns -1 for an unknown value, which would leave the box blank;
            // selectedLevel avoids that by returning only values that levelValues lists.
            combo->setCurrentIndex(combo->findData(selectedLevel(v)));
            // The activated signal comes from a choice by the user, not from setCurrentIndex, so
            // building the card never sends a level change.
            QObject::connect(combo, &QComboBox::activated, state, [state, v, combo](int i) {
                state->changeLevel(v, combo->itemData(i).toString());
            });
            lrow->addWidget(combo);
            lrow->addStretch();
            bcol->addLayout(lrow);
            if (v.status != QLatin1String("uploading")) {
                // One subtitle upload runs at a time for the whole page: while any video has one,
                // this button gets an empty callback. Both branches are spelled as std::function
                // because two different lambda or function types would not fit one conditional
                // expression.
                const bool idle = !state->subtitleUploadId;
                auto *sub = new AppButton(
                    textFor(v.subtitleState ? QStringLiteral("myvid_sub_replace") : QStringLiteral("myvid_sub_button")),
                    idle ? std::function<void()>([state, v] { state->uploadSubtitle(v); }) : std::function<void()>(),
                    BtnKind::ghost);
                sub->setIconName(QStringLiteral("subtitles"));
                sub->setObjectName(QStringLiteral("myvid_sub_button"));
                bcol->addWidget(sub, 0, Qt::AlignLeading);
            }
            if (v.subtitleState) {
                // Any state other than "applied" is shown as waiting.
                const bool applied = *v.subtitleState == QLatin1String("applied");
                bcol->addWidget(videoLabel(textFor(applied ? QStringLiteral("myvid_sub_applied") : QStringLiteral("myvid_sub_waiting")), applied ? pal.success : pal.warning));
            }
            auto *box = new AppCard(boxInner, QMargins(12, 10, 12, 10), 12);
            box->setColor(pal.surfaceAlt);
            col->addWidget(box);
            auto *hint = videoLabel(pickByUiLanguage(
                {QStringLiteral("سطح ویدیو = سختی زبان آن (A1 ساده تا C1 سخت). کلیپ‌های ویدیو در همین سطح دسته‌بندی می‌شوند و در «کلیپ‌های من بر اساس سطح» می‌آیند. برای آلمانی خودکار حدس زده می‌شود؛ اگر درست نبود، خودت عوض کن."),
                 QStringLiteral("Video level = how hard its language is (A1 easy to C1 hard). Its clips are filed under that level in \"My clips by level\". German is guessed automatically; change it if it is wrong."),
                 QStringLiteral("Videostufe = wie schwer die Sprache ist (A1 leicht bis C1 schwer). Die Clips erscheinen unter dieser Stufe. Bei Deutsch wird sie automatisch geschätzt; ändere sie, wenn sie nicht passt.")}),
                pal.textMuted);
            hint->setObjectName(QStringLiteral("myvid_level_hint"));
            col->addWidget(hint);
        }
        // 3.8 Download progress.
        if (state->downloadingId == v.id)
            col->addWidget(new ProgressBar(qBound(0.0, state->downloadProgress, 1.0), pal.accent));
        // 3.9 Links.
        if (ready && watchWhole) {
            auto *watch = new AppButton(
                textFor(v.isAudio() ? QStringLiteral("myaudio_watch_free") : QStringLiteral("myvid_watch_free_on")),
                [this, v] { pushPage(this, new VideoWatchPage(v.id, v.title)); }, BtnKind::ghost);
            watch->setObjectName(QStringLiteral("myvid_watch_free"));
            col->addWidget(watch, 0, Qt::AlignLeading);
        }
        if (ready && state->offlineInfos.contains(v.id)) {
            // Tapping the saved entry removes the copy. The callback is empty while any video is
            // downloading, not just this one.
            const bool idle = !state->downloadingId;
            auto *saved = new AppButton(
                textFor(QStringLiteral("myvid_dl_saved"), {{QStringLiteral("size"), byteSizeText(state->offlineInfos[v.id].bytes)}}),
                idle ? std::function<void()>([state, v] { state->removeDownload(v); }) : std::function<void()>(),
                BtnKind::ghost);
            saved->setObjectName(QStringLiteral("myvid_dl_saved"));
            saved->setIconName(QStringLiteral("download_done"));
            col->addWidget(saved, 0, Qt::AlignLeading);
        }
        // Download, or complete a copy that lacks the whole video.
        const bool held = state->offlineInfos.contains(v.id);
        // Without a copy the button is shown, also during this video's own download, though then
        // with an empty callback. A copy lacking the full file shows it next to the saved button,
        // except while this video is downloading. A complete copy hides it.
        if (ready && !offlineMode
            && (!held || (!state->offlineInfos.value(v.id).hasFullFile && state->downloadingId != v.id))) {
            const bool idle = !state->downloadingId;
            auto *dl = new AppButton(textFor(QStringLiteral("myvid_dl_button")),
                                     idle ? std::function<void()>([state, v] { state->downloadVideo(v); })
                                          : std::function<void()>(),
                                     BtnKind::ghost);
            dl->setIconName(QStringLiteral("download"));
            dl->setObjectName(QStringLiteral("myvid_dl_button"));
            col->addWidget(dl, 0, Qt::AlignLeading);
        }
    }

    auto *card = new AppCard(inner, QMargins(14, 14, 14, 14), 18);
    // Installing the layout on the card widget makes Qt parent the whole tree to it, so deleting
    // the VideoCard deletes everything built above.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}
