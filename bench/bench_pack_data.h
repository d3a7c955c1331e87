/*
 * Builds pseudo-random content packs in memory and writes them out as compact JSON. One generator,
 * seeded per pack, is passed by reference through the sentence, question and word builders, so
 * every draw depends on the draws before it. Within one build, the same seed and counts therefore
 * give the same pack, while an added, removed or reordered draw changes everything after it.
 * Questions and words are plain arrays whose fields are known by position, so an absent value is
 * written as null to hold its place.
 */
#pragma once

// Made-up content packs for the benches, in the pack file's JSON form, over twelve topics.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <iterator>

namespace benchpack {

// Topic ids run from 1 to this number, and makePack draws each question's topic from the same
// range, so no question points to a missing topic.
constexpr int kCategories = 12;

// Texts of the lengths real packs carry: a German prompt with English and Persian versions, four
// options with translations, three explanations.
inline QString germanSentence(QRandomGenerator &rng, int words)
{
    // The index range follows the pool's size: 25 words give indices 0 to 24. Adding a word needs
    // no other edit, but it changes the text that a given seed produces.
    static const char *const pool[] = { "Haus", "gehen", "morgen", "Bahnhof", "schnell", "die", "der", "das",
        "Freundin", "kaufen", "Wetter", "heute", "leider", "Arbeit", "Brot", "immer", "spät", "Zug", "fährt", "nach",
        "Berlin", "Küche", "Straße", "Größe", "übermorgen" };
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << QString::fromUtf8(pool[rng.bounded(int(std::size(pool)))]);
    return out.join(QLatin1Char(' '));
}

inline QString persianSentence(QRandomGenerator &rng, int words)
{
    static const char *const pool[] = { "خانه", "می‌روم", "فردا", "ایستگاه", "سریع", "دوست", "می‌خرم",
        "هوا", "امروز", "متأسفانه", "کار", "نان", "همیشه", "دیر", "قطار", "آشپزخانه", "خیابان", "اندازه" };
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << QString::fromUtf8(pool[rng.bounded(int(std::size(pool)))]);
    return out.join(QLatin1Char(' '));
}

inline QJsonArray makeQuestion(QRandomGenerator &rng, qint64 id, int category)
{
    QJsonArray options, optionsDe;
    for (int i = 0; i < 4; ++i) {
        options << germanSentence(rng, 2);
        optionsDe << germanSentence(rng, 2);
    }
    // Drawn once and used for both the hour (0 to 23) and the minute (0 to 59), so the two are
    // present or null together, in about one question in 20.
    const bool clock = rng.bounded(20) == 0;
    // The order of these values is the row's format. Braces evaluate them from left to right,
    // which fixes the order of the draws, and an optional text is drawn just when its condition
    // holds, so rows use up different numbers of draws. The bounded(4) after the options gives 0
    // to 3, one value for each of the four options.
    return QJsonArray { id, category, persianSentence(rng, 2), rng.bounded(5) == 0 ? "fill" : "choice",
        germanSentence(rng, 9), germanSentence(rng, 8), persianSentence(rng, 9), options,
        rng.bounded(3) == 0 ? QJsonValue(optionsDe) : QJsonValue(), optionsDe, rng.bounded(4),
        rng.bounded(5) == 0 ? QJsonValue(germanSentence(rng, 1) + "|" + germanSentence(rng, 2)) : QJsonValue(),
        persianSentence(rng, 18), germanSentence(rng, 16), germanSentence(rng, 16),
        rng.bounded(10) == 0 ? QJsonValue(QStringLiteral("https://cdn.example/img/%1.webp").arg(id)) : QJsonValue(),
        clock ? QJsonValue(rng.bounded(24)) : QJsonValue(), clock ? QJsonValue(rng.bounded(60)) : QJsonValue(),
        rng.bounded(2) == 0 ? QJsonValue(id) : QJsonValue(), persianSentence(rng, 6), rng.bounded(15) == 0 ? 1 : 0 };
}

inline QJsonArray makeWord(QRandomGenerator &rng, qint64 id)
{
    QJsonArray examples;
    for (int i = 0; i < 2; ++i)
        examples << QJsonArray { germanSentence(rng, 7), persianSentence(rng, 7), germanSentence(rng, 7) };
    // One draw decides both the word class and the forms: about one word in four is a verb with an
    // object of forms, and a noun has null in that position.
    const bool verb = rng.bounded(4) == 0;
    return QJsonArray { id, germanSentence(rng, 1), "das", germanSentence(rng, 1), persianSentence(rng, 2),
        germanSentence(rng, 2), germanSentence(rng, 10), germanSentence(rng, 7), persianSentence(rng, 7),
        germanSentence(rng, 7), id, examples, QJsonArray { germanSentence(rng, 1) }, QJsonArray(),
        verb ? "verb" : "noun",
        verb ? QJsonValue(QJsonObject { { "ich", germanSentence(rng, 1) }, { "du", germanSentence(rng, 1) } })
             : QJsonValue(),
        "/haʊs/" };
}

// Question ids and word ids both count up from firstId. Packs meant for one database need starts
// at least as far apart as the larger of the two counts: with 25000 questions and 500 words,
// starts of 1 and 25001 keep both kinds of id apart.
inline QJsonObject makePack(qint64 firstId, int questions, int words, quint32 seed)
{
    QRandomGenerator rng(seed);
    QJsonArray cats;
    for (int c = 1; c <= kCategories; ++c)
        cats << QJsonObject { { "id", c }, { "slug", QStringLiteral("topic-%1").arg(c) },
            { "name_fa", persianSentence(rng, 3) }, { "name_de", germanSentence(rng, 2) },
            { "name_en", germanSentence(rng, 2) }, { "icon", "chat" }, { "color", "#F59E0B" }, { "sort", c } };
    QJsonArray qs, vs;
    for (int i = 0; i < questions; ++i)
        qs << makeQuestion(rng, firstId + i, 1 + rng.bounded(kCategories));
    for (int i = 0; i < words; ++i)
        vs << makeWord(rng, firstId + i);
    QJsonObject subs;
    // Keys are random pairs from 18 Persian words, 324 possible phrases, and inserting a repeated
    // key replaces its entry, so the map can end up with fewer than 20.
    for (int i = 0; i < 20; ++i)
        subs.insert(persianSentence(rng, 2), QJsonArray { germanSentence(rng, 2), germanSentence(rng, 2) });
    const QJsonObject data { { "categories", cats }, { "subcategory_i18n", subs }, { "questions", qs }, { "vocab", vs },
        { "version", "bench-1" } };
    return QJsonObject { { "success", true }, { "data", data } };
}

// Replaces an existing file and returns the number of bytes written, which can differ from the
// number of characters because the JSON is UTF-8. A path that cannot be opened ends the program
// through qFatal, so callers get no error to handle for it.
inline qint64 writeFile(const QString &path, const QJsonObject &pack)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    return f.write(QJsonDocument(pack).toJson(QJsonDocument::Compact));
}

} // namespace benchpack
