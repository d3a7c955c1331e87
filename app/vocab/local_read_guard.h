#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <utility>

// The vocabulary screens read the local database synchronously on every build. A failing read
// (a damaged file, a database being swapped for another language) must not leave the event
// handler as an exception: the guard gives the caller's fallback instead, reports the failure
// once for the screen and shows the generic error toast once.
class LocalReadGuard {
public:
    explicit LocalReadGuard(QString screenName)
        : m_screen(std::move(screenName))
    { }

    template <typename T, typename Read> T read(QWidget *context, Read &&readFn, T fallback)
    {
        try {
            return readFn();
        } catch (const std::exception &e) {
            failed(context, QString::fromUtf8(e.what()));
        } catch (...) {
            failed(context, QStringLiteral("unknown failure"));
        }
        return fallback;
    }
    bool hasFailed() const { return m_failed; }

private:
    void failed(QWidget *context, const QString &what);
    QString m_screen;
    bool m_failed = false;
};
