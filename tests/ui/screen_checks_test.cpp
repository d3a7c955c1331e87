#include "support/qv_test.h"
#include "support/screen_checks.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The rules behind the checks every screenshot runs.
class ScreenChecksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void latinDigit_data();
    void latinDigit();
    void latinPercent_data();
    void latinPercent();
    void textKey_data();
    void textKey();
    void treeWalk();
};

void ScreenChecksTest::latinDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fault");
    QTest::newRow("Persian digits") << QStringLiteral("سؤال ۳ از ۵") << false;
    QTest::newRow("Latin count in Persian") << QStringLiteral("سؤال 3 از 5") << true;
    QTest::newRow("bare number") << QStringLiteral("7") << true;
    QTest::newRow("speed") << QStringLiteral("0.7×") << true;
    QTest::newRow("fraction with a Persian digit") << QStringLiteral("۲/1") << true;
    QTest::newRow("date") << QStringLiteral("2024-05-07") << true;
    QTest::newRow("level in Persian") << QStringLiteral("سطح B1") << false;
    QTest::newRow("test level in Persian") << QStringLiteral("دوره‌ی HSK 1") << false;
    QTest::newRow("number after a Latin word") << QStringLiteral("نسخه‌ی Beta 2") << true;
    QTest::newRow("date beside a level") << QStringLiteral("2026-03-01 10:15 · B1") << true;
    QTest::newRow("German content") << QStringLiteral("Kapitel 3: Essen") << false;
    QTest::newRow("a name with digits") << QStringLiteral("ali2000") << false;
    QTest::newRow("no digits") << QStringLiteral("تمرین") << false;
    QTest::newRow("empty") << QString() << false;
}

void ScreenChecksTest::latinDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, fault);
    QCOMPARE(qvtest::hasLatinDigitInUiText(text), fault);
}

void ScreenChecksTest::latinPercent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fault");
    QTest::newRow("Persian sign") << QStringLiteral("۸۸٪ حضور") << false;
    QTest::newRow("Latin sign in Persian") << QStringLiteral("۸۸% حضور") << true;
    QTest::newRow("bare percentage") << QStringLiteral("۴۵%") << true;
    QTest::newRow("English") << QStringLiteral("88% attendance") << false;
    QTest::newRow("no number beside it") << QStringLiteral("حد قبولی (%)") << false;
}

void ScreenChecksTest::latinPercent()
{
    QFETCH(QString, text);
    QFETCH(bool, fault);
    QCOMPARE(qvtest::hasLatinPercentInUiText(text), fault);
}

void ScreenChecksTest::textKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("key");
    QTest::newRow("raw key") << QStringLiteral("level_desc_C2") << true;
    QTest::newRow("key with spaces around") << QStringLiteral(" practice_title ") << true;
    QTest::newRow("one word") << QStringLiteral("hallo") << false;
    QTest::newRow("sentence") << QStringLiteral("Greet people") << false;
    QTest::newRow("Persian") << QStringLiteral("سطح_بعدی") << false;
    QTest::newRow("capitalised") << QStringLiteral("Level_Desc") << false;
}

void ScreenChecksTest::textKey()
{
    QFETCH(QString, text);
    QFETCH(bool, key);
    QCOMPARE(qvtest::looksLikeTextKey(text), key);
}

void ScreenChecksTest::treeWalk()
{
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    layout->addWidget(new QLabel(QStringLiteral("<b>12</b> واژه")));
    auto *content = new QWidget;
    content->setProperty("qvContent", true);
    (new QVBoxLayout(content))->addWidget(new QLabel(QStringLiteral("1990")));
    layout->addWidget(content);
    auto *hidden = new QLabel(QStringLiteral("99"));
    layout->addWidget(hidden);
    hidden->hide();
    layout->addWidget(new QPushButton(QStringLiteral("level_desc_c2")));
    root.resize(400, 300);

    const QStringList digits = qvtest::latinDigitFaults(&root);
    QCOMPARE(digits.size(), 1);
    QVERIFY2(digits.first().contains(QStringLiteral("12 واژه")), qPrintable(digits.first()));
    const QStringList keys = qvtest::keyLikeFaults(&root);
    QCOMPARE(keys.size(), 1);
    QVERIFY(keys.first().contains(QStringLiteral("QPushButton")));
}

QV_TEST(ScreenChecksTest)
#include "screen_checks_test.moc"
