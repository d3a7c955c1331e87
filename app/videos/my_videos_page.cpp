/*
 * Draws one library page from a MyVideosPageState that the page creates and owns. The constructor
 * fills the state's hooks, connects changed() to rebuild() and then calls open(), in that order.
 * From there control runs in a circle: a tap calls a method of the state, the state emits
 * changed(), and rebuild() replaces the whole content with a new widget tree. What must survive a
 * redraw therefore belongs in the state, or is carried over by hand like the scroll position.
 */
#include "videos/my_videos_page.h"
#include "videos/video_clip_practice_page.h"

#include "api/api_errors.h"
#include "citizenship/citizenship_pages.h"
#include "state/app_state.h"
#include "core/user_profile.h"
#include "ui/values/practice_category_rules.h"
#include "quiz/quiz_pages.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/overlays.h"
#include "ui/kit/small_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "videos/my_videos_page_state.h"
#include "videos/video_labels.h"
#include "videos/rename_dialog.h"
#include "videos/video_card.h"
#include "videos/video_upload_dialog.h"
#include "videos/videos_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {


struct Use {
    const char *title;
    const char *upload;
    const char *empty;
    const char *icon;
};

// The dictation flag matters just for the last return: useOf("music", true) still gives nav_music.
// A kind that is neither music nor podcast gets the video texts.
Use useOf(const QString &kind, bool dictation)
{
    if (kind == QLatin1String("music"))
        return {"nav_music", "mymusic_upload_button", "mymusic_empty", "music_note"};
    if (kind == QLatin1String("podcast"))
        return {"nav_podcasts", "mypod_upload_button", "mypod_empty", "mic"};
    return {dictation ? "w_dictation_title" : "w_shadowing_title", "myvid_upload_button", "myvid_empty", "movie"};
}

// The order must match the ok, wrong, open figures handed to AnswerSplitBar. Built on each call,
// so a rebuild picks up the current UI language.
QStringList resultLabels()
{
    return {pickByUiLanguage({QStringLiteral("درست"), QStringLiteral("Right"), QStringLiteral("Richtig")}),
            pickByUiLanguage({QStringLiteral("غلط"), QStringLiteral("Wrong"), QStringLiteral("Falsch")}),
            pickByUiLanguage({QStringLiteral("نزده"), QStringLiteral("Not tried"), QStringLiteral("Offen")})};
}

// One row of the usage meter: icon, label, value and a bar clamped to 0..1.
QWidget *meterRow(const QString &icon, const QString &label, const QString &value, double fraction, QColor colour,
                  const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *col = new QVBoxLayout(row);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->addWidget(new IconBadge(icon, colour, 24));
    line->addWidget(videoLabel(label), 1);
    auto *v = videoLabel(value);
    v->setObjectName(name + QStringLiteral("_value"));
    v->setWordWrap(false);
    line->addWidget(v);
    col->addLayout(line);
    auto *bar = new ProgressBar(qBound(0.0, fraction, 1.0), colour);
    bar->setObjectName(name + QStringLiteral("_bar"));
    col->addWidget(bar);
    return row;
}

// For display. A missing or empty translation falls back to the plain name, as does a UI language
// other than en and de.
QString topicName(const SubcategoryStat &t)
{
    const QString lang = uiLanguageCode();
    if (lang == QLatin1String("en") && t.en && !t.en->isEmpty())
        return *t.en;
    if (lang == QLatin1String("de") && t.de && !t.de->isEmpty())
        return *t.de;
    return t.name;
}

} // namespace

// The base class is initialised first, so it reads kind before std::move hands it to m_kind.
// m_dictation then tests m_kind and not the moved-from parameter, which works because m_kind is
// declared before it in the class. With kind "music" and dictation true the flag ends up false.
MyVideosPage::MyVideosPage(QString kind, bool dictation, QWidget *parent)
    : TitledPage(textFor(QString::fromLatin1(useOf(kind, dictation).title)), new QScrollArea, parent),
      m_kind(std::move(kind)), m_dictation(dictation && m_kind == QLatin1String("video"))
{
    setObjectName(QStringLiteral("myVideosPage"));
    m_scroll = static_cast<QScrollArea *>(body());
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_state = new MyVideosPageState(m_kind, m_dictation, this);
    // Hooks can be called late, from coroutines of the state. The QPointer turns null when the
    // page is destroyed, and each hook tests it before using the page.
    QPointer<MyVideosPage> page(this);
    m_state->toast = [page](const QString &text) {
        if (page)
            showToast(page, text);
    };
    m_state->errorToast = [page](const QString &text) {
        if (page)
            showToast(page, text, true);
    };
    m_state->apiError = [page](const std::exception_ptr &error) {
        if (page)
            showApiError(page, error);
    };
    // An answer of nullopt counts as cancelled: renameVideo() stops there and sends nothing.
    m_state->askTitle = [page](UserVideo video) -> QCoro::Task<std::optional<QString>> {
        if (!page)
            co_return std::nullopt;
        co_return co_await askVideoTitle(page, video.title);
    };
    m_state->askDelete = [page](UserVideo) -> QCoro::Task<bool> {
        if (!page)
            co_return false;
        co_return co_await confirmDialog(page, textFor(QStringLiteral("myvid_delete_title")),
                                         textFor(QStringLiteral("myvid_delete_confirm")), true,
                                         textFor(QStringLiteral("myvid_delete")));
    };
    m_state->showUploadSheet = [page](UserVideoLimits limits, std::optional<UserVideo> resume,
                                      QString kind) -> QCoro::Task<bool> {
        if (!page)
            co_return false;
        co_return co_await showUploadSheet(page, limits, resume, learnLangCode(AppState::instance().currentLearnLang()),
                                           kind);
    };
    // Awaits the pushed page, because runClipPractice() reloads once this task completes. For
    // dictation wholeVideo = true reaches the page as false.
    m_state->pushClipPractice = [page, this](std::optional<QString> level, std::optional<qint64> videoId,
                                             bool wholeVideo) -> QCoro::Task<void> {
        if (!page)
            co_return;
        co_await pushPage(page, new VideoClipPracticePage(level, videoId,
                                                          learnLangCode(AppState::instance().currentLearnLang()),
                                                          wholeVideo && !m_dictation, m_kind, m_dictation));
    };
    m_state->pushLevelClips = [page, this](QString level, std::optional<QString> topic) {
        if (!page)
            return;
        // The casts give both branches of the conditional one common type, which the two page
        // classes don't have by themselves.
        QWidget *next = m_dictation ? static_cast<QWidget *>(new ListeningClipsPage(level, topic))
                                    : static_cast<QWidget *>(new ShadowingClipsPage(level, topic));
        pushPage(page, next);
    };
    // Must come before open(): for a signed-in user reload() emits changed() before its first
    // await, and that signal has to reach rebuild(). The direct call draws the page before its
    // data is loaded.
    connect(m_state, &MyVideosPageState::changed, this, &MyVideosPage::rebuild);
    rebuild();
    m_state->open();
}

// Closes the state while it still exists; Qt deletes it as a child after this body. Coroutines
// that resume later find it closed or gone.
MyVideosPage::~MyVideosPage()
{
    m_state->close();
}

void MyVideosPage::rebuild()
{
    const Use use = useOf(m_kind, m_dictation);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(20, 16, 20, 24);
    col->setSpacing(14);
    const bool signedIn = MyVideosPageState::signedIn();
    const bool video = m_kind == QLatin1String("video");
    if (video) {
        AppState &app = AppState::instance();
        auto *bar = new PracticeLevelBar(app.allowedLevels(app.currentLearnLang()), m_state->level,
                                         [this](const QString &l) { m_state->selectLevel(l); },
                                         [this] { rebuild(); });
        bar->setObjectName(QStringLiteral("myvid_level_bar"));
        col->addWidget(bar);
    }
    if (signedIn && video) {
        auto *tabs = new PillTabBar(
            {{QStringLiteral("public"), pickByUiLanguage({QStringLiteral("عمومی"), QStringLiteral("Public"), QStringLiteral("Öffentlich")})},
             {QStringLiteral("mine"), pickByUiLanguage({QStringLiteral("شخصی"), QStringLiteral("Personal"), QStringLiteral("Persönlich")})}},
            m_state->tab, [this](const QString &t) { m_state->setTab(t); });
        tabs->setObjectName(QStringLiteral("myvid_tabs"));
        col->addWidget(tabs);
    }
    // At most one section is drawn. For a guest on music or podcasts both tests fail: mineShown()
    // needs a token and publicShown() needs the video kind.
    if (m_state->mineShown()) {
        // The click handler stays empty until a list has arrived, because the upload sheet needs
        // the limits that come with it. The rebuild after the load puts in the real one.
        auto *upload = new AppButton(textFor(QString::fromLatin1(use.upload)),
                                     m_state->list ? std::function<void()>([this] { m_state->openUpload(); })
                                                   : std::function<void()>());
        upload->setIconName(QStringLiteral("cloud_upload"));
        upload->setObjectName(QStringLiteral("myvid_upload"));
        col->addWidget(upload);
        col->addWidget(buildMine());
    } else if (m_state->publicShown()) {
        col->addWidget(buildPublic());
    }
    col->addStretch();
    // Read before the old content is taken out and set again once the new one is in, so a poll or
    // a tap doesn't throw the reader back to the top. setValue() clamps to the range of that
    // moment: 800 with a range up to 300 becomes 300.
    const int scroll = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // takeWidget() gives ownership back to the caller, so the old tree has to be deleted here. On
    // the first run it returns null and delete does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(scroll);
}

// Needs a loaded list, as it dereferences the optional without a test; buildMine() makes that test
// before the call.
QWidget *MyVideosPage::buildUsage()
{
    const UserVideoList &list = *m_state->list;
    const UserVideoLimits &l = list.limits;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    const QColor violet(0xC084FC);
    // A perMonth of 0 selects the other row and also keeps this division out of reach. With a
    // quota of 12 and 3 uploads this month the bar stands at 0.25.
    if (l.perMonth != 0) {
        col->addWidget(meterRow(QStringLiteral("calendar"), textFor(QStringLiteral("myvid_usage_month")),
                                countOfTotal(list.month, l.perMonth),
                                double(list.month) / double(l.perMonth), violet, QStringLiteral("myvid_usage_first")));
    } else {
        // Own texts: the shared key list has no entry for this label.
        const QString label = pickByUiLanguage({QStringLiteral("ویدیوها"), QStringLiteral("Videos"), QStringLiteral("Videos")});
        const QString value = l.lifetime ? pickByUiLanguage({QStringLiteral("یک بار برای هر حساب"),
                                                             QStringLiteral("once per account"),
                                                             QStringLiteral("einmal pro Konto")})
                                         : countOfTotal(list.active, l.videos);
        // Text and bar follow the same flag: with l.lifetime set the bar counts list.lifetime,
        // otherwise the active videos. Two active of 5 give 0.4; a limit of 0 gives an empty bar
        // instead of a division by zero.
        const double used = double(l.lifetime ? list.lifetime : list.active);
        col->addWidget(meterRow(QStringLiteral("video_library"), label, value, l.videos > 0 ? used / double(l.videos) : 0.0,
                                violet, QStringLiteral("myvid_usage_first")));
    }
    // Megabytes become bytes at 1048576 each: a totalMb of 500 is 524288000 bytes, so 131072000
    // used bytes fill a quarter of the bar. A total of 0 leaves it empty.
    const double total = double(l.totalMb) * 1048576.0;
    col->addWidget(meterRow(QStringLiteral("storage"),
                            pickByUiLanguage({QStringLiteral("فضای ذخیره"), QStringLiteral("Storage"), QStringLiteral("Speicher")}),
                            byteSizeText(list.bytes) + QStringLiteral(" / ") + byteSizeText(l.totalMb * 1048576),
                            total > 0 ? double(list.bytes) / total : 0.0, appPalette().accent,
                            QStringLiteral("myvid_usage_storage")));
    auto *limits = new QHBoxLayout;
    limits->addWidget(new IconBadge(QStringLiteral("help_circle"), appPalette().textMuted, 20));
    limits->addWidget(videoLabel(textFor(QStringLiteral("myvid_usage_limits"),
                                        {{QStringLiteral("mb"), l.fileMb}, {QStringLiteral("min"), l.minutes}}),
                                 appPalette().textSecondary),
                      1);
    col->addLayout(limits);
    auto *card = new AppCard(inner);
    card->setObjectName(QStringLiteral("myvid_usage"));
    return card;
}

QWidget *MyVideosPage::buildMine()
{
    const Use use = useOf(m_kind, m_dictation);
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    if (m_state->list)
        col->addWidget(buildUsage());
    if (m_state->clipSet) {
        // The sum over the levels decides whether the button appears, the count of the selected
        // level whether it has a handler. With A1: 4, B1: 2 and A2 selected, the sum is 6 and n is
        // 0, so the button is drawn with an empty handler.
        int sum = 0;
        for (int n : m_state->clipSet->levels)
            sum += n;
        if (sum > 0) {
            const int n = m_state->clipSet->levels.value(m_state->level, 0);
            const QString level = m_state->level;
            auto *mine = new AppButton(level + QStringLiteral(" · ") + textFor(QStringLiteral("myvid_clips_n"), {{QStringLiteral("n"), n}}),
                                       n >= 1 ? std::function<void()>([this, level] { m_state->openClipPractice(level, std::nullopt); })
                                              : std::function<void()>(),
                                       BtnKind::secondary);
            mine->setIconName(QStringLiteral("play"));
            mine->setObjectName(QStringLiteral("myvid_my_clips"));
            col->addWidget(mine);
        }
    }
    // The error view is drawn when there is no list to show. reload() keeps the old list on
    // failure, so after a failed poll the known cards stay in place.
    if (!m_state->error || m_state->list) {
        if (!m_state->list) {
            col->addWidget(new LoadingView);
        } else if (m_state->pageVideos().isEmpty()) {
            auto *empty = new MessagePanel(QString::fromLatin1(use.icon), textFor(QString::fromLatin1(use.empty)));
            empty->setObjectName(QStringLiteral("myvid_empty"));
            col->addWidget(empty);
        } else {
            bool waiting = false;
            // Looks at this page's kind, unlike anyWaiting(), which drives the poll: a queued
            // podcast keeps the music page polling but brings up no notice there.
            for (const UserVideo &v : m_state->pageVideos())
                waiting = waiting || v.status == QLatin1String("queued") || v.status == QLatin1String("processing");
            if (waiting) {
                QColor warn = appPalette().warning;
                auto *notice = new AppCard(videoLabel(textFor(QStringLiteral("myvid_queue_hint")), warn),
                                           QMargins(12, 10, 12, 10), 12);
                warn.setAlphaF(0.12);
                notice->setColor(warn);
                notice->setObjectName(QStringLiteral("myvid_queue_notice"));
                col->addWidget(notice);
            }
            for (const UserVideo &v : m_state->pageVideos())
                col->addWidget(new VideoCard(v, false, m_state));
        }
    } else {
        auto *error = new ErrorView(m_state->error, [this] { m_state->reload(); });
        error->setObjectName(QStringLiteral("myvid_error"));
        col->addWidget(error);
        if (!m_state->offlineVideos.isEmpty()) {
            col->addWidget(videoLabel(textFor(QStringLiteral("myvid_dl_offline_title")), std::nullopt, 16));
            for (const UserVideo &v : m_state->offlineVideos)
                col->addWidget(new VideoCard(v, true, m_state));
        }
    }
    return box;
}

QWidget *MyVideosPage::buildPublic()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("myvid_public"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(new IconBadge(QStringLiteral("globe"), appPalette().accent2, 40), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(videoLabel(textFor(QStringLiteral("myvid_public_title")), std::nullopt, 16));
    texts->addWidget(videoLabel(textFor(QStringLiteral("myvid_public_hint")), appPalette().textSecondary));
    head->addLayout(texts, 1);
    col->addLayout(head);
    const bool signedIn = MyVideosPageState::signedIn();
    // Both tests count. While another level is loading, topics is unset and topicsLevel still
    // names the old level. A failed request leaves an empty list for its level, which counts as
    // loaded and ends the loading view.
    const bool loaded = m_state->topics && m_state->topicsLevel == m_state->level;
    if (signedIn && loaded) {
        qint64 ok = 0, wrong = 0, open = 0, count = 0;
        for (const SubcategoryStat &t : *m_state->topics) {
            ok += t.ok;
            wrong += t.wrong;
            open += openCount(t.n, t.ok, t.wrong);
            // The maximum is enough, since it just answers whether some topic has clips: counts of
            // 0, 7 and 3 give 7, and all zeros leave the card out.
            count = std::max(count, t.n);
        }
        if (count > 0) {
            auto *sum = new AppCard(new AnswerSplitBar(int(ok), int(wrong), int(open), resultLabels()));
            sum->setObjectName(QStringLiteral("myvid_topics_result"));
            col->addWidget(sum);
        }
    }
    // Added outside the loaded test, so practice can start while the topics are still on their way
    // or came back empty.
    auto *all = new AppButton(textFor(QStringLiteral("practice_all_topics")),
                              [this] { m_state->openLevelClips(std::nullopt); }, BtnKind::secondary);
    all->setIconName(QStringLiteral("play"));
    all->setObjectName(QStringLiteral("myvid_all_topics"));
    col->addWidget(all);
    if (loaded) {
        for (const SubcategoryStat &t : *m_state->topics) {
            auto *inner = new QWidget;
            auto *tc = new QVBoxLayout(inner);
            tc->setContentsMargins(0, 0, 0, 0);
            auto *row = new QHBoxLayout;
            row->addWidget(new IconBadge(m_dictation ? QStringLiteral("headphones") : QStringLiteral("mic"), QColor(0xC084FC), 36));
            auto *names = new QVBoxLayout;
            names->addWidget(videoLabel(topicName(t), std::nullopt, 16));
            names->addWidget(videoLabel(textFor(QStringLiteral("myvid_topic_clips"), {{QStringLiteral("n"), t.n}}), appPalette().textSecondary));
            row->addLayout(names, 1);
            row->addWidget(new IconBadge(QStringLiteral("chevron_right"), appPalette().textMuted, 20));
            tc->addLayout(row);
            if (signedIn && t.n > 0)
                tc->addWidget(new AnswerSplitBar(int(t.ok), int(t.wrong), int(openCount(t.n, t.ok, t.wrong)), resultLabels(), 6, 11));
            // A copy, because t refers into the state's topics, which a level change or a new load
            // replaces. It is the plain name and not the one topicName() shows, so the selection
            // doesn't depend on the UI language.
            const QString name = t.name;
            QWidget *card = tappableCard(new AppCard(inner), [this, name] { m_state->openLevelClips(name); });
            card->setObjectName(QStringLiteral("myvid_topic"));
            col->addWidget(card);
        }
    } else {
        col->addWidget(new LoadingView);
    }
    return box;
}
