// Latin course names and titles inside a Persian notification: laid out right to left, each
// keeps its place between the Persian words and the Persian guillemets around it.
#include "account/notifications_page.h"
#include "support/qv_test.h"
#include "ui/ui_language.h"

#include <QFont>
#include <QJsonObject>
#include <QTest>
#include <QTextLayout>

namespace {

// Where each character of the line is drawn: the middle of its leading and trailing edges (for
// the first letter after a change of direction the edges are not its own, so the checks below
// leave the first letter of each part out).
QList<qreal> charCentres(const QString &text)
{
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QList<qreal> centres;
    for (int i = 0; i < text.size(); ++i)
        centres << (line.cursorToX(i, QTextLine::Leading) + line.cursorToX(i, QTextLine::Trailing)) / 2;
    return centres;
}

} // namespace

class NotificationBidiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { setUiLanguageCode(QStringLiteral("en")); }
    void latinPartsKeepTheirPlaces_data();
    void latinPartsKeepTheirPlaces();
};

void NotificationBidiTest::latinPartsKeepTheirPlaces_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("title");
    QTest::newRow("a course with a dash, a title with a colon") << "Deutsch A2 – Alltag und Beruf" << "Quiz: Modalverben";
    QTest::newRow("plain words") << "Deutsch B1" << "Brief schreiben";
    QTest::newRow("ending in digits") << "Kurs 12" << "Lektion 3";
}

void NotificationBidiTest::latinPartsKeepTheirPlaces()
{
    QFETCH(QString, course);
    QFETCH(QString, title);
    setUiLanguageCode(QStringLiteral("fa"));
    const QJsonObject n { { "type", "homework" }, { "tkey", "homework_new" },
        { "tparams", QJsonObject { { "course", course }, { "title", title } } } };
    const QString body = notificationTexts(n, QStringLiteral("fa")).second;
    const qsizetype open = body.indexOf(QChar(0x00AB));
    const qsizetype close = body.indexOf(QChar(0x00BB));
    const qsizetype courseAt = body.indexOf(course);
    const qsizetype titleAt = body.indexOf(title);
    QVERIFY2(open >= 0 && close > open && courseAt > open && titleAt > close, qPrintable(body));
    const QList<qreal> x = charCentres(body);
    // Right to left: the Persian words, «, the course (read left to right), », the title.
    QVERIFY2(x.at(0) > x.at(open), qPrintable(body));
    QVERIFY2(x.at(open) > x.at(courseAt), qPrintable(body));
    QVERIFY2(x.at(courseAt + 1) < x.at(courseAt + course.size() - 1), "the course reads left to right");
    for (int i = int(courseAt) + 1; i < courseAt + course.size(); ++i)
        QVERIFY2(x.at(i) > x.at(close), qPrintable(QStringLiteral("course letter %1 after »").arg(i)));
    for (int i = int(titleAt) + 1; i < titleAt + title.size(); ++i)
        QVERIFY2(x.at(i) < x.at(close), qPrintable(QStringLiteral("title letter %1 before »").arg(i)));
    QVERIFY2(x.at(titleAt + 1) < x.at(titleAt + title.size() - 1), "the title reads left to right");
}

QV_TEST(NotificationBidiTest)
#include "notification_bidi_test.moc"
