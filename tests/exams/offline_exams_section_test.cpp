/*
 * Drives the mock exam section through its life in three languages: nothing stored, a download, a
 * failed second download and the removal. The steps run on the section's state object, while the
 * results are read from the labels and buttons the learner would see. A fake server supplies the
 * exam list, and replacing its reply halfway causes the failure. The order matters, because the
 * failure is checked against the download made before it.
 */
#include "core/pref_store.h"
#include "db/sync_fixture.h"
#include "offline/offline_exams_section.h"
#include "state/offline_exams.h"
#include "support/qv_test.h"
#include "ui/kit/app_button.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QLabel>

using namespace synctest;

namespace {

// Visibility is asked relative to w, so the result is right even though the test never shows the
// section itself. Empty labels are left out.
QStringList visibleTexts(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text().remove(QChar(0x200C));
    return out;
}

QStringList buttonTexts(QWidget *w)
{
    QStringList out;
    for (AppButton *b : w->findChildren<AppButton *>())
        if (b->isVisibleTo(w))
            out << b->shownText();
    return out;
}

} // namespace

class OfflineExamsSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downloadThenRemove_data();
    void downloadThenRemove();
};

// The list holds two reading exams and no audio, so the summary reads 2 and 0, in Persian digits
// in the first row.
void OfflineExamsSectionTest::downloadThenRemove_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::newRow("fa") << "fa" << QStringLiteral("آزمونهای آزمایشی") << QStringLiteral("۲ آزمون · ۰ فایل صوتی");
    QTest::newRow("en") << "en" << QStringLiteral("Mock exams") << QStringLiteral("2 exams · 0 audio files");
    QTest::newRow("de") << "de" << QStringLiteral("Modellprüfungen") << QStringLiteral("2 Prüfungen · 0 Audiodateien");
}

void OfflineExamsSectionTest::downloadThenRemove()
{
    QFETCH(QString, lang);
    QFETCH(QString, title);
    QFETCH(QString, summary);
    ServerDb env;
    QVERIFY(env.started);
    OfflineExams::resetInstance();
    setUiLanguageCode(lang);
    // Only the exam list is given a reply; other requests get an empty array.
    env.server.setDefault(Reply::ok(QJsonArray{}));
    env.server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{{"lesen_ids", QJsonArray{1, 2}}}));

    OfflineExamsSection section;
    QVERIFY(visibleTexts(&section).contains(title));
    QVERIFY(!section.state()->downloaded());
    qvtest::saveScreenshot(&section, QStringLiteral("offline_exams_before"), lang, QSize(420, 220));
    // The button count follows the state: one before the download, two while exams are stored, one
    // again after the removal.
    QCOMPARE(buttonTexts(&section).size(), 1);

    QCoro::waitFor(section.state()->download());
    QVERIFY(section.state()->downloaded());
    QVERIFY(!section.state()->busy());
    QVERIFY2(visibleTexts(&section).contains(summary), qPrintable(visibleTexts(&section).join(" | ")));
    QCOMPARE(buttonTexts(&section).size(), 2);
    qvtest::saveScreenshot(&section, QStringLiteral("offline_exams_ready"), lang, QSize(420, 220));

    // A failed download shows the error text and keeps the earlier download.
    env.server.on(QStringLiteral("offline_exams"), Reply::fail(QStringLiteral("x"), 500));
    // The second download meets the 500 reply; a status must then be set while the stored exams
    // remain.
    QCoro::waitFor(section.state()->download());
    QVERIFY(section.state()->status());
    QVERIFY(section.state()->downloaded());
    qvtest::saveScreenshot(&section, QStringLiteral("offline_exams_error"), lang, QSize(420, 240));

    section.state()->remove();
    QVERIFY(!section.state()->downloaded());
    QVERIFY(!visibleTexts(&section).contains(summary));
    QCOMPARE(buttonTexts(&section).size(), 1);
    OfflineExams::resetInstance();
    // The language is global, so it is set to Persian whichever row has just run.
    setUiLanguageCode(QStringLiteral("fa"));
}

QV_TEST(OfflineExamsSectionTest)
#include "offline_exams_section_test.moc"
