#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <optional>

// The placement questions shipped with the app for one learned language
// (assets/starter/placement_<lang>.json: {"questions": [...]}), so a guest without a connection
// can still take the test. Each question holds id, level, aspect ("structure", "vocab" or
// "reading"), prompt_de (in the learned language), prompt_en, prompt_fa, options, correct_index and
// explanation_fa/_en/_de.
struct PlacementQuestionSet {
    QString lang;
    // In file order.
    QList<QJsonObject> questions;

    // Reads and decodes the asset off the UI thread. None when it is missing, not JSON, or has no
    // non-empty questions list; never fails.
    static QCoro::Task<std::optional<PlacementQuestionSet>> load(QString lang);
    // The same decoding of the file's bytes.
    static std::optional<PlacementQuestionSet> fromJson(const QString &lang, const QByteArray &bytes);
    static QString assetPath(const QString &lang);

    // A1 to C1, and C2 for Chinese.
    QStringList levels() const;
};

// The questions of one run, by level from A1 upward, within a level structure, vocab, reading,
// each section shuffled: 3 structure, 2 vocab and 2 (German) or 3 reading questions a level, a
// reading passage (its first 100 characters) at most once a level outside German. Each comes as
// a question map (q_type "choice", no hint) with the translations on A1 and A2 only.
QList<QJsonObject> selectPlacementQuestions(const PlacementQuestionSet &set);
// The same with a given generator (one generator serves the whole run).
QList<QJsonObject> selectPlacementQuestions(const PlacementQuestionSet &set, QRandomGenerator &random);

// The result record of a run estimated on the device from its answers ({question_id, chosen,
// skipped?}): a level passes from 60 % right answers, and the level after the last one of the
// unbroken run of passed levels is the result (the last level itself at the top); levels without
// answers neither break nor extend the run. Answers to questions outside the set are ignored.
QJsonObject estimatePlacement(const PlacementQuestionSet &set, const QList<QJsonObject> &answers);

// The IELTS and TOEFL iBT bands of an English level (A1 to C1), or none for another level.
std::optional<QJsonObject> placementExamEstimate(const QString &level);

// The rounded percentage of right answers (halves up), 0 without answers.
int placementPercent(int correct, int total);
