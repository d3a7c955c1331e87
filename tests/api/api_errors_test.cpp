/*
 * Exercises how an API failure becomes text for the user: lookup by error code or by Persian
 * message, loading of the translation tables, and the toast that shows the result. The tables,
 * toast presenter, generic-text provider and UI language are process-wide, so tests that change
 * them hold an ErrorsScope, which loads a small known table set and puts the defaults back at the
 * end. The data-driven tests take their rows from the matching _data method.
 */
#include "api/api_error.h"
#include "api/api_errors.h"
#include "api_test_util.h"
#include "core/app_paths.h"
#include "support/qv_test.h"

#include <QLabel>
#include <QWidget>
#include <stdexcept>

using namespace apitest;

namespace {

// The code text differs from the message texts, so a result tells which table answered. The other
// two message entries cover a missing language and a value of the wrong type.
const QByteArray kTables = R"({
  "msg": {
    "پیام": {"en": "Message", "de": "Nachricht"},
    "فقط انگلیسی": {"en": "English only"},
    "عدد": {"en": 5, "de": "Zahl"}
  },
  "code": {
    "c1": {"en": "By code", "de": "Nach Code"}
  }
})";

// Restores the shipped tables and the default presenter after a test.
struct ErrorsScope {
    ErrorsScope() { ApiErrors::loadJson(kTables); }
    // Undoing this in a destructor matters because a failed QCOMPARE or QVERIFY returns from the
    // test at once, and the next test would otherwise inherit the changed state.
    ~ErrorsScope()
    {
        ApiErrors::reset();
        setErrorToastPresenter({});
        setGenericErrorTextProvider({});
        setUiLanguageCode(QStringLiteral("fa"));
    }
};

} // namespace

class ApiErrorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localize_data();
    void localize();
    void loadKeepsTheTablesReadBeforeAFailure();
    void shippedTextsTranslateTheClientsOwnMessages();
    void textFormNamesStatusCodeAndMessage();
    void showApiError_data();
    void showApiError();
    void fallbackToastShowsPlainText();
};

void ApiErrorsTest::localize_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Persian keeps the message") << QStringLiteral("fa") << QStringLiteral("پیام") << QStringLiteral("c1") << QStringLiteral("پیام");
    QTest::newRow("code wins over text") << QStringLiteral("en") << QStringLiteral("پیام") << QStringLiteral("c1") << QStringLiteral("By code");
    QTest::newRow("by text") << QStringLiteral("de") << QStringLiteral("پیام") << QString() << QStringLiteral("Nachricht");
    QTest::newRow("unknown code falls back on text") << QStringLiteral("en") << QStringLiteral("پیام") << QStringLiteral("zz") << QStringLiteral("Message");
    // There is no detour through English: German is missing, so the Persian original is returned
    // although an English text exists.
    QTest::newRow("missing de member") << QStringLiteral("de") << QStringLiteral("فقط انگلیسی") << QString() << QStringLiteral("فقط انگلیسی");
    QTest::newRow("missing de member, en") << QStringLiteral("en") << QStringLiteral("فقط انگلیسی") << QString() << QStringLiteral("English only");
    QTest::newRow("non-text member") << QStringLiteral("en") << QStringLiteral("عدد") << QString() << QStringLiteral("عدد");
    QTest::newRow("overlay reads English") << QStringLiteral("zh") << QStringLiteral("پیام") << QString() << QStringLiteral("Message");
    QTest::newRow("no entry") << QStringLiteral("en") << QStringLiteral("ناشناخته") << QString() << QStringLiteral("ناشناخته");
}

void ApiErrorsTest::localize()
{
    QFETCH(QString, lang);
    QFETCH(QString, message);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ErrorsScope scope;
    const std::optional<QString> c = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    QCOMPARE(localizeServerError(message, lang, c), expected);
    QCOMPARE(ApiError(message, 400, c).messageFor(lang), expected);
}

void ApiErrorsTest::loadKeepsTheTablesReadBeforeAFailure()
{
    ErrorsScope scope;
    // "msg" is taken before the bad "code" member ends the load; the old codes stay.
    ApiErrors::loadJson(R"({"msg": {"نو": {"en": "New"}}, "code": 5})");
    QCOMPARE(localizeServerError(QStringLiteral("نو"), QStringLiteral("en")), QStringLiteral("New"));
    // The new "msg" table replaced the old one instead of being merged into it, so this key is
    // gone.
    QCOMPARE(localizeServerError(QStringLiteral("پیام"), QStringLiteral("en")), QStringLiteral("پیام"));
    QCOMPARE(localizeServerError(QStringLiteral("x"), QStringLiteral("en"), QStringLiteral("c1")), QStringLiteral("By code"));
    // Without "code" the code table is emptied.
    ApiErrors::loadJson(R"({"msg": {}})");
    QCOMPARE(localizeServerError(QStringLiteral("x"), QStringLiteral("en"), QStringLiteral("c1")), QStringLiteral("x"));
    // Malformed JSON changes nothing.
    ApiErrors::loadJson(R"({"msg": {"نو": {"en": "Newer"}})");
    // The previous load left "msg" empty; getting the key back shows that neither "New" nor
    // "Newer" is present.
    QCOMPARE(localizeServerError(QStringLiteral("نو"), QStringLiteral("en")), QStringLiteral("نو"));
}

void ApiErrorsTest::shippedTextsTranslateTheClientsOwnMessages()
{
    ErrorsScope scope;
    ApiErrors::reset();
    // run() stores its result in a std::optional, so the coroutine returns a bool just to have a
    // value. Waiting here makes sure the load has ended before the lookups.
    run([]() -> QCoro::Task<bool> {
        co_await ApiErrors::load();
        co_return true;
    }());
    for (const QString &text : {apitext::noConnection(), apitext::invalidAnswer(), apitext::generic()}) {
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("de")}) {
            // localizeServerError returns its input when it finds no entry, so a text equal to the
            // key means a translation is missing.
            const QString shown = localizeServerError(text, lang);
            QVERIFY2(shown != text && !shown.isEmpty(), qPrintable(lang + QLatin1Char(' ') + text));
        }
    }
    QVERIFY(ApiErrors::byCode(QStringLiteral("guest_limit_reached"), QStringLiteral("de")));
    QVERIFY(ApiErrors::byCode(QStringLiteral("user_video_download_failed"), QStringLiteral("en")));
}

void ApiErrorsTest::textFormNamesStatusCodeAndMessage()
{
    QCOMPARE(ApiError(QStringLiteral("m"), 404, QStringLiteral("c")).toString(), QStringLiteral("ApiError(404, c, m)"));
    QCOMPARE(ApiError::noConnection().toString(), QStringLiteral("ApiError(0, null, ") + apitext::noConnection() + QLatin1Char(')'));
    // A message that looks like a QString::arg placeholder must come through unchanged, even if
    // the text form is itself built with arg.
    QCOMPARE(QString::fromUtf8(ApiError(QStringLiteral("%1"), 500).what()), QStringLiteral("ApiError(500, null, %1)"));
}

void ApiErrorsTest::showApiError_data()
{
    QTest::addColumn<int>("kind"); // 0 handled ApiError, 1 ApiError, 2 time-out, 3 other failure
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("handled ApiError") << 0 << QStringLiteral("en") << QStringList{};
    QTest::newRow("ApiError, English") << 1 << QStringLiteral("en") << QStringList{QStringLiteral("Message")};
    QTest::newRow("ApiError, Persian") << 1 << QStringLiteral("fa") << QStringList{QStringLiteral("پیام")};
    // kTables has no entry for the generic text, so this German wording has to come from outside
    // the loaded tables.
    QTest::newRow("time-out") << 2 << QStringLiteral("de") << QStringList{QStringLiteral("Etwas ist schiefgelaufen. Bitte versuche es erneut.")};
    QTest::newRow("other failure") << 3 << QStringLiteral("fa") << QStringList{apitext::generic()};
}

void ApiErrorsTest::showApiError()
{
    QFETCH(int, kind);
    QFETCH(QString, lang);
    QFETCH(QStringList, shown);
    ErrorsScope scope;
    setUiLanguageCode(lang);
    QStringList toasts;
    setErrorToastPresenter([&](QWidget *, const QString &text) { toasts << text; });

    std::exception_ptr error;
    ApiError apiError(QStringLiteral("پیام"), 400);
    // Set before make_exception_ptr, which stores a copy; a later change to apiError would not
    // reach error.
    apiError.handled = kind == 0;
    if (kind <= 1)
        error = std::make_exception_ptr(apiError);
    else if (kind == 2)
        error = std::make_exception_ptr(ApiTimeout(QStringLiteral("x")));
    else
        error = std::make_exception_ptr(std::runtime_error("disk full"));
    ::showApiError(nullptr, error);
    QCOMPARE(toasts, shown);
    // A handled error shows no toast, yet errorText still gives its text, so kind 0 is compared
    // with messageFor and not with the empty list.
    QCOMPARE(errorText(error), kind == 0 ? apiError.messageFor(lang) : (shown.isEmpty() ? QString() : shown.first()));

    // The text of the generic failure comes from the text tables once they are plugged in.
    setGenericErrorTextProvider([] { return QStringLiteral("from the tables"); });
    if (kind >= 2)
        QCOMPARE(errorText(error), QStringLiteral("from the tables"));
}

void ApiErrorsTest::fallbackToastShowsPlainText()
{
    ErrorsScope scope;
    QWidget window;
    window.resize(600, 400);
    ::showApiError(&window, ApiError(QStringLiteral("<b>پیام</b>"), 500));
    // No presenter is set here, so the error lands in a QLabel below the window, found by its
    // object name.
    auto *toast = window.findChild<QLabel *>(QStringLiteral("qvFallbackErrorToast"));
    QVERIFY(toast);
    // Server text may contain markup; with Qt's default AutoText format the label would render the
    // b tags as bold.
    QCOMPARE(toast->textFormat(), Qt::PlainText);
    QCOMPARE(toast->text(), QStringLiteral("<b>پیام</b>"));
}

QV_TEST(ApiErrorsTest)
#include "api_errors_test.moc"
