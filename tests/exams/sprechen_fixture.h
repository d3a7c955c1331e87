/*
 * Supplies the speaking tests with exam data, file listings and an environment to run in.
 * sprechenTask builds single tasks, and sprechenDetail puts four of them into exam 9 with the ids
 * 11 to 14, which the tests use directly. The path helpers work out their folders at each call and
 * keep no state, so they show what is on disk at that moment.
 */
#pragma once

// The speaking exam's fixture: the exam fixture with the fake recorder, a detail with one task of
// each kind, and what a recording looks like on disk and in the Outbox.

#include "core/app_paths.h"
#include "exam_fixture.h"
#include "exams/sprechen_exam.h"
#include "state/outbox.h"
#include "support/fake_plugins.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace sprechentest {

// The number appears twice, as task_number and in the title: 2 gives "Teil 2".
inline QJsonObject sprechenTask(qint64 id, int number, const QString &type, const QJsonObject &content)
{
    return QJsonObject { { "id", id }, { "task_number", number }, { "title_de", QStringLiteral("Teil %1").arg(number) },
        { "task_type", type }, { "content", content } };
}

// Without extra there is no active_submission_id, so a view built from it starts locked. Passing
// that key opens the attempt at once.
inline QJsonObject sprechenDetail(const QJsonObject &extra = {})
{
    QJsonObject d { { "id", 9 }, { "title_de", "Sprechen A1 – Test 1" }, { "title_en", "Speaking A1 – test 1" },
        { "title_fa", "صحبت A1 – آزمون ۱" }, { "level", "A1" },
        { "tasks",
            QJsonArray {
                sprechenTask(11, 1, "topics_choice",
                    { { "topics",
                          QJsonArray { QJsonObject { { "topic_de", "Familie" } },
                              QJsonObject { { "topic_de", "Hobbys" }, { "hint_fa", true } },
                              QJsonObject { { "topic_de", "Wohnen" } } } },
                        { "choose_count", 2 } }),
                sprechenTask(12, 2, "picture_choice",
                    { { "pictures",
                          QJsonArray { QJsonObject { { "key", "A" }, { "scene_de", "Im Park" } },
                              QJsonObject { { "key", "B" }, { "scene_de", "Am Bahnhof" } } } },
                        { "guiding_questions", QJsonArray { "Wer ist auf dem Bild?", "Was machen die Leute?" } } }),
                sprechenTask(13, 3, "roleplay",
                    { { "scenarios",
                        QJsonArray { QJsonObject { { "key", "A" }, { "situation_de", "Im Café" },
                                         { "partner_lines_de", QJsonArray { "Hallo! Was möchten Sie?", "Mit Milch?" } },
                                         { "partner_hint_fa", QJsonArray { true } } },
                            QJsonObject { { "key", "B" }, { "situation_de", "Beim Arzt" }, { "hint_fa", true } } } } }),
                sprechenTask(14, 4, "reading_summary",
                    { { "reading_title_de", "Der Wochenmarkt" },
                        { "reading_text_de", "Jeden Samstag gibt es auf dem Platz einen Markt." },
                        { "time_limit_seconds", 90 } }),
            } } };
    // Replaces at the top level only: a key already present loses its whole value, so an extra
    // "tasks" would take the place of all four tasks and not be merged with them.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

// Returns the path without creating the folder, which lets failedMoveSavesNothing put a file in
// its place.
inline QString outboxAudioPath()
{
    return AppPaths::supportDir() + QStringLiteral("/outbox_audio");
}

// Gives bare names without the folder. Subfolders and hidden files are left out, and a missing
// folder gives an empty list, so callers need not check that it exists.
inline QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files);
}

// Every recording file the app holds: its private folder and the Outbox's.
inline QStringList recordingsOnDisk()
{
    QStringList out;
    for (const QString &dir : { AppPaths::supportDir() + QStringLiteral("/tmp"), outboxAudioPath() })
        for (const QString &f : filesIn(dir))
            out << dir + QLatin1Char('/') + f;
    return out;
}

// English is the default because several tests look for English message text.
struct SprechenFixture : examtest::ExamFixture {
    explicit SprechenFixture(const QString &lang = QStringLiteral("en"))
        : ExamFixture(lang)
    { }
    // As a member it is constructed after the ExamFixture base and destroyed before it, so the
    // fake platform exists only while the base is set up.
    qvtest::FakePlatform platform;
};

} // namespace sprechentest
