// Times the word look-up's hot paths: a German passage of 1,000 words cut into tappable pieces and
// laid out at 700 px, and the local dictionary search and the inflected-form search on a table of
// 20,000 words (every fifth one a verb with its forms). Aims: 8 ms, 16 ms, 16 ms.
#include "core/app_paths.h"
#include "db/content_repository.h"
#include "db/inflected_form_index.h"
#include "db/local_db.h"
#include "ui/learning/word_views/tappable_text.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// Builds the text for the conj column: each form is the stem with a regular ending, written as one
// compact JSON object. For the stem "mach5" the present starts with "mach5e", the perfekt with
// "habe gemach5t", and the infinitive is "mach5en".
QString benchConj(const QString &stem)
{
    // Joins prefix, stem and ending for each entry of the list, so the order of the endings is the
    // order of the persons in the array. With the prefix "werde " and the ending "en", "mach5"
    // gives "werde mach5en".
    auto six = [&stem](const QStringList &ends, const QString &before = {}) {
        QJsonArray a;
        for (const QString &e : ends)
            a.append(before + stem + e);
        return a;
    };
    const QJsonObject c { { "infinitive", stem + "en" }, { "present", six({ "e", "st", "t", "en", "t", "en" }) },
        { "praeteritum", six({ "te", "test", "te", "ten", "tet", "ten" }) },
        { "konjunktiv1", six({ "e", "est", "e", "en", "et", "en" }) },
        { "konjunktiv2", six({ "te", "test", "te", "ten", "tet", "ten" }) },
        { "perfekt",
            QJsonArray { "habe ge" + stem + "t", "hast ge" + stem + "t", "hat ge" + stem + "t", "haben ge" + stem + "t",
                "habt ge" + stem + "t", "haben ge" + stem + "t" } },
        { "futur1", six({ "en", "en", "en", "en", "en", "en" }, "werde ") },
        { "imperativ", QJsonObject { { "du", stem }, { "ihr", stem + "t" }, { "Sie", stem + "en Sie" } } },
        { "partizip2", "ge" + stem + "t" }, { "aux", "haben" }, { "strong", false } };
    return QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // It replaces any value from the environment, and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QElapsedTimer timer;

    // The passage.
    const QString sentence = QStringLiteral("Gestern ging ich mit meiner Schwester „schnell“ in die große Stadt, "
                                            "weil wir 3-mal Brötchen kaufen wollten. ");
    QString passage;
    int words = 0;
    while (words < 1000) {
        passage += sentence;
        words += 14;
    }
    // Shared by all four timed loops and their divisors, so each printed time is a mean over 20
    // runs.
    constexpr int rounds = 20;
    double buildMs = 0;
    int height = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        TappableTextOptions options;
        options.highlightWord = QStringLiteral("Stadt");
        TappableText text(passage, QFont(QStringLiteral("Sans"), 14), Qt::black, options);
        // The height depends on the width, so it is worked out for 700 px before the widget takes
        // that size.
        height = text.heightForWidth(700);
        text.resize(700, height);
        (void)text.tappableRect(0);
        // Read while the widget still exists: building, measuring and resizing count, its
        // destruction at the end of the round does not.
        buildMs += timer.nsecsElapsed() / 1e6;
    }
    out << "TappableText of " << words << " words at 700 px: " << buildMs / rounds << " ms (" << height
        << " px high)\n";

    // The table.
    QTemporaryDir dir;
    // Has to be set before the database opens, so that the table lands in the temporary directory.
    // That directory is removed when main returns.
    AppPaths::setSupportDir(dir.path());
    QCoro::waitFor(LocalDb::instance().open(QStringLiteral("de")));
    SQLite::Database &db = LocalDb::instance().db();
    {
        // One transaction for all rows, because SQLite would otherwise commit each insert on its
        // own. Leaving the block without the commit would roll everything back.
        SQLite::Transaction tx(db);
        SQLite::Statement insert(db,
            "INSERT INTO vocab (id, level, word_de, article, plural, tr_fa, tr_en, conj, pos) VALUES (?, 'A1', ?, ?, "
            "?, ?, ?, ?, ?)");
        // Row 5 becomes the verb "mach5en" with neither article nor plural; row 6 becomes the noun
        // "Wort6" with "das" and "Wörter6".
        for (int i = 1; i <= 20000; ++i) {
            const bool verb = i % 5 == 0;
            const QString stem = QStringLiteral("mach%1").arg(i);
            insert.bind(1, i);
            insert.bind(2, (verb ? stem + QStringLiteral("en") : QStringLiteral("Wort%1").arg(i)).toStdString());
            insert.bind(3, verb ? std::string() : std::string("das"));
            insert.bind(4, verb ? std::string() : QStringLiteral("Wörter%1").arg(i).toStdString());
            insert.bind(5, QStringLiteral("واژه %1").arg(i).toStdString());
            insert.bind(6, QStringLiteral("word %1").arg(i).toStdString());
            // A reset keeps the old bindings, so a noun binds NULL here explicitly; otherwise it
            // would carry the forms of the verb before it.
            if (verb)
                insert.bind(7, benchConj(stem).toStdString());
            else
                insert.bind(7);
            insert.bind(8, verb ? "verb" : "noun");
            insert.exec();
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            insert.reset();
        }
        tx.commit();
    }
    ContentRepository &repo = ContentRepository::instance();
    // The look-up's index of forms is built on a worker once the words are in (the first look-up
    // asks for it); a learner's later taps use it.
    timer.restart();
    (void)repo.matchInflectedForm(QStringLiteral("habe"));
    const double firstMs = timer.nsecsElapsed() / 1e6;
    // Waits for the index that matches this file and the table's current change stamp, so the form
    // searches timed below run with it in place.
    while (!inflectedFormIndexFor(LocalDb::instance().filePath(), vocabChangeStamp(db)))
        QThread::msleep(1);
    // The timer has kept running since before the first look-up, so this figure includes firstMs.
    const double indexMs = timer.nsecsElapsed() / 1e6;
    out << "first matchInflectedForm (before the index): " << firstMs << " ms; the index of forms ready after "
        << indexMs << " ms (on a worker)\n";
    double searchMs = 0;
    qsizetype hits = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        hits = repo.searchVocab(QStringLiteral("wort12")).size();
        searchMs += timer.nsecsElapsed() / 1e6;
    }
    out << "searchVocab on 20000 words: " << searchMs / rounds << " ms (" << hits << " hits)\n";

    // "habe" starts a perfect form of every verb, but perfect forms count by their last word: the
    // search reads on through all 4,000 verbs and finds none, the worst case.
    double formMs = 0;
    hits = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        hits = repo.matchInflectedForm(QStringLiteral("habe")).size();
        formMs += timer.nsecsElapsed() / 1e6;
    }
    double commonMs = 0;
    // 19995 is a multiple of 5, so "mach19995e" is a present form of the verb in row 19995, five
    // rows before the end.
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        (void)repo.matchInflectedForm(QStringLiteral("mach19995e"));
        commonMs += timer.nsecsElapsed() / 1e6;
    }
    // The loop before this drops its results, so hits still holds the count for "habe".
    out << "matchInflectedForm of a word in every verb's forms (habe): " << formMs / rounds << " ms (" << hits
        << " words)\n";
    out << "matchInflectedForm of one verb's form far down the table: " << commonMs / rounds << " ms\n";
    // Both instances go while the application object and the temporary directory still exist; db
    // must not be used after this.
    ContentRepository::resetInstance();
    LocalDb::resetInstance();
    return 0;
}
