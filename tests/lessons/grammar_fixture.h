/*
 * Gives the grammar tests their data and a known starting state. The topics are built in memory,
 * written as JSON beside the database and handed to the app's loader by path, so the tests go
 * through the real reading code. The fixture derives from ResultFixture, whose setup is therefore
 * finished before the catalogue is written and still stands while the catalogue is cleared. Rows
 * for categories, packs and questions go straight into the tables, so each test decides what
 * practice is available.
 */
#pragma once

// A small grammar catalogue written to a file of the test's support folder, a database with the
// question categories and packs a test asks for, a fake server and a shown page stack (a guest
// in English until told otherwise).

#include "db/content_repository.h"
#include "db/local_db.h"
#include "lessons/grammar/grammar_catalogue.h"
#include "quiz/result_fixture.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace grammartest {

// All three keys are written even for an empty text, so a topic that should lack a language
// altogether has to build its object by hand, as the last one does.
inline QJsonObject texts(const QString &fa, const QString &en, const QString &de)
{
    return QJsonObject { { "fa", fa }, { "en", en }, { "de", de } };
}

// Five topics: ids as numbers and as text, two with practice categories of the German starter
// (grammar, verbs), one whose slug no database has.
inline QJsonArray catalogue()
{
    // The fullest topic: it has examples and a table. Each table row has four cells to match the
    // four headers.
    const QJsonObject articles {
        { "id", 1 },
        { "level", "A1" },
        { "slug", "grammar" },
        { "subcategory", QStringLiteral("حرف تعریف و جنس") },
        { "title", texts(QStringLiteral("حرف تعریف"), "Articles", "Artikel") },
        { "explanation",
            texts(QStringLiteral("هر اسم آلمانی جنس دارد."), "Every German noun has a gender.",
                "Jedes deutsche Nomen hat ein Genus.") },
        { "examples",
            QJsonArray { QJsonObject { { "de", "Der Tisch ist groß." }, { "fa", QStringLiteral("میز بزرگ است.") },
                             { "en", "The table is big." } },
                QJsonObject { { "de", "Die Lampe ist neu." }, { "fa", QStringLiteral("چراغ نو است.") },
                    { "en", "The lamp is new." } } } },
        { "tables",
            QJsonArray { QJsonObject { { "headers", QJsonArray { "Kasus", "maskulin", "feminin", "neutral" } },
                { "rows",
                    QJsonArray { QJsonArray { "Nominativ", "der", "die", "das" },
                        QJsonArray { "Akkusativ", "den", "die", "das" },
                        QJsonArray { "Dativ", "dem", "der", "dem" } } },
                { "caption", texts(QStringLiteral("حرف تعریف معین"), "Definite article", "Bestimmter Artikel") } } } },
    };
    // Its id is text where the other topics use numbers, and its German explanation is empty, for
    // which grammarLocalized() gives the English one.
    const QJsonObject modals {
        { "id", "2" },
        { "level", "A1" },
        { "slug", "verbs" },
        { "subcategory", QStringLiteral("فعل‌های وجهی") },
        { "title", texts(QStringLiteral("فعل‌های وجهی"), "Modal verbs", "Modalverben") },
        { "explanation",
            texts(QStringLiteral("فعل وجهی با مصدر می‌آید."),
                "A modal verb goes with an infinitive.", "") },
        { "examples",
            QJsonArray { QJsonObject { { "de", "Ich kann schwimmen." },
                { "fa", QStringLiteral("من می‌توانم شنا کنم، مثل ماهی.") },
                { "en", "I can swim." } } } },
    };
    // The subcategory is an explicit null here, whereas the two topics after it leave the key out.
    // It has no examples either.
    const QJsonObject konjunktiv {
        { "id", 3 },
        { "level", "B1" },
        { "slug", "konjunktiv" },
        { "subcategory", QJsonValue::Null },
        { "title", texts(QStringLiteral("وجه التزامی دوم"), "Subjunctive II", "Konjunktiv II") },
        { "explanation", texts("", "Wishes and polite requests.", "Wünsche und höfliche Bitten.") },
    };
    // Shares the slug of the first topic at another level, and its only example has no German
    // sentence.
    const QJsonObject passive {
        { "id", 4 },
        { "level", "B2" },
        { "slug", "grammar" },
        { "title", texts(QStringLiteral("مجهول"), "Passive voice", "Passiv") },
        { "explanation",
            texts(QStringLiteral("کننده‌ی کار مهم نیست."), "The doer does not matter.", "") },
        { "examples", QJsonArray { QJsonObject { { "fa", QStringLiteral("بدون جمله") }, { "en", "No sentence" } } } },
    };
    // The smallest topic: a title in German only, with no explanation, examples or tables.
    const QJsonObject nominal {
        { "id", 5 },
        { "level", "C1" },
        { "slug", "nominal" },
        { "title", QJsonObject { { "de", "Nominalisierung" } } },
    };
    // The order counts: index i holds id i + 1, and tests look topics up by position.
    return QJsonArray { articles, modals, konjunktiv, passive, nominal };
}

// Indexes run from 0 to 4; outside that range the result is an empty object. The catalogue is
// built anew for each call, so a caller may change what it gets.
inline QJsonObject topicAt(int index)
{
    return catalogue().at(index).toObject();
}

struct GrammarFixture : resulttest::ResultFixture {
    GrammarFixture()
    {
        // Drops a list kept from an earlier test, which would otherwise be returned in place of
        // the file written next.
        resetGrammarCatalogue();
        useCatalogue(catalogue());
    }
    ~GrammarFixture()
    {
        // Unsets the test's file and then drops the kept list, so the next load does not see these
        // topics.
        setGrammarCatalogueFile(QString());
        resetGrammarCatalogue();
    }
    // Writes a catalogue (or any text) as the file the app reads.
    void useCatalogueText(const QByteArray &text)
    {
        // The name is the same each time, so a second call replaces the first catalogue. The list
        // already loaded is not dropped here; a test that wants the new text read must call
        // resetGrammarCatalogue() itself.
        const QString path = QDir(LocalDb::instance().folder()).filePath(QStringLiteral("grammar_test.json"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        // Closing writes out buffered data before the loader is pointed to the file.
        file.close();
        setGrammarCatalogueFile(path);
    }
    void useCatalogue(const QJsonArray &topics) { useCatalogueText(QJsonDocument(topics).toJson()); }
    // The slug doubles as the Persian name, which gives that column a value without another
    // argument.
    void addCategory(qint64 id, const QString &slug)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT INTO categories (id, slug, name_fa) VALUES (?, ?, ?)"), { id, slug, slug });
    }
    // Records the level as present with a count of 0; the questions themselves are added
    // separately.
    void addPack(const QString &level)
    {
        LocalDb::instance().execute(
            QStringLiteral("INSERT OR REPLACE INTO packs (level, version, count) VALUES (?, '1', 0)"), { level });
    }
    // n choice questions of a category, level and subcategory (none: NULL), ids from firstId.
    void addQuestions(qint64 categoryId, const QString &level, int n, const QVariant &subcategory, qint64 firstId)
    {
        // Ids run on from firstId: 100 with n = 3 gives 100, 101 and 102, with prompts such as
        // "Frage 100". Separate calls need ranges that do not overlap.
        for (int i = 0; i < n; ++i)
            LocalDb::instance().execute(
                QStringLiteral("INSERT INTO questions (id, level, category_id, subcategory, q_type, prompt_de, "
                               "prompt_en, prompt_fa, options, correct_index) VALUES (?, ?, ?, ?, 'choice', ?, ?, ?, "
                               "'[\"a\",\"b\",\"c\"]', 1)"),
                { firstId + i, level, categoryId, subcategory, QStringLiteral("Frage %1").arg(firstId + i),
                    QStringLiteral("Question %1").arg(firstId + i), QStringLiteral("سوال %1").arg(firstId + i) });
    }
    QString storedLearned() const
    {
        // The marker tells a key that was never written from a stored empty array or empty text.
        return LocalDb::instance().getMeta(QStringLiteral("grammar_learned")).value_or(QStringLiteral("<none>"));
    }
};

} // namespace grammartest
