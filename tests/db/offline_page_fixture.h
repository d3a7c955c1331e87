/*
 * Serves pack versions, packs and clip lists from plain members of a fixture, and finds and
 * presses what a page shows. The handlers read those members when a request arrives, so a test may
 * change them between requests, for instance through offer(). The pack handler tells two requests
 * apart: meta=1 gets the version list, anything else one level's pack. The state singletons are
 * reset both when the fixture is built and when it goes, so build it before the code under test
 * uses them.
 */
#pragma once

// The offline content page against the fake server: a guest learning German with the levels
// A1, A2 and B1, pack versions, packs and clip lists served per level.

#include "state/app_state.h"
#include "state/offline_exams.h"
#include "state/offline_sync.h"
#include "state/pack_manager.h"
#include "sync_fixture.h"
#include "ui/kit/app_button.h"
#include "ui/kit/elements.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QSet>
#include <QTest>

namespace offlinetest {

using synctest::Reply;
using Request = qvtest::FakeApiServer::Request;

// A question travels as a row of 21 values read by position, so a value keeps its meaning only at
// its index: the id at 0, category 3 at 1, the prompt at 4, the options at 7, the picture at 15.
// question(5) has the prompt "Frage 5" and null at 15.
inline QJsonArray question(qint64 id, const QString &imageUrl = QString())
{
    return QJsonArray{id, 3, QJsonValue(), QStringLiteral("choice"), QStringLiteral("Frage %1").arg(id), QJsonValue(),
                      QJsonValue(), QJsonArray{"a", "b"}, QJsonValue(), QJsonValue(), 1, QJsonValue(), QJsonValue(),
                      QJsonValue(), QJsonValue(), imageUrl.isEmpty() ? QJsonValue() : QJsonValue(imageUrl),
                      QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), 0};
}

// The single category has id 3, the one that rows from question() name; change both together.
inline QJsonObject packData(const QJsonArray &questions, const QString &version)
{
    return QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", 3}, {"slug", "alltag"}, {"sort", 1}}}},
                       {"questions", questions},
                       {"vocab", QJsonArray{}},
                       {"version", version}};
}

// Visible label texts under a widget, without zero-width non-joiners.
inline QStringList labelTexts(const QWidget *w)
{
    // isVisibleTo() asks whether the label would show if w were shown, so this works before a
    // window is on screen. The joiners are taken out of a copy; the label keeps its text.
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
            out << l->text().remove(QChar(0x200C));
    return out;
}

// The named child that is (or would be, once the root is shown) on screen; a page keeps replaced
// parts until the event loop deletes them, hidden.
template <typename T = QWidget>
T *visibleChild(const QWidget *root, const QString &name)
{
    // A null root gives null, so lookups can be nested without a check in between.
    if (!root)
        return nullptr;
    for (T *w : root->findChildren<T *>(name))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

inline AppButton *buttonNamed(const QWidget *w, const QString &name) { return visibleChild<AppButton>(w, name); }

// Texts of the visible pills under a widget.
inline QStringList pillTexts(const QWidget *w)
{
    QStringList out;
    for (StatPill *p : w->findChildren<StatPill *>())
        if (p->isVisibleTo(w))
            out << p->text().remove(QChar(0x200C));
    return out;
}

struct OfflineFixture : synctest::ServerDb {
    OfflineFixture()
    {
        // PackManager is not reset here as the other singletons are, so these limits would last
        // into later tests if the destructor did not put the default ones back.
        PackManager::Limits limits;
        limits.packHeaders = limits.packChunk = std::chrono::milliseconds(3000);
        limits.picture = limits.clipHeaders = limits.clipChunk = std::chrono::milliseconds(3000);
        PackManager::instance().setLimits(limits);
        AppState::resetInstance();
        OfflineSync::resetInstance();
        OfflineExams::resetInstance();
        AppState::instance().applyLangLevels(QJsonObject{{"de", QJsonArray{"A1", "A2", "B1"}}});
        setUiLanguageCode(QStringLiteral("en"));
        server.setDefault(Reply::ok(QJsonArray{}));
        server.on(QStringLiteral("offline_exams"), Reply::ok(QJsonObject{}));
        server.on(QStringLiteral("offline_clips"), [this](const Request &) {
            return Reply::ok(QJsonObject{{"levels", clips}});
        });
        server.on(QStringLiteral("offline_pack"), [this](const Request &r) {
            if (r.queryValue(QStringLiteral("meta")) == QLatin1String("1")) {
                if (versionsFail)
                    return Reply::fail(QStringLiteral("down"), 503);
                return Reply::ok(QJsonObject{{"levels", versions}});
            }
            const QString level = r.queryValue(QStringLiteral("level"));
            // The level is noted before an outcome is chosen, so packRequests holds refused
            // requests too. onPack runs next and can still change the answer: a level it adds to
            // failing gets 422 in this very request.
            packRequests << level;
            if (onPack)
                onPack(level);
            if (failing.contains(level))
                return Reply::fail(QStringLiteral("Paket defekt"), 422);
            if (!packs.contains(level))
                return Reply::fail(QStringLiteral("no such level"), 404);
            // A level put into packs without an entry in versions is served as v1.
            return Reply::ok(packData(packs.value(level), versions.value(level).toObject().value("version").toString("v1")));
        });
    }
    ~OfflineFixture()
    {
        PackManager::instance().setLimits({});
        AppState::resetInstance();
        OfflineSync::resetInstance();
        OfflineExams::resetInstance();
        setUiLanguageCode(QStringLiteral("en"));
    }

    // The server offers a level (version, question count) with these questions.
    void offer(const QString &level, const QString &version, const QJsonArray &questions)
    {
        versions.insert(level, QJsonObject{{"version", version}, {"count", questions.size()}, {"vocab_count", 4}});
        packs.insert(level, questions);
    }
    bool install(const QString &level)
    {
        return !synctest::run(PackManager::instance().downloadLevel(level)).failed();
    }
    void storeClips(const QString &level, int count, qint64 bytesEach)
    {
        // Only table rows are written, no files. A count of 3 with 1000 bytes each gives v0.mp4 to
        // v2.mp4, 3000 bytes together; numbering starts at 0 on each call, so two levels share
        // names.
        for (int i = 0; i < count; ++i)
            LocalDb::instance().execute(QStringLiteral("INSERT INTO clips (level, video_url, file, bytes) VALUES (?, ?, ?, ?)"),
                                        {level, QStringLiteral("https://x.org/v%1.mp4").arg(i), QStringLiteral("v%1.mp4").arg(i), bytesEach});
    }

    QJsonObject versions;
    QJsonObject clips;
    QHash<QString, QJsonArray> packs;
    QSet<QString> failing;
    bool versionsFail = false;
    QStringList packRequests;
    std::function<void(const QString &)> onPack;
};

// Presses the named button of the topmost dialog over the window.
inline bool answerDialog(QWidget *window, const QString &button)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOn(window);
    if (open.isEmpty())
        return false;
    auto *b = open.first()->findChild<QAbstractButton *>(button);
    if (!b)
        return false;
    // click() does nothing on a disabled button, and the result is true all the same.
    b->click();
    return true;
}

} // namespace offlinetest
