// The teacher kit: its controls and helpers, the gate that keeps learners' screens silent, and
// the toast-and-result runner of every teacher change.
#include "support/qv_test.h"
#include "teacher/dash_controls.h"
#include "teacher/course_homework_tab.h"
#include "teacher/dash_kit.h"
#include "teacher/teacher_courses_page.h"
#include "teacher/teacher_fixture.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/time_pickers.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QSignalSpy>

using namespace teachertest;

namespace teachertest {

// Tests the teacher kit from small helpers up to a whole gated page, and defines the toastText()
// that the fixture declares. Plain helpers are called directly, while controls that open a picker
// go on the page stack of TeacherEnv, because the overlays are looked up on its window. The input
// controls report through a callback, and tests collect the reports to check their number as well
// as their value. Language and theme are shared by the whole process, so tests that change them
// put them back, directly or through the end of TeacherEnv.
QString toastText(QWidget *window)
{
    const auto toasts = window->findChildren<Toast *>();
    return toasts.isEmpty() ? QString() : toasts.last()->message();
}

} // namespace teachertest

// The slots ending in _data fill the rows of the test they are named after. Tests of helpers that
// need no window, user or server do without TeacherEnv.
class TeacherKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textFieldLines_data();
    void textFieldLines();
    void dropdownStaleValue();
    void dateField_data();
    void dateField();
    void dateTimeCancelledTime();
    void persianDateAsOnTheCard_data();
    void persianDateAsOnTheCard();
    void checkRowShowsItsTick_data();
    void checkRowShowsItsTick();
    void percentBar_data();
    void percentBar();
    void localizedName_data();
    void localizedName();
    void avatarIds_data();
    void avatarIds();
    void userIdSignedOut();
    void isoDateAndServerTime();
    void runWithToast_data();
    void runWithToast();
    void learnerSeesNoticeOnly();
    void loadsWhenUserBecomesTeacher();
};

void TeacherKitTest::textFieldLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shown");
    // A one-line field keeps its height whatever the text holds.
    QTest::newRow("one line stays one") << 1 << "a\nb\nc" << 1;
    QTest::newRow("three lines empty") << 3 << "" << 3;
    // The starting height is a minimum and growth is capped: ten lines in a field of three show
    // seven.
    QTest::newRow("three grows to seven") << 3 << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10" << 7;
}

void TeacherKitTest::textFieldLines()
{
    QFETCH(int, lines);
    QFETCH(QString, text);
    QFETCH(int, shown);
    QWidget host;
    // The layout makes the field a child of the host on the stack, so the field goes with it at
    // the end of the test.
    auto *field = new DashTextField(QString(), QStringLiteral("hint"), lines);
    auto *col = new QVBoxLayout(&host);
    col->addWidget(field);
    host.resize(400, 600);
    host.show();
    field->setPlainText(text);
    // The height follows the layout, which may need a turn of the event loop, hence the repeated
    // check.
    QTRY_COMPARE(field->shownLines(), shown);
    if (lines == 1) {
        // Enter does not start a second line.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->toPlainText(), QStringLiteral("ab"));
    }
}

void TeacherKitTest::dropdownStaleValue()
{
    QStringList picked;
    // The value "hybrid" is not among the options, as with a record saved under a choice that is
    // gone.
    DashDropdown box({{QStringLiteral("group"), QStringLiteral("Group")}, {QStringLiteral("private"), QStringLiteral("Private")}},
        QStringLiteral("hybrid"), [&picked](const QString &v) { picked << v; });
    // Nothing is selected for an unknown value, rather than the first option, and building the box
    // does not report a choice. Otherwise merely opening a form would change the record.
    QCOMPARE(box.currentIndex(), -1);
    QVERIFY(picked.isEmpty());
    box.setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the test emits it. The single entry in the list shows that the change of index made no
    // report of its own.
    Q_EMIT box.activated(1);
    QCOMPARE(picked, QStringList {QStringLiteral("private")});
    DashDropdown known({{QStringLiteral("group"), QStringLiteral("Group")}}, QStringLiteral("group"), {});
    QCOMPARE(known.currentIndex(), 0);
}

void TeacherKitTest::dateField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("clearable");
    QTest::addColumn<bool>("clearButton");
    QTest::addColumn<QDate>("opensOn");
    QTest::newRow("with a value") << "2026-05-04" << true << true << QDate(2026, 5, 4);
    // Today is the day of the fake clock in TeacherEnv, 1 March 2026, so the row does not depend
    // on the day the test runs.
    QTest::newRow("empty: calendar icon, today") << "" << true << false << QDate(2026, 3, 1);
    QTest::newRow("not clearable") << "2026-05-04" << false << false << QDate(2026, 5, 4);
    // The clear button depends on there being a value, not on its being a date: the text can be
    // cleared although the picker falls back to today.
    QTest::newRow("unparsable opens on today") << "next week" << true << true << QDate(2026, 3, 1);
    // With the clock in 2026 the picker ends at 1 January 2031, so 2040 is pulled back to that
    // last day.
    QTest::newRow("outside the range") << "2040-01-01" << true << true << QDate(2031, 1, 1);
}

void TeacherKitTest::dateField()
{
    QFETCH(QString, value);
    QFETCH(bool, clearable);
    QFETCH(bool, clearButton);
    QFETCH(QDate, opensOn);
    TeacherEnv env;
    QStringList reported;
    auto *field = new DashDateField(QStringLiteral("Due"), value, [&reported](const QString &v) { reported << v; }, clearable);
    auto *holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(field);
    // The field has to be in the shown window: the click needs a visible widget, and the picker
    // opens over that window.
    env.stack->push(holder);
    QCOMPARE(field->hasClearButton(), clearButton);
    if (clearButton) {
        click(field->findChild<QWidget *>(QStringLiteral("dashFieldClear")));
        // Clearing is reported as one empty string. The list is then emptied so that the later
        // check sees the picker's report alone.
        QCOMPARE(reported, QStringList {QString()});
        reported.clear();
    }
    click(field);
    QCalendarWidget *calendar = nullptr;
    QTRY_VERIFY((calendar = env.window.findChild<QCalendarWidget *>(QStringLiteral("datePicker"))));
    // The field reports a cleared value but keeps the one it was built with until its owner builds
    // it anew, so the first row still opens on 4 May.
    QCOMPARE(calendar->selectedDate(), opensOn);
    QCOMPARE(calendar->minimumDate(), QDate(2025, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2031, 1, 1));
    // Selecting a day is not yet a report; that comes with the confirm button.
    calendar->setSelectedDate(QDate(2026, 3, 5));
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    QTRY_COMPARE(reported, QStringList {QStringLiteral("2026-03-05")});
}

void TeacherKitTest::dateTimeCancelledTime()
{
    TeacherEnv env;
    int reports = 0;
    // Local time, so the expected text shows 09:30 in whatever time zone the test runs.
    const QDateTime value(QDate(2026, 4, 2), QTime(9, 30), Qt::LocalTime);
    auto *field = new DashDateTimeField(QStringLiteral("Start"), value, [&reports](const auto &) { ++reports; });
    auto *holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(field);
    env.stack->push(holder);
    QCOMPARE(field->shownText(), QStringLiteral("2 Apr 2026, 09:30"));
    setUiLanguageCode(QStringLiteral("fa"));
    DashDateTimeField persian(QStringLiteral("Start"), value, {});
    // The Persian year 1405 begins on 21 March 2026, so 2 April is its 13th day: 1405/01/13, in
    // Persian digits.
    QCOMPARE(persian.shownText(), QStringLiteral("۱۴۰۵/۰۱/۱۳، ۰۹:۳۰"));
    // Back to English before the pickers open, so that the rest runs in the language the
    // environment was built with.
    setUiLanguageCode(QStringLiteral("en"));
    click(field);
    QTRY_VERIFY(env.window.findChild<QCalendarWidget *>(QStringLiteral("datePicker")));
    // Confirming the date leads on to the time; the date alone is not reported.
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    HourDial *minutes = nullptr;
    QTRY_VERIFY((minutes = env.window.findChild<HourDial *>(QStringLiteral("minuteDial"))));
    // The time step starts from the field's value, 09:30, not from the clock.
    QCOMPARE(minutes->minute(), 30);
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("cancel")));
    QTRY_VERIFY(ModalOverlay::openOn(&env.window).isEmpty());
    // Cancelling the second step drops the confirmed date as well. A report here would store a new
    // day with a time the teacher never agreed to.
    QCOMPARE(reports, 0);
}

void TeacherKitTest::persianDateAsOnTheCard_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Year and month in the Persian calendar, for the page the picker must open on.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    // Around the solar new year (21 March 2026) and the Gregorian one, which falls in Dey.
    QTest::newRow("last day of 1404") << "2026-03-20" << "۱۴۰۴/۱۲/۲۹" << 1404 << 12;
    // One day later than the row before, and day, month and year all change: 1404/12/29 is
    // followed by 1405/01/01.
    QTest::newRow("first day of 1405") << "2026-03-21" << "۱۴۰۵/۰۱/۰۱" << 1405 << 1;
    QTest::newRow("31 December 2025") << "2025-12-31" << "۱۴۰۴/۱۰/۱۰" << 1404 << 10;
    // The Gregorian year changes between this row and the one before, but the Persian date just
    // moves from 10 to 11 Dey 1404. Mixing the two calendars' years would show here.
    QTest::newRow("1 January 2026") << "2026-01-01" << "۱۴۰۴/۱۰/۱۱" << 1404 << 10;
    QTest::newRow("24 December 2026") << "2026-12-24" << "۱۴۰۵/۱۰/۰۳" << 1405 << 10;
}

void TeacherKitTest::persianDateAsOnTheCard()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(int, year);
    QFETCH(int, month);
    // The environment is built in Persian, which also turns the layout right to left.
    TeacherEnv env(QStringLiteral("teacher"), QStringLiteral("fa"));
    QStringList reported;
    auto *field = new DashDateField(QStringLiteral("Due"), value, [&reported](const QString &v) { reported << v; });
    auto *holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(field);
    env.stack->push(holder);
    QCOMPARE(field->shownText(), shown);
    // The homework card's text comes from another function, and the same day must read the same in
    // both places.
    QCOMPARE(homeworkDueDateText(value), shown);
    auto *valueLabel = field->findChild<QLabel *>(QStringLiteral("dashFieldValue"));
    QVERIFY(valueLabel);
    QCOMPARE(valueLabel->text(), shown);
    // Under its label at the reading start, not at the far end of the field.
    QVERIFY(valueLabel->alignment() & Qt::AlignRight);

    click(field);
    QCalendarWidget *calendar = nullptr;
    QTRY_VERIFY((calendar = env.window.findChild<QCalendarWidget *>(QStringLiteral("datePicker"))));
    // Compares with the name Qt itself gives the Jalali calendar, so no spelling of it is fixed
    // here.
    QCOMPARE(calendar->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    // yearShown() and monthShown() count in the calendar set on the widget, so 20 March 2026 gives
    // 1404 and 12.
    QCOMPARE(calendar->yearShown(), year);
    QCOMPARE(calendar->monthShown(), month);
    // These are the object names Qt gives to the arrows inside its calendar widget. A valid
    // appIcon property shows that they carry the app's own icon.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name));
        QVERIFY(arrow);
        QVERIFY(arrow->property("appIcon").isValid());
    }
    // Confirms without picking another day, so the value has to survive the way to the Persian
    // calendar and back unchanged.
    click(ModalOverlay::openOn(&env.window).first()->findChild<QWidget *>(QStringLiteral("confirm")));
    // What is stored and sent stays the Gregorian day.
    QTRY_COMPARE(reported, QStringList {value});
}

void TeacherKitTest::checkRowShowsItsTick_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("dark");
    QTest::newRow("ticked") << true << false;
    QTest::newRow("ticked, dark") << true << true;
    QTest::newRow("not ticked") << false << false;
}

void TeacherKitTest::checkRowShowsItsTick()
{
    QFETCH(bool, checked);
    QFETCH(bool, dark);
    TeacherEnv env;
    // Set before the row is built and before the palette is read below, so both use the same
    // brightness.
    setThemeBrightness(dark ? ThemeBrightness::dark : ThemeBrightness::light);
    // With the theme's own rules for check boxes, as the app runs.
    env.window.setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid gray; "
                                            "background: white; } QCheckBox::indicator:checked { background: green; }"));
    auto *row = new DashCheckRow(checked, QStringLiteral("Unlimited attempts"), [](bool) {});
    auto *holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(row);
    env.stack->push(holder);
    // The check box is looked up by name within the row, so the picture holds the box without the
    // text beside it.
    auto *box = row->findChild<QCheckBox *>(QStringLiteral("dashCheckBox"));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    // Judges the drawn pixels, since isChecked() would be true even if the style sheet left the
    // box without a visible tick.
    const QImage shot = box->grab().toImage();
    const Palette &pal = appPalette();
    // Sum of the differences in red, green and blue: (10, 20, 30) and (15, 20, 40) are 15 apart.
    const auto distance = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    int fill = 0;
    int tick = 0;
    // A square of 12 by 12 pixels around the centre. It keeps the border and the corners, which
    // are not accent-coloured either, out of the tick count.
    const QRect middle(shot.width() / 2 - 6, shot.height() / 2 - 6, 12, 12);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The margin of 40 lets in slightly blended pixels of the fill.
            fill += distance(c, pal.accent) < 40 ? 1 : 0;
            // Inside the box: the tick's pixels lean to its own colour rather than the fill's.
            if (middle.contains(x, y))
                tick += distance(c, pal.onAccent) < distance(c, pal.accent) ? 1 : 0;
        }
    // Put back before the checks, because a failed check leaves the function at once and would
    // carry the dark theme into the next test.
    setThemeBrightness(ThemeBrightness::light);
    if (checked) {
        // The fill must be the accent of the palette; the green of the window's style sheet is
        // there to show that it does not win.
        QVERIFY2(fill > 100, qPrintable(QString::number(fill)));
        // The tick itself, in the colour that reads on the fill.
        QVERIFY2(tick > 8, qPrintable(QString::number(tick)));
    } else {
        // An unticked box has no pixel near the accent colour at all.
        QCOMPARE(fill, 0);
    }
}

void TeacherKitTest::percentBar_data()
{
    QTest::addColumn<QVariant>("percent");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("fraction");
    QTest::newRow("85 green") << QVariant(85.0) << "#58cc02" << "85%" << 0.85;
    // The colour is chosen from the exact value, so 84.9 stays below the step at 85. The text cuts
    // the fraction off and reads 84%, which keeps text and colour in agreement.
    QTest::newRow("84.9 lime") << QVariant(84.9) << "#a3e635" << "84%" << 0.849;
    QTest::newRow("25 orange") << QVariant(25.0) << "#fb923c" << "25%" << 0.25;
    QTest::newRow("24 rose") << QVariant(24.0) << "#fb7185" << "24%" << 0.24;
    // An invalid variant stands for no value, which is not the same as 0%: a dash in the muted
    // colour and an empty bar.
    QTest::newRow("none muted") << QVariant() << appPalette().textMuted.name() << "—" << 0.0;
    // The text tells the value as it is, while the bar stops at full.
    QTest::newRow("150 full") << QVariant(150.0) << "#58cc02" << "150%" << 1.0;
}

void TeacherKitTest::percentBar()
{
    QFETCH(QVariant, percent);
    QFETCH(QString, colour);
    QFETCH(QString, text);
    QFETCH(double, fraction);
    setUiLanguageCode(QStringLiteral("en"));
    // Turns the invalid variant into an empty optional, the form the bar takes for no value.
    const std::optional<double> value = percent.isValid() ? std::optional<double>(percent.toDouble()) : std::nullopt;
    PercentBar bar(new QLabel(QStringLiteral("Reading")), value);
    QCOMPARE(bar.color().name(), colour);
    QCOMPARE(bar.text(), text);
    // Compares in thousandths, so 0.849 is matched as 849 and tiny rounding differences do not
    // count.
    QCOMPARE(qRound(bar.fraction() * 1000), qRound(fraction * 1000));
    setUiLanguageCode(QStringLiteral("fa"));
}

void TeacherKitTest::localizedName_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QString>("name");
    // An empty name counts as missing. The English name comes before the German one here.
    QTest::newRow("fa without Persian: English")
        << "fa" << QJsonObject {{"name_fa", ""}, {"name_en", "Reading"}, {"name_de", "Lesen"}} << "Reading";
    QTest::newRow("fa: Persian first") << "fa" << QJsonObject {{"name_fa", "خواندن"}, {"name_en", "Reading"}} << "خواندن";
    // Persian is the base name, used last when neither German nor English has text.
    QTest::newRow("de without de and en: base") << "de" << QJsonObject {{"name_fa", "خواندن"}, {"name_en", ""}} << "خواندن";
    QTest::newRow("de: English before base") << "de" << QJsonObject {{"name_fa", "خواندن"}, {"name_en", "Reading"}} << "Reading";
    // The other way round from the German row: English falls back to German, and to the base after
    // that.
    QTest::newRow("en: German before base") << "en" << QJsonObject {{"name_fa", "خواندن"}, {"name_de", "Lesen"}} << "Lesen";
}

void TeacherKitTest::localizedName()
{
    QFETCH(QString, lang);
    QFETCH(QJsonObject, map);
    QFETCH(QString, name);
    setUiLanguageCode(lang);
    // The leading colons are needed because the test method has the same name and would hide the
    // free function.
    QCOMPARE(::localizedName(map), name);
    QJsonObject titled;
    // Builds the same map for titles by renaming the keys, name_fa to title_fa and so on, so both
    // functions are held to the same order of languages.
    for (auto it = map.begin(); it != map.end(); ++it)
        titled.insert(QString(it.key()).replace(QStringLiteral("name"), QStringLiteral("title")), it.value());
    QCOMPARE(localizedTitle(titled), name);
    setUiLanguageCode(QStringLiteral("fa"));
}

void TeacherKitTest::avatarIds_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<bool>("opens");
    QTest::newRow("student_id") << QJsonObject {{"name", "Sara"}, {"student_id", 41}, {"id", 9}} << true;
    // The id may come as text and under the plain key.
    QTest::newRow("id without student_id") << QJsonObject {{"name", "Sara"}, {"id", "41"}} << true;
    // Without an id there is no profile to open, but the initial is still taken, here from
    // user_name.
    QTest::newRow("no id: user 0") << QJsonObject {{"user_name", "Sara"}} << false;
}

void TeacherKitTest::avatarIds()
{
    QFETCH(QJsonObject, map);
    QFETCH(bool, opens);
    TeacherEnv env;
    // The avatar gets no parent, so the test owns it. Declared after the environment, it is also
    // destroyed before it.
    std::unique_ptr<PersonAvatar> avatar(avatarFromMap(map, 34));
    QCOMPARE(avatar->opensProfile(), opens);
    QCOMPARE(avatar->initial(), QStringLiteral("S"));
}

void TeacherKitTest::userIdSignedOut()
{
    // Clears the user and the token that an earlier test may have left, as this part runs before
    // any TeacherEnv is built.
    AppState::resetInstance();
    ApiClient::instance().setToken(std::nullopt);
    // Nobody signed in gives the id 0, and no teacher's rights.
    QCOMPARE(currentUserId(), 0);
    QVERIFY(!isTeacher());
    // Built halfway through on purpose: its constructor signs in user 7 as a teacher, and the same
    // two calls must now answer differently.
    TeacherEnv env;
    QCOMPARE(currentUserId(), 7);
    QVERIFY(isTeacher());
}

void TeacherKitTest::isoDateAndServerTime()
{
    QCOMPARE(formatIsoDate(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    QCOMPARE(twoDigits(7), QStringLiteral("07"));
    // Pads to two digits but never cuts a longer number.
    QCOMPARE(twoDigits(123), QStringLiteral("123"));
    // 20:45 UTC is 00:15 the next day on the server's clock.
    QCOMPARE(serverDateTimeText(QDateTime(QDate(2026, 3, 5), QTime(20, 45, 9), Qt::UTC)),
        QStringLiteral("2026-03-06 00:15:09"));
    // Noon at two hours ahead of UTC is 10:00 UTC, and three and a half hours more make 13:30. The
    // offset is the same in July as in March, so no summer time is added.
    QCOMPARE(serverDateTimeText(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone(2 * 3600))),
        QStringLiteral("2026-07-01 13:30:00"));
}

void TeacherKitTest::runWithToast_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("hasData");
    QTest::newRow("with data") << Reply::ok(QJsonObject {{"id", 5}}) << true << true;
    // A success without data still counts as done, so the caller must not take missing data for a
    // failure.
    QTest::newRow("confirmed without data")
        << Reply::json(QJsonObject {{"success", true}}) << true << false;
    QTest::newRow("failure") << Reply::fail(QStringLiteral("nope"), 400) << false << false;
}

void TeacherKitTest::runWithToast()
{
    QFETCH(Reply, reply);
    QFETCH(bool, ok);
    QFETCH(bool, hasData);
    TeacherEnv env;
    // All rows use one action and differ in the answer, so the outcome depends on the reply alone.
    env.api.server.on(QStringLiteral("course_update"), reply);
    auto *page = new QWidget;
    env.stack->push(page);
    // The colons choose the free function over the test method of the same name. The page is
    // passed as a QPointer, which turns null if the page is deleted while the request is under
    // way.
    const auto out = apitest::run(::runWithToast(QPointer<QWidget>(page), [] {
        return ApiClient::instance().post(QStringLiteral("course_update"));
    }, QStringLiteral("teacher_dash_toast_course_updated")));
    QVERIFY(out.value);
    QCOMPARE(out.value->ok, ok);
    // An empty object counts as no data, as does anything that is not an object.
    QCOMPARE(out.value->data.isObject() && !out.value->data.toObject().isEmpty(), hasData);
    // The toast is looked for on the window and not on the page; the presenter that TeacherEnv
    // installs puts it there.
    auto *toast = env.window.findChild<Toast *>();
    QVERIFY(toast);
    // Either outcome shows a toast, and the error look must be the exact opposite of ok.
    QCOMPARE(toast->isError(), !ok);
    if (ok)
        QCOMPARE(toast->message(), trWeb(QStringLiteral("teacher_dash_toast_course_updated")));
}

void TeacherKitTest::learnerSeesNoticeOnly()
{
    TeacherEnv env(QStringLiteral("student"));
    // The server has a course ready, so a request that slipped through would bring up a list
    // instead of passing unnoticed.
    env.api.server.on(QStringLiteral("my_courses"), myCourses({courseMap(12)}));
    auto *page = env.push(new TeacherCoursesPage);
    QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("notTeacherNotice")));
    QCOMPARE(page->appBar()->title(), trWeb(QStringLiteral("teacher_dash_my_courses_heading")));
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("coursesList")));
    // The button exists but is hidden, unlike the list, which is not built at all.
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("coursesRefresh"))->isVisible());
    // A load the page might have started would be answered by now.
    auto reload = apitest::runVoid(page->state()->load());
    QCoreApplication::processEvents();
    // Counts all teacher requests, so a course action or a call with a teacher_id would also fail
    // the test.
    QCOMPARE(env.teacherRequests(), 0);
    QVERIFY(!page->loadsStarted());
}

void TeacherKitTest::loadsWhenUserBecomesTeacher()
{
    TeacherEnv env(QStringLiteral("student"));
    env.api.server.on(QStringLiteral("my_courses"), myCourses({courseMap(12)}));
    auto *page = env.push(new TeacherCoursesPage);
    QTRY_VERIFY(page->findChild<MessagePanel *>(QStringLiteral("notTeacherNotice")));
    // Signing in again notifies the open page, which has to swap the notice for its content
    // without being opened anew.
    env.signIn(QStringLiteral("teacher"));
    QTRY_COMPARE(page->findChildren<QWidget *>(QStringLiteral("courseCard")).size(), 1);
    // Exactly one request: the change of user must not start a second load beside the first.
    QCOMPARE(env.api.server.count(QStringLiteral("my_courses")), 1);
    QVERIFY(!page->findChild<MessagePanel *>(QStringLiteral("notTeacherNotice")));
}

QV_TEST(TeacherKitTest)
#include "teacher_kit_test.moc"
