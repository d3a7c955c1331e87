#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace qvtest {

// Called once by the shared test main: fonts, test-run flags.
void prepareProcess();

// A temporary application-support folder and a fresh preference store for one test; both
// are put back when it goes out of scope.
class TempSupportDir {
public:
    TempSupportDir();
    ~TempSupportDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A clock that stands still until moved.
class FakeClock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    ~FakeClock();
    QDateTime now() const { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now;
};

// Renders a widget at the given size in a UI language ("fa", "en", "de", or an overlay "zh", "ar",
// "hi") and saves it as <build>/screens/<name>_<lang>.png; returns the path. Persian and Arabic lay
// out right to left.
QString saveScreenshot(QWidget *widget, const QString &name, const QString &lang, QSize size = QSize(1280, 820));

} // namespace qvtest
