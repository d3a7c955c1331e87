#include "core/core_fixture.h"
#include "support/qv_test.h"

#include <QSignalSpy>

using coretest::Reply;
using Switch = AppState::Switch;
using Switches = AppState::Switches;

namespace {

QJsonObject record(qint64 id, const char *learnLang, const char *name)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), QString::fromUtf8(name) },
        { QStringLiteral("learn_lang"), QString::fromLatin1(learnLang) } };
}

QJsonObject signInAnswer(qint64 id, const char *learnLang)
{
    return QJsonObject { { QStringLiteral("token"), QStringLiteral("t%1").arg(id) },
        { QStringLiteral("user"), record(id, learnLang, "Ada") } };
}

// One step a user or the server takes; false when it failed.
bool act(const QString &step)
{
    AppState &s = AppState::instance();
    const QStringList w = step.split(QLatin1Char(' '));
    if (w.value(0) == QLatin1String("signIn"))
        return apitest::runVoid(s.onLoggedIn(signInAnswer(w.value(1).toInt(), qPrintable(w.value(2))))).done;
    if (step == QLatin1String("signOut")) {
        s.logoutToGuest();
        return true;
    }
    if (w.value(0) == QLatin1String("learn"))
        return apitest::runVoid(s.setLearnLang(learnLangFromCode(w.value(1)))).done;
    if (w.value(0) == QLatin1String("record")) {
        // The user record as a refresh brings it: id, learned language, name.
        s.setUserAndNotify(record(w.value(1).toInt(), qPrintable(w.value(2)), qPrintable(w.value(3))));
        return true;
    }
    if (step == QLatin1String("fontStep")) {
        s.setFontStep(4);
        return true;
    }
    if (step == QLatin1String("unread")) {
        s.setUnreadCount(3);
        return true;
    }
    return step.isEmpty();
}

} // namespace

// The generation that pages compare to drop replies asked for another user or learned language.
class AppStateGenerationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsUserAndLearnedLanguage_data();
    void followsUserAndLearnedLanguage();
};

void AppStateGenerationTest::followsUserAndLearnedLanguage_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("switches"); // 0: the generation stays
    const auto row = [](const char *name, const char *before, const char *step, Switches switches) {
        QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(step) << int(switches);
    };
    row("guest signs in", "", "signIn 7 de", Switch::user);
    row("guest signs in, learning Chinese", "", "signIn 7 zh", Switch::user | Switch::learnLang);
    row("user signs out", "signIn 7 de", "signOut", Switch::user);
    row("another user signs in", "signIn 7 de", "signIn 8 de", Switch::user);
    row("guest learns Chinese", "", "learn zh", Switch::learnLang);
    row("user learns Chinese", "signIn 7 de", "learn zh", Switch::learnLang);
    row("user record says Chinese", "signIn 7 de", "record 7 zh Ada", Switch::learnLang);
    row("same user's record again", "signIn 7 de", "record 7 de Ada_B", {});
    row("guest picks the language it has", "", "learn de", {});
    row("font step", "signIn 7 de", "fontStep", {});
    row("unread count", "", "unread", {});
}

void AppStateGenerationTest::followsUserAndLearnedLanguage()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(int, switches);
    coretest::Fixture f;
    f.server.on(QStringLiteral("set_learn_lang"), Reply::ok());
    QVERIFY(f.initState());
    AppState &s = AppState::instance();
    QVERIFY(act(before));
    const quint64 was = s.generation();
    QSignalSpy moves(&s, &AppState::generationChanged);
    QVERIFY2(act(step), qPrintable(step));

    QCOMPARE(s.isCurrent(was), switches == 0);
    QCOMPARE(moves.count(), switches == 0 ? 0 : 1);
    if (switches) {
        QVERIFY(s.generation() != was);
        QCOMPARE(int(s.lastSwitch()), switches);
        QCOMPARE(moves.first().at(0).toULongLong(), s.generation());
        QCOMPARE(int(moves.first().at(1).value<Switches>()), switches);
    }
}

QV_TEST(AppStateGenerationTest)
#include "app_state_generation_test.moc"
