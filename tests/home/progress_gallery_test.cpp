// Pictures of the progress report, the readiness page, the focus page, the activity history,
// the profile customisation and framed avatars in Persian and English, light and dark.
#include "account/customize_profile_page.h"
#include "home/activity_history_page.h"
#include "home/exam_readiness_page.h"
#include "home/focus_page.h"
#include "home/progress_page.h"
#include "home_fixture.h"
#include "support/qv_test.h"
#include "support/test_env.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/framed_avatar.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

using namespace hometest;

namespace {

// Text that is not valid JSON, or whose top level is a list, gives an empty object and no error. A
// typo in one of the literals below therefore shows up as an empty page or a picture that never
// becomes ready, not as a parse message.
QJsonObject galleryJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Category ids 1 to 4 match the rows of seedCategories(), so the pages can take local names for
// them.
QJsonObject galleryProgress()
{
    // The values sit on edge cases. Seven subcategories are one more than the six shown while
    // collapsed, so the toggle appears. Listening has rating 1, the very short bar, and reading
    // has no attempts and no colour. Accuracies 84.9 and 24.9 lie just under the limits 85 and 25.
    // The explainer fills its bar to (55 - 40) / (60 - 40) = 0.75.
    return galleryJson(R"({"level":"B1","points":1840,"wins":12,"overall_rating":67.5,
        "rating_explainer":{"level":"B1","band_floor":40,"band_ceil":60,"rating":55,"next_level":"B2","correct_needed_for_next_level":12},
        "timeline":[{"day":"2024-05-01","points":10},{"day":"2024-05-02","points":0},{"day":"2024-05-03","points":25},
                    {"day":"2024-05-04","points":40},{"day":"2024-05-05","points":18},{"day":"2024-05-06","points":32},{"day":"2024-05-07","points":12}],
        "aspect_ratings":[{"category_id":1,"name_fa":"گرامر","color":"#FB7185","attempts":12,"rating":48},
                          {"category_id":2,"name_fa":"واژگان","color":"#58CC02","attempts":30,"rating":88},
                          {"category_id":3,"name_fa":"شنیداری","color":"#1CB0F6","attempts":4,"rating":1},
                          {"category_id":4,"name_fa":"خواندن","attempts":0,"rating":0}],
        "level_breakdown":[{"level":"A1","attempts":40,"correct":36,"accuracy":90},{"level":"A2","attempts":20,"correct":14,"accuracy":70},
                           {"level":"B1","attempts":8,"correct":4,"accuracy":50},{"level":"B2","attempts":0}],
        "subcategories":[
          {"subcategory":"حروف تعریف","subcategory_en":"Articles","subcategory_de":"Artikel","category_id":1,"category_name_fa":"گرامر","accuracy":84.9,"total":20,"correct":17,"incorrect":3,"new_count":5},
          {"subcategory":"افعال جداشدنی","subcategory_en":"Separable verbs","category_id":1,"category_name_fa":"گرامر","accuracy":45,"total":11,"correct":5,"incorrect":6,"new_count":2},
          {"subcategory":"حروف اضافه","subcategory_en":"Prepositions","category_id":1,"category_name_fa":"گرامر","accuracy":24.9,"total":8,"correct":2,"incorrect":6,"new_count":9},
          {"subcategory":"خانواده","subcategory_en":"Family","category_id":2,"category_name_fa":"واژگان","accuracy":92,"total":25,"correct":23,"incorrect":2,"new_count":0},
          {"subcategory":"غذا","subcategory_en":"Food","category_id":2,"category_name_fa":"واژگان","accuracy":70,"total":10,"correct":7,"incorrect":3,"new_count":4},
          {"subcategory":"سفر","subcategory_en":"Travel","category_id":2,"category_name_fa":"واژگان","accuracy":60,"total":5,"correct":3,"incorrect":2,"new_count":8},
          {"subcategory":"کار","subcategory_en":"Work","category_id":2,"category_name_fa":"واژگان","accuracy":30,"total":10,"correct":3,"incorrect":7,"new_count":1}]})");
}

// The third quiz has 0 of 0 answers, the case where a ratio has no divisor. The matches hold one
// win, one loss and one draw, with one opponent whose level is for another language than the rest.
QJsonObject galleryHistory()
{
    return galleryJson(R"({"solo":[
        {"category_id":1,"category_name_fa":"گرامر","level":"A2","correct":8,"total":10,"points":16,"created_at":"2024-05-07 18:20:11"},
        {"category_id":2,"category_name_fa":"واژگان","level":"B1","correct":4,"total":10,"points":8,"created_at":"2024-05-06 09:02:00"},
        {"category_id":3,"category_name_fa":"شنیداری","level":"A1","correct":0,"total":0,"points":0,"created_at":"2024-05-05 12:00:00"}],
      "matches":[
        {"id":12,"outcome":"win","opponent_name":"Ali","opponent_level":"B1","opponent_level_lang":"de","created_at":"2024-05-07 10:00:00","your_score":7,"opponent_score":4},
        {"id":13,"outcome":"loss","opponent_name":"مریم","opponent_level":"A2","opponent_level_lang":"de","created_at":"2024-05-06 10:00:00","your_score":3,"opponent_score":6},
        {"id":14,"outcome":"draw","opponent_name":"Chen","opponent_level":"A1","opponent_level_lang":"zh","created_at":"2024-05-05 10:00:00","your_score":5,"opponent_score":5}]})");
}

// The open room has no partner, the active one has a partner with avatar and frame, and the closed
// one has a partner with neither, so the list is drawn with each of these shapes.
QJsonObject galleryRooms()
{
    return galleryJson(R"({"total":3,"recent":[{"id":5,"level":"A2","status":"open"},
        {"id":6,"level":"B1","status":"active","partner":{"id":44,"name":"Mina","avatar":"owl","frame":"sunset"}},
        {"id":7,"level":"B1","status":"closed","partner":{"id":45,"name":"Jonas"}}]})");
}

// The tests call this after building the HomeFixture. REPLACE lets it run over rows that already
// have these ids. Reading has no English name, so English pictures show the fallback to the German
// name there.
void seedCategories()
{
    LocalDb::instance().execute(QStringLiteral("INSERT OR REPLACE INTO categories (id, slug, name_fa, name_de, name_en) VALUES "
                                               "(1, 'grammar', 'گرامر', 'Grammatik', 'Grammar'), (2, 'vocab', 'واژگان', 'Wortschatz', 'Vocabulary'), "
                                               "(3, 'listening', 'شنیداری', 'Hören', 'Listening'), (4, 'reading', 'خواندن', 'Lesen', NULL)"));
}

QByteArray photoPng()
{
    // A new QImage holds undefined pixels, so the fill below has to cover the whole rectangle
    // before anything else is drawn.
    QImage image(160, 160, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0xF4, 0xA2, 0x61));
    p.setBrush(QColor(0x26, 0x46, 0x53));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(50, 30, 60, 60));
    // This ellipse reaches down to y = 200 in an image 160 high, so its lower part is cut off at
    // the edge and shoulders remain.
    p.drawEllipse(QRect(25, 100, 110, 100));
    // Painting is finished before the image is read for saving.
    p.end();
    QByteArray out;
    // The buffer writes straight into the byte array through this pointer, so the array has to be
    // declared first and outlive it.
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return out;
}

// The values are streamed in column order, so a caller must have added "lang" and then "dark"
// before this runs. The rows are "fa light", "fa dark", "en light" and "en dark".
void addLangRows()
{
    for (const char *lang : { "fa", "en" })
        for (bool dark : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light"))) << QString::fromLatin1(lang) << dark;
}

} // namespace

class ProgressGalleryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each data row, so every picture starts with
    // the framed avatar installed.
    void init() { installFramedAvatar(); }
    // An empty factory takes the framed avatar out again, so nothing installed here outlasts the
    // row.
    void cleanup() { setFramedAvatarFactory({}); }
    void progress_data();
    void progress();
    void readiness_data();
    void readiness();
    void focus_data();
    void focus();
    void history_data();
    void history();
    void customize_data();
    void customize();
    void avatars_data();
    void avatars();
};

// Qt Test pairs this slot with progress() by the "_data" ending. Column names and types must match
// the QFETCH lines there, or the fetch aborts the test.
void ProgressGalleryTest::progress_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

// Two pictures depend on each other here: the first visit leaves the stored report that the second
// one shows, so their order cannot be swapped.
void ProgressGalleryTest::progress()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    seedCategories();
    // The second picture needs a signed-in learner, because a stored copy is not shown to a guest.
    f.signIn();
    f.server.on("progress", Reply::ok(galleryProgress()));
    // The report needs this answer too: when the history request fails on a first visit, the page
    // shows an error instead.
    f.server.on("history", Reply::ok(galleryHistory()));
    // The ready check uses an unchecked cast, so the type in it must stay the same as the type the
    // factory creates.
    shoot(f, "progress", lang, dark, [] { return new ProgressPage; }, QSize(900, 3000),
        [](QWidget *p) { return static_cast<ProgressPage *>(p)->state()->progress().has_value(); });
    // A later visit while the server fails: the stored report with the cached notice.
    f.server.on("progress", Reply::fail(QStringLiteral("boom"), 500));
    // Only the progress answer fails now and history still succeeds, which is enough to bring up
    // the stored copy. Waiting for showingCached() rather than for any report makes sure the
    // notice is in the picture.
    shoot(f, "progress_cached", lang, dark, [] { return new ProgressPage; }, QSize(900, 3000),
        [](QWidget *p) { return static_cast<ProgressPage *>(p)->state()->showingCached(); });
}

void ProgressGalleryTest::readiness_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

void ProgressGalleryTest::readiness()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    // Measured against B1 this is a strong record: rating 86 counts as 96, accuracy is 88 from 30
    // attempts, and all four aspects were tried. With the weights that fit the rules test, 0.45 *
    // 96 + 0.40 * 88 + 0.15 * 100 = 93.4, well above the 80 needed for "ready".
    f.server.on("progress", Reply::ok(galleryJson(R"({"level":"B1","overall_rating":86,
        "level_breakdown":[{"level":"B1","attempts":30,"accuracy":88}],
        "aspect_ratings":[{"attempts":3},{"attempts":5},{"attempts":2},{"attempts":9}]})")));
    // Waiting for the content state keeps a picture of the loading or error view from being taken.
    // Both pictures share this check.
    const auto loaded = [](QWidget *p) {
        return static_cast<ExamReadinessPage *>(p)->loader()->showing() == LoaderView::Showing::content;
    };
    shoot(f, "readiness_ready", lang, dark, [] { return new ExamReadinessPage; }, QSize(900, 1900), loaded);
    // The same numbers as the "A2 to B2" row of the rules test. Accuracy from 2 attempts is not
    // counted, and the score comes to 40, which is "building".
    f.server.on("progress", Reply::ok(galleryJson(R"({"level":"A2","overall_rating":80,
        "level_breakdown":[{"level":"B2","attempts":2,"accuracy":90}],"aspect_ratings":[{"attempts":3},{"attempts":1}]})")));
    shoot(f, "readiness_building", lang, dark, [] {
        auto *page = new ExamReadinessPage;
        // The target has to be B2 for that score, so it is set before the page is handed to
        // shoot().
        page->state()->setTargetLevel(QStringLiteral("B2"));
        return page;
    }, QSize(900, 1900), loaded);
}

void ProgressGalleryTest::focus_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

// Both pictures use the same page and differ only in the record behind it: one with weak spots,
// one without.
void ProgressGalleryTest::focus()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    seedCategories();
    f.addPack(QStringLiteral("A1"));
    f.addPack(QStringLiteral("A2"));
    // By the focus rules this record gives grammar (48) and listening (1) as weak, vocabulary (88)
    // as strongest, reading as untried, and four weak subcategories. Food stays out because 70 is
    // no longer weak.
    f.server.on("progress", Reply::ok(galleryProgress()));
    const auto loaded = [](QWidget *p) { return static_cast<FocusPage *>(p)->state()->data().has_value(); };
    shoot(f, "focus_weak", lang, dark, [] { return new FocusPage(false); }, QSize(900, 2000), loaded);
    // Ratings 78 and 91 are above the weak limit of 65, and the one subcategory at 20 percent has
    // just 2 answers, fewer than the 3 it takes to count. Nothing is weak, so the page takes its
    // all-strong form, with reading still untried.
    f.server.on("progress", Reply::ok(galleryJson(R"({"aspect_ratings":[
        {"category_id":1,"name_fa":"گرامر","icon":"grammar","attempts":12,"rating":78},
        {"category_id":2,"name_fa":"واژگان","icon":"vocab","attempts":30,"rating":91},
        {"category_id":4,"name_fa":"خواندن","icon":"reading","attempts":0}],
        "subcategories":[{"subcategory":"غذا","total":2,"accuracy":20}]})")));
    shoot(f, "focus_strong", lang, dark, [] { return new FocusPage(false); }, QSize(900, 1400), loaded);
}

void ProgressGalleryTest::history_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

// One set of answers serves all three tabs, and each tab gets its own page and its own picture.
void ProgressGalleryTest::history()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    seedCategories();
    f.signIn({ { "name", "Sara Ahmadi" }, { "email", "sara@example.com" }, { "title", "Bücherwurm" }, { "points", 1840 },
        { "wins", 12 }, { "streak_count", 9 }, { "avatar", "fox" }, { "frame", "gold" }, { "level", "B1" } });
    f.server.on("history", Reply::ok(galleryHistory()));
    // Needed for the solo and match tabs as well, since the ready check below waits for the
    // partner rooms whichever tab is open.
    f.server.on("sprechen_partner_my_rooms", Reply::ok(galleryRooms()));
    for (const char *tab : { "solo", "match", "sprechen" }) {
        // The factory lambda captures this string by value, and it also gives the picture its
        // name, such as "history_solo".
        const QString t = QString::fromLatin1(tab);
        shoot(f, QStringLiteral("history_") + t, lang, dark, [t] { return new ActivityHistoryPage(t); }, QSize(900, 1200),
            [](QWidget *p) { return static_cast<ActivityHistoryPage *>(p)->state()->partnerRooms().has_value(); });
    }
}

void ProgressGalleryTest::customize_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

void ProgressGalleryTest::customize()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    QJsonArray avatars, frames;
    // Counts the avatars so that every fifth one is locked: indexes 4, 9, 14 and so on give a
    // remainder of 4 and "unlocked": false.
    int i = 0;
    for (const auto &[code, emoji] : avatarEmojis())
        avatars.append(QJsonObject { { "code", code }, { "unlocked", i++ % 5 != 4 } });
    // The frames carry no "unlocked" key, unlike the avatars.
    for (const QString &code : frameCodes())
        frames.append(QJsonObject { { "code", code } });
    f.server.on("customize", Reply::ok(QJsonObject { { "current", QJsonObject { { "avatar", "fox" }, { "frame", "sunset" } } },
                                           { "avatars", avatars }, { "frames", frames } }));
    // The account has the same avatar and frame as "current" in the answer, so header and
    // selection agree in the picture.
    f.signIn({ { "name", "Sara" }, { "avatar", "fox" }, { "frame", "sunset" } });
    const auto loaded = [](QWidget *p) { return static_cast<CustomizeProfilePage *>(p)->state()->answer().has_value(); };
    shoot(f, "customize_emoji", lang, dark, [] { return new CustomizeProfilePage; }, QSize(900, 1700), loaded);
    const QByteArray png = photoPng();
    // The lambda keeps its own copy of the bytes, so the reply does not depend on the local
    // variable.
    f.server.onPath(QStringLiteral("/photos/sara.png"), [png](const auto &) { return Reply::raw(png, 200, "image/png"); });
    // Signing in again adds the photo, which the emoji picture above must not have. The address is
    // built from the fake server's root, so the photo is fetched from there.
    f.signIn({ { "name", "Sara" }, { "avatar", "fox" }, { "frame", "sunset" },
        { "photo_thumb_url", f.server.rootUrl() + QStringLiteral("/photos/sara.png") } });
    // The photo arrives separately from the customize answer, so waiting for the answer alone
    // could catch the page still without it. findChild() returns null while there is no avatar,
    // hence the pointer check before showsPicture().
    shoot(f, "customize_photo", lang, dark, [] { return new CustomizeProfilePage; }, QSize(900, 700), [loaded](QWidget *p) {
        auto *avatar = p->findChild<FramedAvatar *>();
        return loaded(p) && avatar && avatar->showsPicture();
    });
}

void ProgressGalleryTest::avatars_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    addLangRows();
}

void ProgressGalleryTest::avatars()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    HomeFixture f;
    // The list is built from values at hand and waits for no server answer, so no ready check is
    // passed.
    shoot(f, "framed_avatars", lang, dark, [] {
        auto *list = new QWidget;
        auto *col = new QVBoxLayout(list);
        col->setContentsMargins(24, 24, 24, 24);
        col->setSpacing(14);
        // Persian and Latin names are mixed on purpose for both reading directions. The last pair,
        // "yeti" and "plaid", are codes the tables do not know, so that row shows the fallback
        // emoji and frame colours.
        const QList<std::tuple<QString, QString, QString>> people { { "Sara", "fox", "gold" }, { "علی", "owl", "galaxy" },
            { "Jonas", "robot", "emerald" }, { "مینا", "unicorn", "rose_gold" }, { "Chen", "panda", "obsidian" },
            { "Emre", "yeti", "plaid" } };
        for (const auto &[name, avatar, frame] : people) {
            // The row starts without a parent. addLayout() below hands it to the column, and its
            // widgets then become children of the list, which frees them.
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(new UserAvatar(name, std::nullopt, 48, std::nullopt, avatar, frame));
            row->addWidget(kit::label(name, 15, 700, appPalette().text));
            // The stretch takes up the spare width, so the name stays next to its avatar.
            row->addStretch(1);
            col->addLayout(row);
        }
        // Spare height goes below the last row instead of spreading the rows apart.
        col->addStretch(1);
        return list;
    }, QSize(500, 560));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, as the next line does.
QV_TEST(ProgressGalleryTest)
#include "progress_gallery_test.moc"
