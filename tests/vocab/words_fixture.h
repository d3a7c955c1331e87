/*
 * Resets the app-wide singletons around a test, mounts a Navigator in a shown window and writes
 * rows straight into the local database. A test builds the fixture, signs in or stays a guest,
 * adds rows and server answers, and then opens a page that finds them when it is built. word and
 * personal both end in insert, which turns names and values into one statement. The destructor
 * lets running work end before it resets the shared state.
 */
#pragma once

// The vocabulary screens' fixture: a German database and a fake server, a guest app state, a
// shown window with a navigator (pages push on it) in English, and helpers that put packs, words,
// progress rows and personal words into the database.

#include "state/app_state.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "core/flashcard_prefs.h"
#include "support/quiet_sync_wait.h"
#include "support/widget_steps.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace wordstest {

using Reply = qvtest::FakeApiServer::Reply;

// ServerDb is the base, so the server and the database are set up before the window and outlive it
// and its pages.
struct WordsFixture : synctest::ServerDb {
    WordsFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        resetFlashcardPrefsForTest();
        setUiLanguageCode(QStringLiteral("en"));
        installKitToastPresenter();
        ApiClient::instance().setToken(std::nullopt);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        layout->addWidget(navigator);
        navigator->setHome(new QWidget);
        setNavigatorKey(navigator);
        window.resize(900, 1000);
        window.show();
        server.setDefault(Reply::ok());
    }
    ~WordsFixture()
    {
        // The window member is destroyed after this body, and the navigator with it, so the global
        // key lets go of it here.
        setNavigatorKey(nullptr);
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        // Deferred deletes can outlast processEvents, so they are sent by hand while the
        // singletons still belong to this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Running sync work must end before the instances it uses are reset.
        qvtest::waitForQuietSync();
        AppState::resetInstance();
        OfflineSync::resetInstance();
        resetFlashcardPrefsForTest();
        setUiLanguageCode(QStringLiteral("en"));
    }
    // A signed-in learner (id 7) at a level, online.
    void signIn(const QString &level = QStringLiteral("A1"), const QString &lang = QStringLiteral("de"))
    {
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", level }, { "learn_lang", lang } });
        AppState::instance().setOnline(true);
    }
    void pack(const QString &level)
    {
        // count stays 1 however many words a test adds.
        LocalDb::instance().execute(
            QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count) VALUES (?, '1', 1)"), { level });
    }
    // Entries of more override a default column or add one: tr_fa replaces the "-fa" text at index
    // 4, while pos is appended.
    void word(qint64 id, const QString &level, const QString &word, int sort = 0, const QVariantMap &more = {})
    {
        QStringList names { "id", "level", "word_de", "sort", "tr_fa", "tr_en" };
        QVariantList values { id, level, word, sort, word + QStringLiteral("-fa"), word + QStringLiteral("-en") };
        for (auto it = more.begin(); it != more.end(); ++it) {
            const qsizetype at = names.indexOf(it.key());
            if (at >= 0) {
                values[at] = it.value();
                continue;
            }
            names << it.key();
            values << it.value();
        }
        insert(QStringLiteral("vocab"), names, values);
    }
    // interval_days is fixed at 1, and a null firstSeen stores no first-seen day.
    void progress(qint64 vocabId, int strength, const QString &dueAt, const QVariant &firstSeen = QVariant())
    {
        LocalDb::instance().execute(QStringLiteral("INSERT OR REPLACE INTO vocab_progress (vocab_id, strength, due_at, "
                                                   "first_seen_on, interval_days) VALUES (?, ?, ?, ?, 1)"),
            { vocabId, strength, dueAt, firstSeen });
    }
    // Unlike in word, more is appended without a lookup, so it must not name one of the six
    // columns below. An empty dueAt is stored as NULL.
    void personal(qint64 id, const QString &word, int strength = 0, bool reviewed = false,
        const QString &dueAt = QString(), const QVariantMap &more = {})
    {
        QStringList names { "id", "word_de", "tr_fa", "strength", "reviewed", "due_at" };
        QVariantList values { id, word, word + QStringLiteral("-fa"), strength, reviewed ? 1 : 0,
            dueAt.isEmpty() ? QVariant() : QVariant(dueAt) };
        for (auto it = more.begin(); it != more.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        insert(QStringLiteral("personal_vocab"), names, values);
    }
    // names and values must match in length and order. Table and column names become part of the
    // SQL text and the values are bound, so three names give (?,?,?).
    void insert(const QString &table, const QStringList &names, const QVariantList &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), values);
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    // Pushes a page on the navigator and waits until it is on screen.
    template <typename T> T *open(T *page)
    {
        navigator->push(page);
        // Server answers may come later than this one round, so tests wait for them with the QTRY
        // macros.
        QCoreApplication::processEvents();
        return page;
    }
    QWidget window;
    Navigator *navigator = nullptr;
};

// An offline_state answer whose personal_vocab list is the given items.
inline QJsonObject personalState(const QJsonArray &items)
{
    return QJsonObject { { "personal_vocab", items } };
}

} // namespace wordstest
