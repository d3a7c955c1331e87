/*
 * Builds the JSON a mock-exam server would send and finds the widgets that a page shows for it.
 * The one-record builders make a question, a pair or a task. The data functions wrap arrays of
 * these into the body of a whole reply, and the sample functions give fixed arrays to pass in. A
 * key whose argument is undefined is left out of the record instead of being written as null, so a
 * test can also describe a record that lacks it.
 */
#pragma once

// Server records of the mock-exam editors' tests: listening exams with questions and pairs,
// speaking exams with tasks.

#include "teacher/teacher_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace mocktest {

using teachertest::Reply;

// The widgets of that name that are shown under root (a replaced body lingers hidden until it is
// deleted), in tree order.
template <typename T = QWidget>
QList<T *> shownAll(QWidget *root, const QString &name)
{
    // isVisibleTo(root) asks whether w would show if root did, so the result does not depend on
    // root being on screen. A widget that is hidden itself, or has a hidden parent below root, is
    // left out.
    QList<T *> out;
    for (T *w : root->findChildren<T *>(name))
        if (w->isVisibleTo(root))
            out << w;
    return out;
}
// Answers the confirm dialog open on the window.
inline void answerConfirm(QWidget &window, bool confirm)
{
    // Waits, since the dialog may open only after the event loop has run. On a timeout the macro
    // returns from this function, so first() is not reached on an empty list.
    QTRY_VERIFY(!ModalOverlay::openOn(&window).isEmpty());
    teachertest::click(ModalOverlay::openOn(&window).first()->findChild<QWidget *>(
        confirm ? QStringLiteral("confirm") : QStringLiteral("cancel")));
}

// Gives null when nothing of that name is shown, so a test can poll it with QTRY_VERIFY until a
// form has been built.
template <typename T = QWidget>
T *shown(QWidget *root, const QString &name)
{
    const QList<T *> all = shownAll<T>(root, name);
    return all.isEmpty() ? nullptr : all.first();
}

// id and correct are QJsonValue so that a caller can pass Undefined, which drops the key; a null
// value would be written as JSON null. The explanation is dropped when it is empty.
inline QJsonObject question(const QJsonValue &id, const QString &prompt, const QJsonArray &options,
    const QJsonValue &correct = 1, const QString &explanation = {})
{
    QJsonObject q {{"prompt_de", prompt}, {"options", options}};
    if (!id.isUndefined())
        q.insert("id", id);
    if (!correct.isUndefined())
        q.insert("correct_index", correct);
    if (!explanation.isEmpty())
        q.insert("explanation_fa", explanation);
    return q;
}

// An undefined key gives a pair without right_key, while the number and both texts are written
// even when they are empty.
inline QJsonObject pair(int number, const QString &left, const QString &right, const QJsonValue &key)
{
    QJsonObject p {{"number", number}, {"left_text", left}, {"right_text", right}};
    if (!key.isUndefined())
        p.insert("right_key", key);
    return p;
}

// pairs is a QJsonValue, not an array, so a test can also send something else in its place.
// audio_url is present even without audio, as an empty string.
inline QJsonObject listeningData(const QJsonArray &questions, const QJsonValue &pairs = QJsonArray(),
    const QString &audio = {})
{
    return {{"item", QJsonObject {{"title", "Hören B1: Am Bahnhof"}, {"level", "B1"}, {"audio_url", audio}}},
        {"questions", questions}, {"matching_pairs", pairs}};
}

// correct_index counts from 0: question 31 has 2, which is "Nach München", the city its
// explanation names, and question 32 has 0, "Um 8 Uhr". Question 32 has no explanation key at all.
inline QJsonArray sampleQuestions()
{
    return {question(31, "Wohin fährt der Zug?", {"Nach Berlin", "Nach Hamburg", "Nach München", "Nach Köln"}, 2,
                QStringLiteral("در متن می‌گوید قطار به مونیخ می‌رود.")),
        question(32, "Wann fährt er ab?", {"Um 8 Uhr", "Um 9 Uhr", "Um 10 Uhr", "Um 11 Uhr"}, 0)};
}

inline QJsonArray samplePairs()
{
    return {pair(1, "der Bahnsteig", "platform", "a"), pair(2, "die Fahrkarte", "ticket", "b"),
        pair(3, "die Verspätung", "delay", "c")};
}

// The reading title and text are written even when empty, whereas an empty title leaves title_de
// out and an undefined id, number or limit leaves out its key.
inline QJsonObject task(const QJsonValue &id, const QJsonValue &number, const QString &readingTitle,
    const QString &text, const QJsonValue &limit, const QString &title = {})
{
    QJsonObject t {{"reading_title_de", readingTitle}, {"reading_text_de", text}};
    if (!id.isUndefined())
        t.insert("id", id);
    if (!number.isUndefined())
        t.insert("task_number", number);
    if (!limit.isUndefined())
        t.insert("time_limit_seconds", limit);
    if (!title.isEmpty())
        t.insert("title_de", title);
    return t;
}

inline QJsonObject speakingData(const QJsonArray &tasks)
{
    return {{"exam", QJsonObject {{"title", "Sprechen B1: Über sich erzählen"}, {"level", "B1"}}}, {"tasks", tasks}};
}

// Each task differs in what it has: 51 has a reading title and 90 seconds, 52 an empty reading
// title but a title of its own and a limit that is no whole number of minutes, 53 an empty text
// and no limit key.
inline QJsonArray sampleTasks()
{
    return {task(51, 1, "Sich vorstellen", "Erzählen Sie: Name, Herkunft, Beruf und Hobbys.", 90),
        task(52, 2, "", "Beschreiben Sie Ihren Alltag.", 125, QStringLiteral("Alltag")),
        task(53, 3, "Eine Meinung sagen", "", QJsonValue::Undefined)};
}

} // namespace mocktest
