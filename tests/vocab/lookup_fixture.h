/*
 * A test builds a LookupFixture on its stack, adds rows with vocab(), scripts answers on the fake
 * server of its base class, and afterwards reads requests and toasts back. The app state, the
 * offline sync, the lexicon, the UI language and the API token are shared by the whole process, so
 * the constructor resets them before the window is shown. A test that needs a user calls signIn()
 * itself.
 */
#pragma once

// The word look-up's fixture: a German database and a fake server, an app state that starts as a
// guest, a shown window in English, and helpers to put words into the vocabulary.

#include "state/app_state.h"
#include "state/offline_sync.h"
#include "db/sync_fixture.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"
#include "ui/learning/word_views/dictionary_lookup_sheet.h"
#include "ui/learning/word_views/word_popup.h"
#include "state/zh_lexicon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lookuptest {

using Reply = qvtest::FakeApiServer::Reply;

// Anything that is not an object goes through toArray(), which gives an empty array for a scalar,
// so a plain string or number comes out as [].
inline QString compactJson(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

struct LookupFixture : synctest::ServerDb {
    explicit LookupFixture()
    {
        AppState::resetInstance();
        OfflineSync::resetInstance();
        resetZhLexicon();
        setUiLanguageCode(QStringLiteral("en"));
        installKitToastPresenter();
        // The destructor below leaves the token alone, so a signIn() from an earlier test is
        // undone here.
        ApiClient::instance().setToken(std::nullopt);
        window.resize(800, 700);
        window.show();
    }
    ~LookupFixture()
    {
        hideWordPopup();
        // Widgets given to deleteLater() die only when this event is delivered. Sending it now
        // frees them before the app state they may use is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::resetInstance();
        OfflineSync::resetInstance();
        resetZhLexicon();
        setUiLanguageCode(QStringLiteral("en"));
    }
    void signIn()
    {
        // With the token set first, whoever listens for the user change already finds the client
        // signed in.
        ApiClient::instance().setToken(QStringLiteral("tok"));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", 7 }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    // The keys of more go into the SQL text as column names, while the values are bound. vocab(1,
    // "Haus", {{"article", "das"}}) runs INSERT INTO vocab (id,level,word_de,article) VALUES
    // (?,?,?,?).
    void vocab(qint64 id, const QString &word, const QVariantMap &more = {})
    {
        QStringList names { "id", "level", "word_de" };
        QVariantList values { id, QStringLiteral("A1"), word };
        for (auto it = more.begin(); it != more.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO vocab (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
    }
    // Searches the whole child tree of the window, so a toast under another top-level widget is
    // not listed.
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    // As a member it is destroyed before the ServerDb base, so its child widgets go first.
    QWidget window;
};

// The forms of gehen as the packs store them.
inline QString gehenConj()
{
    // The position in a tense's array is the person: ich, du, er, wir, ihr, sie. So gehe is
    // present[0] and belongs to ich, while geht stands at both 2 and 4.
    return compactJson(QJsonObject { { "infinitive", "gehen" },
        { "present", QJsonArray { "gehe", "gehst", "geht", "gehen", "geht", "gehen" } },
        { "praeteritum", QJsonArray { "ging", "gingst", "ging", "gingen", "gingt", "gingen" } },
        { "perfekt",
            QJsonArray {
                "bin gegangen", "bist gegangen", "ist gegangen", "sind gegangen", "seid gegangen", "sind gegangen" } },
        { "partizip2", "gegangen" }, { "aux", "sein" }, { "strong", true },
        { "imperativ", QJsonObject { { "du", "geh" }, { "ihr", "geht" }, { "Sie", "gehen Sie" } } } });
}

} // namespace lookuptest
