#pragma once

// The listening exam's fixture: a German database on a temporary support folder, the API client on
// a fake server, the fake platform (its audio players), a signed-in learner, a shown window whose
// toasts can be read, and the downloaded-exam audio folder.

#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "state/offline_exams.h"
#include "state/outbox.h"
#include "support/fake_plugins.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWidget>

namespace listeningtest {

using Reply = qvtest::FakeApiServer::Reply;

struct ListeningFixture : synctest::ServerDb {
    explicit ListeningFixture(const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        Outbox::resetInstance();
        OfflineExams::resetInstance();
        setUiLanguageCode(lang);
        installKitToastPresenter();
        window.resize(760, 820);
        layout = new QVBoxLayout(&window);
        window.show();
    }
    ~ListeningFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OfflineExams::resetInstance();
        Outbox::resetInstance();
        AppState::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn(qint64 id = 7)
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", id }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    QString filePath(const QString &name = QStringLiteral("take.wav")) const { return db.dir.filePath(name); }
    // Puts w into the window.
    template <typename W> W *place(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    QStringList errorToasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            if (t->isError())
                out << t->message();
        return out;
    }
    // A downloaded exam's recording for the listening id, as the offline download leaves it.
    QString downloadAudio(qint64 listeningId, const QByteArray &bytes = QByteArray("RIFFfake"))
    {
        const QString dir = OfflineExams::instance().audioDir();
        const QString file = dir + QStringLiteral("/%1.mp3").arg(listeningId);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        OfflineExams::resetInstance();
        QCoro::waitFor(OfflineExams::load());
        return file;
    }
    QList<qvtest::FakePlatform::PlayerCall> audioCalls(const QString &method) const
    {
        QList<qvtest::FakePlatform::PlayerCall> out;
        for (const auto &c : platform.audioCalls())
            if (c.method == method)
                out << c;
        return out;
    }
    qvtest::FakePlatform platform;
    QWidget window;
    QVBoxLayout *layout = nullptr;
};

} // namespace listeningtest
