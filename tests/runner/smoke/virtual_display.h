#pragma once

// A virtual X display (Xvfb) for the runs of the real program, started once per test class.
#include "x_display.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

// The virtual display of a test, started once for all its runs.
class VirtualDisplay {
public:
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // -displayfd 1: the server picks a free display and writes its number when it is ready.
        m_server.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        QByteArray out;
        const bool ready = QTest::qWaitFor(
            [&] {
                out += m_server.readAllStandardOutput();
                return out.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            15000);
        if (!ready || m_server.state() == QProcess::NotRunning)
            return false;
        m_name = ':' + out.trimmed();
        m_x = XDisplay::open(m_name);
        return m_x != nullptr;
    }
    ~VirtualDisplay()
    {
        m_x.reset();
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }
    const QByteArray &name() const { return m_name; }
    const XDisplay &x() const { return *m_x; }

private:
    QProcess m_server;
    QByteArray m_name;
    std::unique_ptr<XDisplay> m_x;
};
