/*
 * Checks the text and layout checks of qvtest from two sides: the string predicates get single
 * texts, and the checks that walk a widget tree get small screens built here. A data row names a
 * fixture and the start of the one fault it must give, or none; buildFixture makes the screen and
 * allFaults runs five checks over it. A screen must therefore be free of the other four kinds of
 * fault as well as right for its own. Most fixtures come in pairs that differ in one detail, so a
 * check that misses a fault and one that reports too much both show up.
 */
#include "support/qv_test.h"
#include "support/screen_checks.h"

#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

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
    void fixtureFaults_data();
    void fixtureFaults();
};

namespace {

// A widget that paints one line of text itself in its own direction, as the kit's custom controls do.
class PaintedLine : public QWidget {
public:
    // A bare QWidget has no size hint, so without this minimum the centring layout could leave it
    // no area to paint in.
    explicit PaintedLine(QString text) : m_text(std::move(text)) { setMinimumSize(200, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A painter's default is to take the direction from the text, which would lay "Prima!" out
        // left to right even in a Persian window. Passing on the widget's direction makes the
        // fault possible.
        p.setLayoutDirection(layoutDirection());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

QLabel *spacedLabel(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    // Adds three pixels after each letter: harmless between Latin letters, but it pulls the joined
    // letters of Arabic script apart.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    l->setFont(f);
    return l;
}

QLineEdit *field(const QString &placeholder)
{
    auto *e = new QLineEdit;
    e->setPlaceholderText(placeholder);
    return e;
}

// One small screen a case: a right-to-left window of 400 × 300 holding the widget.
enum class Fixture {
    // The data table carries these values as int and the test casts them back. The two brackets
    // cases paint a question ending in a question mark, which has no direction of its own.
    praiseRtl, praiseIsolated, bracketsRtl, bracketsOwnDirection, placeholderLatin, placeholderPersian,
    toolTipLatin, toolTipPersian, paintedClockLatin, paintedClockPersian, spacedPersian, spacedLatin,
    spacedPlaceholder, codeFieldPlaceholder, narrowLabel, wideLabel, wordBroken, wordsWrapped, lowField,
    tallField, elided, clampedFits, outsideWindow, insideWindow, paragraphWrapped, paragraphWrappedWithRoom,
};

// Returns a root without a parent that the caller must delete; its children go with it. The switch
// only makes the widget, and the lines after it centre it in the window, except for the two sheet
// cases, which return early.
QWidget *buildFixture(Fixture fixture)
{
    auto *root = new QWidget;
    // Children without a direction of their own inherit this one when they are added, so a case
    // needs no further setting to be right to left.
    root->setLayoutDirection(Qt::RightToLeft);
    root->resize(400, 300);
    QWidget *w = nullptr;
    switch (fixture) {
    // The exclamation mark takes the direction of the line, so right to left it lands on the left
    // of the word, as "!Prima".
    case Fixture::praiseRtl: w = new PaintedLine(QStringLiteral("Prima!")); break;
    // U+2068 opens an isolate that takes its direction from the first strong letter, here the P,
    // and U+2069 closes it. The mark stays behind the word although the line runs right to left.
    case Fixture::praiseIsolated: w = new PaintedLine(QChar(0x2068) + QStringLiteral("Prima!") + QChar(0x2069)); break;
    case Fixture::bracketsRtl: w = new PaintedLine(QStringLiteral("Was möchtest du trinken?")); break;
    case Fixture::bracketsOwnDirection:
        w = new PaintedLine(QStringLiteral("Was möchtest du trinken?"));
        // An own direction wins over the inherited one, and paintEvent hands it to the painter.
        w->setLayoutDirection(Qt::LeftToRight);
        break;
    case Fixture::placeholderLatin: w = field(QStringLiteral("کد 6 رقمی")); break;
    case Fixture::placeholderPersian: w = field(QStringLiteral("کد ۶ رقمی")); break;
    case Fixture::toolTipLatin:
    case Fixture::toolTipPersian:
        // The button's text holds no digit, so a fault can only come from the tool tip.
        w = new QPushButton(QStringLiteral("ذخیره"));
        w->setToolTip(fixture == Fixture::toolTipLatin ? QStringLiteral("3 مورد") : QStringLiteral("۳ مورد"));
        break;
    case Fixture::paintedClockLatin: w = new PaintedLine(QStringLiteral("30:00")); break;
    case Fixture::paintedClockPersian: w = new PaintedLine(QStringLiteral("۳۰:۰۰")); break;
    case Fixture::spacedPersian: w = spacedLabel(QStringLiteral("کد شش رقمی")); break;
    case Fixture::spacedLatin: w = spacedLabel(QStringLiteral("CODE")); break;
    case Fixture::spacedPlaceholder: {
        auto *e = field(QStringLiteral("کد شش رقمی"));
        QFont f = e->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
        e->setFont(f);
        // Ten characters at 6 extra pixels add about 60. The generous width keeps the text from
        // being cut as well, which would be a second fault.
        e->setFixedWidth(300);
        w = e;
        break;
    }
    case Fixture::codeFieldPlaceholder: {
        auto *e = field(QStringLiteral("کد شش رقمی"));
        // Same placeholder and same 6 as the case above, but set through the kit. No fault is
        // expected, so this spacing must not reach the placeholder.
        kit::spaceTypedText(e, 6);
        w = e;
        break;
    }
    case Fixture::narrowLabel:
    case Fixture::wideLabel:
        w = new QLabel(QStringLiteral("ورود به حساب کاربری"));
        // QLabel does not wrap by default, so at 40 pixels the four words run out of the label.
        w->setFixedWidth(fixture == Fixture::narrowLabel ? 40 : 300);
        break;
    case Fixture::wordBroken:
    case Fixture::wordsWrapped: {
        w = new ClampedText(QStringLiteral("Jetzt registrieren"), kit::font(13), Qt::black, 3);
        // At 40 pixels "registrieren" does not fit on a line of its own and is split inside the
        // word; 120 leaves room to break at the space instead.
        w->setFixedSize(fixture == Fixture::wordBroken ? 40 : 120, 120);
        break;
    }
    case Fixture::paragraphWrapped:
    case Fixture::paragraphWrappedWithRoom: {
        // Its first line fills the width; aligned with the space it broke at, right to left, its
        // full stop lands past the label's left edge.
        auto *l = kit::label(QStringLiteral("متن خودکار درباره‌ی کلمه‌های نارنجی مطمئن نیست. بررسی‌شان کن و اگر لازم بود درستشان کن."),
            12, 500, Qt::black);
        l->setLayoutDirection(Qt::RightToLeft);
        // Text, font and width are the same in both cases; only QLabel's own wrapping and the
        // kit's wrapWords differ.
        if (fixture == Fixture::paragraphWrapped)
            l->setWordWrap(true);
        else
            kit::wrapWords(l);
        // This width belongs to this text at this size. Changing the text, the font or the width
        // can move the line break, and the first case would then no longer show its fault.
        l->setFixedWidth(325);
        w = l;
        break;
    }
    case Fixture::lowField:
    case Fixture::tallField:
        w = field(QStringLiteral("جست‌وجوی واژه‌ها"));
        // Eight pixels are less than the height of one line of text.
        w->setFixedHeight(fixture == Fixture::lowField ? 8 : 40);
        break;
    case Fixture::elided:
    case Fixture::clampedFits:
        w = new ClampedText(QStringLiteral("هر روز ده سؤال تازه برای تمرین"), kit::font(13), Qt::black, 1);
        w->setFixedWidth(fixture == Fixture::elided ? 90 : 380);
        break;
    case Fixture::outsideWindow:
    case Fixture::insideWindow: {
        // Parented to the root and placed by hand, because a layout would move the sheet back
        // inside the window.
        auto *sheet = new QLabel(QStringLiteral("برگه"), root);
        // The window is 300 high: 200 + 160 ends at 360, past the bottom, while 100 + 160 ends at
        // 260.
        sheet->setGeometry(fixture == Fixture::outsideWindow ? QRect(20, 200, 200, 160) : QRect(20, 100, 200, 160));
        return root;
    }
    }
    auto *layout = new QVBoxLayout(root);
    layout->addWidget(w, 0, Qt::AlignCenter);
    // The root is not shown, so nothing else would run the layout before the checks measure the
    // widgets.
    layout->activate();
    return root;
}

// The order of the five lists does not matter, since a case allows one fault at most.
QStringList allFaults(QWidget *root)
{
    return qvtest::latinDigitFaults(root) + qvtest::keyLikeFaults(root) + qvtest::directionFaults(root)
        + qvtest::letterSpacingFaults(root) + qvtest::cutFaults(root);
}

} // namespace

void ScreenChecksTest::latinDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fault");
    QTest::newRow("Persian digits") << QStringLiteral("سؤال ۳ از ۵") << false;
    QTest::newRow("Latin count in Persian") << QStringLiteral("سؤال 3 از 5") << true;
    // No letter tells the language, so a lone number counts as interface text.
    QTest::newRow("bare number") << QStringLiteral("7") << true;
    QTest::newRow("speed") << QStringLiteral("0.7×") << true;
    // One Persian digit does not excuse the Latin one beside it.
    QTest::newRow("fraction with a Persian digit") << QStringLiteral("۲/1") << true;
    QTest::newRow("date") << QStringLiteral("2024-05-07") << true;
    QTest::newRow("level in Persian") << QStringLiteral("سطح B1") << false;
    QTest::newRow("test level in Persian") << QStringLiteral("دوره‌ی HSK 1") << false;
    // Compare the "HSK 1" row: a Latin word before the number is not enough to excuse it.
    QTest::newRow("number after a Latin word") << QStringLiteral("نسخه‌ی Beta 2") << true;
    // The level is allowed but the date is not, so an exception covers its own digits and not the
    // whole text.
    QTest::newRow("date beside a level") << QStringLiteral("2026-03-01 10:15 · B1") << true;
    // Text in Latin letters alone keeps its Latin digits.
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
    // Without any letters, the Persian digits are enough to make the ASCII sign a fault.
    QTest::newRow("bare percentage") << QStringLiteral("۴۵%") << true;
    QTest::newRow("English") << QStringLiteral("88% attendance") << false;
    // A sign with no number next to it passes even in Persian text.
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
    // A capital in a later part still makes a key, whereas the capitalised start in the last row
    // does not.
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
    // Set on the container and not on the label, so the mark must cover everything below it.
    // Unmarked, "1990" would be a fault like the bare number above.
    content->setProperty("qvContent", true);
    (new QVBoxLayout(content))->addWidget(new QLabel(QStringLiteral("1990")));
    layout->addWidget(content);
    auto *hidden = new QLabel(QStringLiteral("99"));
    layout->addWidget(hidden);
    // Nothing in this tree has been shown, so the walk has to tell a widget hidden on purpose from
    // one that is merely not on screen yet.
    hidden->hide();
    layout->addWidget(new QPushButton(QStringLiteral("level_desc_c2")));
    root.resize(400, 300);

    const QStringList digits = qvtest::latinDigitFaults(&root);
    // Only the 12 counts: 1990 is content, 99 is hidden, and the 2 in level_desc_c2 stands in
    // Latin text. The tags around the 12 must be gone from the report.
    QCOMPARE(digits.size(), 1);
    QVERIFY2(digits.first().contains(QStringLiteral("12 واژه")), qPrintable(digits.first()));
    const QStringList keys = qvtest::keyLikeFaults(&root);
    QCOMPARE(keys.size(), 1);
    QVERIFY(keys.first().contains(QStringLiteral("QPushButton")));
}

void ScreenChecksTest::fixtureFaults_data()
{
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QString>("fault"); // the start of the one fault found; empty: none
    const auto row = [](const char *name, Fixture f, const char *fault) {
        QTest::newRow(name) << int(f) << QString::fromUtf8(fault);
    };
    row("German praise in a right-to-left line", Fixture::praiseRtl, "laid out right to left");
    row("German praise isolated", Fixture::praiseIsolated, "");
    row("German question in a right-to-left line", Fixture::bracketsRtl, "laid out right to left");
    row("German question in its own direction", Fixture::bracketsOwnDirection, "");
    row("placeholder with Latin digits", Fixture::placeholderLatin, "Latin digit");
    row("placeholder with Persian digits", Fixture::placeholderPersian, "");
    row("tool tip with Latin digits", Fixture::toolTipLatin, "Latin digit");
    row("tool tip with Persian digits", Fixture::toolTipPersian, "");
    row("painted clock with Latin digits", Fixture::paintedClockLatin, "Latin digit");
    row("painted clock with Persian digits", Fixture::paintedClockPersian, "");
    row("Persian label letter-spaced", Fixture::spacedPersian, "letter spacing on Arabic script");
    row("Latin label letter-spaced", Fixture::spacedLatin, "");
    row("Persian placeholder letter-spaced", Fixture::spacedPlaceholder, "letter spacing on Arabic script");
    row("code field's Persian placeholder", Fixture::codeFieldPlaceholder, "");
    row("label narrower than its text", Fixture::narrowLabel, "text cut");
    row("label as wide as its text", Fixture::wideLabel, "");
    row("word wrapped inside", Fixture::wordBroken, "word broken");
    row("words wrapped between", Fixture::wordsWrapped, "");
    row("field lower than its line", Fixture::lowField, "text cut");
    row("field tall enough", Fixture::tallField, "");
    row("text elided", Fixture::elided, "text elided");
    row("text that fits its line", Fixture::clampedFits, "");
    row("Persian paragraph's full stop past the edge", Fixture::paragraphWrapped, "text cut");
    row("Persian paragraph wrapped with room for it", Fixture::paragraphWrappedWithRoom, "");
    row("sheet past the window's bottom", Fixture::outsideWindow, "outside the window");
    row("sheet inside the window", Fixture::insideWindow, "");
}

void ScreenChecksTest::fixtureFaults()
{
    QFETCH(int, fixture);
    QFETCH(QString, fault);
    std::unique_ptr<QWidget> root(buildFixture(Fixture(fixture)));
    const QStringList faults = allFaults(root.get());
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    } else {
        // The size is tested first, since first() must not be called on an empty list. A second
        // fault fails the case too, even when the expected one leads.
        QVERIFY2(faults.size() == 1 && faults.first().startsWith(fault), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

QV_TEST(ScreenChecksTest)
#include "screen_checks_test.moc"
