#pragma once
// Small verb tables for the verb tests: entries built here, written to a temporary assets folder
// that loadVerbs reads, and the recorded speech of the verb views.

#include "core/app_paths.h"
#include "support/test_paths.h"
#include "vocab/verbs/verb_data.h"
#include "vocab/verbs/verb_views.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace verbtest {

// A verb whose forms tell tense and person apart ("geh-present-3"); the imperative du form
// given (empty or none leaves the imperative out).
inline QJsonObject verbEntry(const QString &inf, bool strong = false, const QString &level = QStringLiteral("A1"),
    const QString &fa = QString(), const QString &en = QString(), bool reflexive = false,
    std::optional<QString> du = QStringLiteral("mach"))
{
    QJsonObject c;
    for (const VerbTense &t : verbTenses()) {
        QJsonArray forms;
        for (int i = 1; i <= 6; ++i)
            forms.append(QStringLiteral("%1-%2-%3").arg(inf, t.key).arg(i));
        c.insert(t.key, forms);
    }
    QJsonObject imp;
    if (du) {
        imp.insert(QStringLiteral("du"), *du);
        imp.insert(QStringLiteral("ihr"), inf + QStringLiteral("-ihr"));
        imp.insert(QStringLiteral("Sie"), inf + QStringLiteral(" Sie"));
    }
    c.insert(QStringLiteral("imperativ"), imp);
    c.insert(QStringLiteral("strong"), strong);
    c.insert(QStringLiteral("aux"), QStringLiteral("haben"));
    c.insert(QStringLiteral("partizip2"), QStringLiteral("ge") + inf);
    QJsonObject v { { QStringLiteral("inf"), inf }, { QStringLiteral("c"), c } };
    if (reflexive)
        v.insert(QStringLiteral("reflexive"), true);
    if (!fa.isNull())
        v.insert(QStringLiteral("fa"), fa);
    if (!en.isNull())
        v.insert(QStringLiteral("en"), en);
    if (!level.isNull())
        v.insert(QStringLiteral("level"), level);
    return v;
}

// A verb with one form of a tense replaced.
inline QJsonObject withForm(QJsonObject verb, const QString &tense, int person, const QString &form)
{
    QJsonObject c = verb.value(QStringLiteral("c")).toObject();
    QJsonArray forms = c.value(tense).toArray();
    forms[person] = form;
    c.insert(tense, forms);
    verb.insert(QStringLiteral("c"), c);
    return verb;
}

// A temporary assets folder with the given verbs.json text (none: no file), in place for the
// life of the object; the kept verb list is forgotten at both ends.
class VerbAssets {
public:
    explicit VerbAssets(const std::optional<QByteArray> &json)
    {
        resetLoadedVerbs();
        AppPaths::setAssetsDir(m_dir.path());
        if (json)
            write(*json);
    }
    explicit VerbAssets(const QJsonArray &verbs)
        : VerbAssets(std::optional<QByteArray>(QJsonDocument(verbs).toJson(QJsonDocument::Compact)))
    { }
    ~VerbAssets()
    {
        resetLoadedVerbs();
        AppPaths::setAssetsDir(qvtest::sourcePath("assets"));
    }
    void write(const QByteArray &json)
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("verbs.json")));
        f.open(QIODevice::WriteOnly);
        f.write(json);
    }
    void remove() { QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("verbs.json"))); }

private:
    QTemporaryDir m_dir;
};

// What the verb views asked to speak while the object lives.
struct SpokenLog {
    SpokenLog()
    {
        setVerbSpeaker([this](const QString &text) { spoken << text; });
    }
    ~SpokenLog() { setVerbSpeaker({}); }
    QStringList spoken;
};

} // namespace verbtest

// The verb screens' fixture: the result pages' one (database, fake server, a guest app state, a
// shown page stack) with a small verb table and vocabulary rows for the verbs.
#include "quiz/result_fixture.h"
#include "ui/kit/app_button.h"
#include "vocab/verbs/verb_detail_page.h"
#include "vocab/verbs/verb_hub_page.h"

namespace verbtest {

inline QJsonArray smallTable()
{
    return QJsonArray { verbEntry(QStringLiteral("machen"), false, "A1", "ساختن", "to make"),
        verbEntry(QStringLiteral("gehen"), true, "A1", "رفتن", "to go"),
        verbEntry(QStringLiteral("lesen"), true, "A2", "خواندن", "to read"),
        verbEntry(QStringLiteral("freuen"), false, "B1", "شاد شدن", "to be Glad", true),
        verbEntry(QStringLiteral("sein"), true, "C1", "بودن", "to be") };
}

struct VerbScreens : resulttest::ResultFixture {
    explicit VerbScreens(const QJsonArray &table = smallTable())
        : assets(table)
    { }
    // A pack word (strength none: no progress row).
    void word(qint64 id, const QString &wordDe, std::optional<int> strength = std::nullopt)
    {
        LocalDb &db = LocalDb::instance();
        db.execute(QStringLiteral("INSERT INTO vocab (id, level, word_de, sort, pos) VALUES (?, 'A1', ?, ?, 'verb')"),
            { id, wordDe, id });
        if (strength)
            db.execute(QStringLiteral("INSERT INTO vocab_progress (vocab_id, strength, due_at, interval_days, ease, "
                                      "reps) VALUES (?, ?, '2026-03-01', 1, 2.5, 1)"),
                { id, *strength });
    }
    std::optional<qint64> strengthOf(qint64 id)
    {
        const auto rows = LocalDb::instance().select(
            QStringLiteral("SELECT strength FROM vocab_progress WHERE vocab_id = ?"), { id });
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().value(QStringLiteral("strength")).toLongLong();
    }
    QList<QVariantMap> queueRows()
    {
        return LocalDb::instance().select(QStringLiteral("SELECT kind, category_id, level, answers, ready FROM queue"));
    }
    VerbHubPage *openHub()
    {
        auto *hub = new VerbHubPage;
        stack.push(hub);
        return hub;
    }
    VerbAssets assets;
};

inline VerbEntry entryOf(const QJsonArray &table, const QString &inf)
{
    for (const QJsonValue &v : table)
        if (v.toObject().value(QStringLiteral("inf")).toString() == inf)
            return v.toObject();
    return {};
}

} // namespace verbtest
