/*
 * Picks the questions of a placement run from a question set and grades the answers into a result
 * record without a server. load hands the file's bytes to fromJson; selectPlacementQuestions
 * copies out the questions to ask without their correct_index, and estimatePlacement finds each
 * answered question in the set again by id. The set asked from therefore has to be kept until the
 * answers are graded. Both steps walk levels(), and the grading relies on its order from lowest to
 * highest.
 */
#include "lessons/placement/placement_question_set.h"

#include "core/app_paths.h"
#include "ui/values/json_values.h"

#include <QCoroFuture>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QtConcurrent>

namespace {

// The order of the sections within a level and of aspect_stats. A question whose aspect is not
// listed here is never picked.
const QStringList &placementSections()
{
    static const QStringList sections { QStringLiteral("structure"), QStringLiteral("vocab"),
        QStringLiteral("reading") };
    return sections;
}

// A level gets 3 + 2 + 2 = 7 questions for German and 3 + 2 + 3 = 8 otherwise, so a full run has
// 35 for German, 48 for Chinese with its six levels and 40 for the rest; a thin set gives fewer.
int placementQuota(const QString &lang, const QString &section)
{
    if (section == QLatin1String("structure"))
        return 3;
    if (section == QLatin1String("vocab"))
        return 2;
    return lang == QLatin1String("de") ? 2 : 3;
}

bool placementShowsTranslation(const QString &level)
{
    return level == QLatin1String("A1") || level == QLatin1String("A2");
}

struct PlacementTally {
    int correct = 0;
    int total = 0;
};

QJsonObject placementStat(const PlacementTally &t)
{
    return QJsonObject { { QStringLiteral("correct"), t.correct }, { QStringLiteral("total"), t.total },
        { QStringLiteral("pct"), placementPercent(t.correct, t.total) } };
}

} // namespace

QString PlacementQuestionSet::assetPath(const QString &lang)
{
    return AppPaths::assetPath(QStringLiteral("starter/placement_%1.json").arg(lang));
}

std::optional<PlacementQuestionSet> PlacementQuestionSet::fromJson(const QString &lang, const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue list = doc.object().value(QStringLiteral("questions"));
    if (!list.isArray())
        return std::nullopt;
    PlacementQuestionSet set;
    set.lang = lang;
    set.questions = asMapItems(list);
    if (set.questions.isEmpty())
        return std::nullopt;
    return set;
}

QCoro::Task<std::optional<PlacementQuestionSet>> PlacementQuestionSet::load(QString lang)
{
    const QString path = assetPath(lang);
    // The lambda runs on a pool thread and so holds its own copies of path and lang. A file that
    // cannot be opened gives the same empty result as one that cannot be decoded.
    auto readSet = [path, lang]() -> std::optional<PlacementQuestionSet> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return fromJson(lang, file.readAll());
    };
    co_return co_await QtConcurrent::run(readSet);
}

QStringList PlacementQuestionSet::levels() const
{
    // estimatePlacement takes the index in this list as the height of a level, so a new level has
    // to go in at its place in the order.
    QStringList out { QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
        QStringLiteral("C1") };
    if (lang == QLatin1String("zh"))
        out << QStringLiteral("C2");
    return out;
}

QList<QJsonObject> selectPlacementQuestions(const PlacementQuestionSet &set)
{
    QRandomGenerator random(QRandomGenerator::global()->generate());
    return selectPlacementQuestions(set, random);
}

QList<QJsonObject> selectPlacementQuestions(const PlacementQuestionSet &set, QRandomGenerator &random)
{
    QList<QJsonObject> out;
    for (const QString &level : set.levels()) {
        for (const QString &section : placementSections()) {
            QList<QJsonObject> pool;
            for (const QJsonObject &q : set.questions) {
                if (asText(q.value(QStringLiteral("level"))) == level
                    && asText(q.value(QStringLiteral("aspect"))) == section)
                    pool << q;
            }
            // Fisher-Yates shuffle: position i swaps with a random one from 0 to i. For an empty
            // pool i starts at -1 and the loop is skipped, as qsizetype is signed.
            for (qsizetype i = pool.size() - 1; i > 0; --i)
                pool.swapItemsAt(i, qsizetype(random.bounded(quint64(i + 1))));
            const int quota = placementQuota(set.lang, section);
            const bool onePerPassage = section == QLatin1String("reading") && set.lang != QLatin1String("de");
            QSet<QString> passages;
            int taken = 0;
            for (const QJsonObject &q : pool) {
                if (taken >= quota)
                    break;
                if (onePerPassage) {
                    // A repeated passage is passed over without using up the quota: from P1, P1,
                    // P2, P3 with a quota of 3, the second P1 is skipped and P2 and P3 still get
                    // in. The set of passages starts empty for each level.
                    const QString key = asText(q.value(QStringLiteral("prompt_de"))).left(100);
                    if (passages.contains(key))
                        continue;
                    passages.insert(key);
                }
                // correct_index and the explanations stay out of the copy, so the maps of the run
                // carry no solution. A key the question lacks is not added, since inserting an
                // undefined value leaves it out.
                QJsonObject picked;
                for (const char *key : { "id", "level", "aspect", "prompt_de", "options" })
                    picked.insert(QLatin1String(key), q.value(QLatin1String(key)));
                picked.insert(QStringLiteral("q_type"), QStringLiteral("choice"));
                picked.insert(QStringLiteral("has_hint"), false);
                if (placementShowsTranslation(level)) {
                    picked.insert(QStringLiteral("prompt_en"), q.value(QStringLiteral("prompt_en")));
                    picked.insert(QStringLiteral("prompt_fa"), q.value(QStringLiteral("prompt_fa")));
                }
                out << picked;
                ++taken;
            }
        }
    }
    return out;
}

int placementPercent(int correct, int total)
{
    if (total <= 0)
        return 0;
    // Integer arithmetic, so 1 of 8 gives 13 and not a float's 12.
    return (200 * correct + total) / (2 * total);
}

std::optional<QJsonObject> placementExamEstimate(const QString &level)
{
    static const QHash<QString, QPair<QString, QString>> bands {
        { QStringLiteral("A1"), { QStringLiteral("1.0 - 2.5"), QStringLiteral("0 - 17") } },
        { QStringLiteral("A2"), { QStringLiteral("3.0 - 3.5"), QStringLiteral("18 - 41") } },
        { QStringLiteral("B1"), { QStringLiteral("4.0 - 5.0"), QStringLiteral("42 - 71") } },
        { QStringLiteral("B2"), { QStringLiteral("5.5 - 6.5"), QStringLiteral("72 - 94") } },
        { QStringLiteral("C1"), { QStringLiteral("7.0 - 8.0"), QStringLiteral("95 - 113") } },
    };
    const auto it = bands.constFind(level);
    if (it == bands.constEnd())
        return std::nullopt;
    return QJsonObject { { QStringLiteral("ielts"), it->first }, { QStringLiteral("toefl"), it->second } };
}

QJsonObject estimatePlacement(const PlacementQuestionSet &set, const QList<QJsonObject> &answers)
{
    QHash<qint64, QJsonObject> byId;
    for (const QJsonObject &q : set.questions)
        byId.insert(asInt(q.value(QStringLiteral("id"))), q);

    QHash<QString, PlacementTally> levelTally;
    QHash<QString, PlacementTally> sectionTally;
    QJsonArray review;
    for (const QJsonObject &answer : answers) {
        const auto it = byId.constFind(asInt(answer.value(QStringLiteral("question_id")), -1));
        if (it == byId.constEnd() || answer.value(QStringLiteral("question_id")).isUndefined())
            continue;
        const QJsonObject &q = *it;
        const int choice = int(asInt(answer.value(QStringLiteral("chosen")), -1));
        const bool skipped = answer.value(QStringLiteral("skipped")).toBool(false);
        const int correctIndex = int(asInt(q.value(QStringLiteral("correct_index")), -1));
        const bool right = !skipped && choice == correctIndex;
        const QString level = asText(q.value(QStringLiteral("level")));
        const QString section = asText(q.value(QStringLiteral("aspect")));
        // The pointers lead into two different hashes, so creating the second tally cannot move
        // the first.
        for (PlacementTally *t : { &levelTally[level], &sectionTally[section] }) {
            ++t->total;
            if (right)
                ++t->correct;
        }
        // A skipped question has already counted in both totals, so it lowers the share like a
        // wrong answer. Its choice is stored as -1, which is no option index.
        QJsonObject entry { { QStringLiteral("question_id"), asInt(q.value(QStringLiteral("id"))) },
            { QStringLiteral("level"), level }, { QStringLiteral("aspect"), section },
            { QStringLiteral("your_choice"), skipped ? -1 : choice }, { QStringLiteral("correct_index"), correctIndex },
            { QStringLiteral("is_correct"), right }, { QStringLiteral("skipped"), skipped } };
        for (const char *key :
            { "prompt_de", "prompt_en", "prompt_fa", "options", "explanation_fa", "explanation_en", "explanation_de" })
            entry.insert(QLatin1String(key), q.value(QLatin1String(key)));
        review << entry;
    }

    QJsonArray levelStats;
    std::optional<qsizetype> lastPassed;
    bool unbroken = true;
    const QStringList levels = set.levels();
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const PlacementTally t = levelTally.value(levels.at(i));
        // The counts are compared, not the rounded percentage: 25 of 42 rounds to 60 but fails, as
        // 125 is less than 126. Of eight questions, 5 right pass (25 >= 24) and 4 do not (20 <
        // 24). Without the test on total an unanswered level would pass as 0 >= 0.
        const bool passed = t.total > 0 && qint64(t.correct) * 5 >= qint64(t.total) * 3;
        // A level passed after a failed one keeps its passed flag but no longer raises the result:
        // with A1 passed, A2 unanswered, B1 passed, B2 failed and C1 passed, lastPassed stays at
        // B1.
        if (t.total > 0 && unbroken) {
            if (passed)
                lastPassed = i;
            else
                unbroken = false;
        }
        QJsonObject stat = placementStat(t);
        stat.insert(QStringLiteral("level"), levels.at(i));
        stat.insert(QStringLiteral("passed"), passed);
        levelStats << stat;
    }
    QString result = QStringLiteral("A1");
    // In that example index 2 leads to levels.at(3), B2. When the top level is passed too, qMin
    // holds the index at the last entry.
    if (lastPassed)
        result = levels.at(qMin(*lastPassed + 1, levels.size() - 1));

    QJsonArray aspectStats;
    for (const QString &section : placementSections()) {
        QJsonObject stat = placementStat(sectionTally.value(section));
        stat.insert(QStringLiteral("aspect"), section);
        stat.insert(QStringLiteral("label"), section);
        aspectStats << stat;
    }

    QJsonValue exam = QJsonValue::Null;
    if (set.lang == QLatin1String("en")) {
        if (const auto bands = placementExamEstimate(result))
            exam = *bands;
    }
    // PlacementResultView words its explanation and suggestions from the two stats lists and does
    // not read reasoning or suggestions.
    return QJsonObject { { QStringLiteral("lang"), set.lang }, { QStringLiteral("exam_estimate"), exam },
        { QStringLiteral("level"), result }, { QStringLiteral("level_stats"), levelStats },
        { QStringLiteral("aspect_stats"), aspectStats }, { QStringLiteral("reasoning"), QString() },
        { QStringLiteral("suggestions"), QJsonArray() }, { QStringLiteral("weak_category_slug"), QJsonValue::Null },
        { QStringLiteral("questions"), review } };
}
