/*
 * Checks the text srsIntervalLabel gives for a number of days, with rows placed on both sides of
 * each change of unit. Each row installs its own small text table and then selects English, so the
 * expected strings depend on that table and not on the app's texts.
 */
#include "quiz/srs_interval_label.h"
#include "support/qv_test.h"
#include "ui/text_fixture.h"
#include "ui/texts/text_lookup.h"

// The gap until a card's next review as the quiz shows it.
class SrsIntervalLabelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void intervalLabel_data();
    void intervalLabel();
};

void SrsIntervalLabelTest::intervalLabel_data()
{
    QTest::addColumn<qint64>("days");
    QTest::addColumn<QString>("roundKey"); // "" for the default
    QTest::addColumn<QString>("expected");
    // Zero and negative days take their text from the round key. Without one the label speaks of
    // the current round, and the next row swaps in "today".
    QTest::newRow("0, default round key") << qint64(0) << ""
                                          << "again this round";
    QTest::newRow("0, today") << qint64(0) << "srs_gap_today"
                              << "today";
    QTest::newRow("negative") << qint64(-2) << ""
                              << "again this round";
    QTest::newRow("1") << qint64(1) << ""
                       << "1 day";
    QTest::newRow("2") << qint64(2) << ""
                       << "2 days";
    QTest::newRow("29") << qint64(29) << ""
                        << "29 days";
    // From 30 days the label counts months of 30 days, rounded to the nearest: 44 / 30 = 1.47
    // gives 1 and 45 / 30 = 1.5 gives 2.
    QTest::newRow("30") << qint64(30) << ""
                        << "1 month";
    QTest::newRow("44") << qint64(44) << ""
                        << "1 month";
    QTest::newRow("45 rounds up") << qint64(45) << ""
                                  << "2 months";
    // The last day before years begin: 364 / 30 = 12.1 gives 12 months, and one day more gives a
    // year.
    QTest::newRow("364") << qint64(364) << ""
                         << "12 months";
    QTest::newRow("365") << qint64(365) << ""
                         << "1 year";
    QTest::newRow("400") << qint64(400) << ""
                         << "1 year";
}

void SrsIntervalLabelTest::intervalLabel()
{
    QFETCH(qint64, days);
    QFETCH(QString, roundKey);
    QFETCH(QString, expected);
    // Each line holds a key and then the Persian, English and German text, separated by tabs. {n}
    // is replaced by the number.
    qvtest::TextTablesFixture tables({ { QStringLiteral("e8"),
        QStringLiteral("srs_gap_round\tهمین دور\tagain this round\tin dieser Runde\n"
                       "srs_gap_today\tامروز\ttoday\theute\n"
                       "srs_gap_day1\t۱ روز\t1 day\t1 Tag\n"
                       "srs_gap_days\t{n} روز\t{n} days\t{n} Tage\n"
                       "srs_gap_month1\t۱ ماه\t1 month\t1 Monat\n"
                       "srs_gap_months\t{n} ماه\t{n} months\t{n} Monate\n"
                       "srs_gap_year\t۱ سال\t1 year\t1 Jahr\n") } });
    UiLanguageState::instance().setLang(Lang::en);
    // An empty key in the row calls the function with one argument, so the default itself is
    // tested and not an empty key passed along.
    QCOMPARE(roundKey.isEmpty() ? srsIntervalLabel(days) : srsIntervalLabel(days, roundKey), expected);
    // Persian gets Persian digits through the lookup.
    if (days == 29)
        QCOMPARE(lookupText(Lang::fa, QStringLiteral("srs_gap_days"), { { QStringLiteral("n"), days } }),
            QStringLiteral("۲۹ روز"));
}

QV_TEST(SrsIntervalLabelTest)
#include "srs_interval_label_test.moc"
