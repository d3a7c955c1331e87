/*
 * Holds matching pieces of test data: the exam, a set of answers for it, the body those answers
 * must produce and a graded reply to them, with two helpers that read the tiles back. The pieces
 * are tied together by task ids 11, 12 and 13 and by item labels and indices, so a change to one
 * has to be carried through the others and through the expected tile lists in the tests.
 */
#pragma once

// A reading exam of three tasks (matching, yes/no, multiple choice) as the server sends it, and
// what the learner does and sees on it.

#include "exam_fixture.h"
#include "ui/learning/quiz_controls/exam_controls.h"
#include "exams/exam_start_card.h"
#include "exams/lesen_exam_view.h"

#include <QLabel>

namespace examtest {

// Values in extra are inserted last at the top level and replace a default with the same key.
// Passing active_payment_id 41 gives an exam with an open attempt; passing lesenGraded() gives
// review data.
inline QJsonObject lesenDetail(const QJsonObject &extra = {})
{
    // Two texts and two situations make four tiles. The bare string at the end of situations is an
    // entry of the wrong kind: it must yield no tiles and must not count as an item to be
    // answered.
    const QJsonObject matching { { "id", 11 }, { "task_number", 1 }, { "title_de", "Anzeigen" },
        { "task_type", "matching" }, { "has_task_hint", true },
        { "content",
            QJsonObject { { "texts",
                              QJsonArray { QJsonObject { { "key", "a" }, { "label", "Sprachkurs" },
                                               { "content", "Kurse am Abend." }, { "hint_fa", true } },
                                  QJsonObject { { "key", "b" }, { "label", "Fahrrad" },
                                      { "content", "Gebraucht, billig." }, { "hint_fa", false } } } },
                { "situations",
                    QJsonArray { QJsonObject { { "label", "1" }, { "prompt_de", "Sie wollen Deutsch lernen." },
                                     { "hint_fa", true } },
                        QJsonObject { { "label", "2" }, { "prompt_de", "Sie brauchen ein Rad." }, { "hint_fa", true } },
                        QString("no map") } } } } };
    // Four items but three context blocks, since the first two share "Im Park". context_hints_fa
    // runs along the blocks, so its third value belongs to "Im Zug". Item 1 has no hint_fa at all,
    // which has to act like false.
    const QJsonObject yesno { { "id", 12 }, { "task_number", 2 }, { "title_de", "Ja oder Nein" },
        { "task_type", "yesno" },
        { "content",
            QJsonObject { { "items",
                              QJsonArray { QJsonObject { { "context_de", "Im Park" }, { "question_de", "Es regnet." },
                                               { "hint_fa", true } },
                                  QJsonObject { { "context_de", "Im Park" }, { "question_de", "Es ist warm." } },
                                  QJsonObject { { "context_de", "Im Bus" }, { "question_de", "Er ist voll." },
                                      { "hint_fa", true } },
                                  QJsonObject { { "context_de", "Im Zug" }, { "question_de", "Er ist leer." },
                                      { "hint_fa", true } } } },
                { "context_hints_fa", QJsonArray { true, false, true } } } } };
    // The null among the options keeps its place as a tile without a label, so the two questions
    // give 3 + 2 = 5 tiles and later indices do not shift.
    const QJsonObject choice { { "id", 13 }, { "task_number", 3 }, { "title_de", "Ein Brief" },
        { "task_type", "multiple_choice" },
        { "content",
            QJsonObject { { "passage_de", "Liebe Anna, ich komme am Montag." }, { "passage_title_de", "Brief" },
                { "passage_hint_fa", true },
                { "questions",
                    QJsonArray {
                        QJsonObject { { "prompt_de", "Wann kommt sie?" },
                            { "options", QJsonArray { "Montag", "Dienstag", QJsonValue() } }, { "hint_fa", true } },
                        QJsonObject {
                            { "prompt_de", "Wer schreibt?" }, { "options", QJsonArray { "Anna", "Eva" } } } } } } } };
    QJsonObject detail { { "id", 5 }, { "title_de", "Lesen A1 – Test 1" }, { "title_en", "Reading A1 – test 1" },
        { "title_fa", "خواندن A1 – آزمون ۱" }, { "level", "A1" }, { "tasks", QJsonArray { matching, yesno, choice } } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        detail.insert(it.key(), it.value());
    return detail;
}

// Every answer of lesenDetail, in an order that is not the items' order.
inline void answerAllLesen(LesenExamViewState *s)
{
    // The exam must be unlocked first, as a locked state ignores answers. Matching items are named
    // by their label and take a text key; the others are named by their zero-based index and take
    // a bool or an option index. The order of these calls decides the order in lesenBodyTasks.
    s->answer(12, "1", false);
    s->answer(12, "0", true);
    s->answer(11, "2", "b");
    s->answer(11, "1", "a");
    s->answer(12, "3", true);
    s->answer(12, "2", false);
    s->answer(13, "1", 0);
    s->answer(13, "0", 1);
}

// The lesen_submit body of answerAllLesen.
inline QJsonArray lesenBodyTasks()
{
    // Tasks stand in exam order, although task 12 was answered first; inside a task the order is
    // that of answering, so label 2 comes before label 1 and yes/no runs 1, 0, 3, 2. Labels stay
    // strings, while the index "1" passed to answer becomes the number 1.
    return QJsonArray {
        QJsonObject { { "task_id", 11 }, { "type", "matching" },
            { "answers",
                QJsonArray { QJsonObject { { "label", "2" }, { "chosen_key", "b" } },
                    QJsonObject { { "label", "1" }, { "chosen_key", "a" } } } } },
        QJsonObject { { "task_id", 12 }, { "type", "yesno" },
            { "answers",
                QJsonArray { QJsonObject { { "index", 1 }, { "chosen", false } },
                    QJsonObject { { "index", 0 }, { "chosen", true } },
                    QJsonObject { { "index", 3 }, { "chosen", true } },
                    QJsonObject { { "index", 2 }, { "chosen", false } } } } },
        QJsonObject { { "task_id", 13 }, { "type", "multiple_choice" },
            { "answers",
                QJsonArray { QJsonObject { { "index", 1 }, { "chosen_index", 0 } },
                    QJsonObject { { "index", 0 }, { "chosen_index", 1 } } } } },
    };
}

// The graded answer: situation 1 right, 2 wrong; yes/no 0 right, 1 wrong; question 0 wrong.
inline QJsonObject lesenGraded(bool withTotal = true)
{
    // Five of the eight items get a result, so the tests can tell graded items from those left as
    // chosen. The score 4 is set apart from the two right results, which shows whether the view
    // takes the server's number or counts for itself. The string at the end of results is not an
    // object and must be passed over.
    QJsonObject out {
        { "correct", 4 },
        { "results",
            QJsonArray {
                QJsonObject { { "task_id", 11 }, { "type", "matching" },
                    { "items",
                        QJsonArray { QJsonObject { { "label", "1" }, { "is_correct", true }, { "correct_key", "a" },
                                         { "chosen_key", "a" } },
                            QJsonObject { { "label", "2" }, { "is_correct", false }, { "correct_key", "a" },
                                { "chosen_key", "b" } } } } },
                QJsonObject { { "task_id", 12 }, { "type", "yesno" },
                    { "items",
                        QJsonArray { QJsonObject { { "index", 0 }, { "is_correct", true }, { "correct", true },
                                         { "chosen", true } },
                            QJsonObject { { "index", 1 }, { "is_correct", false }, { "correct", true },
                                { "chosen", false } } } } },
                QJsonObject { { "task_id", 13 }, { "type", "multiple_choice" },
                    { "items",
                        QJsonArray { QJsonObject { { "index", 0 }, { "is_correct", false }, { "correct_index", 0 },
                            { "chosen_index", 1 } } } } },
                QString("no map"),
            } },
    };
    // The eight are the 2 situations, 4 yes/no items and 2 questions. Leaving the total out makes
    // the score card read "4 of 0".
    if (withTotal)
        out.insert("total", 8);
    return out;
}

// The tiles of one task card, in order.
inline QList<AnswerTile *> lesenTiles(QWidget *view, int taskIndex)
{
    // taskIndex counts the cards from 0 in the order the view holds them. An index past the last
    // card gives an empty list, so a caller that uses first() or a fixed position needs the card
    // to exist.
    const QList<LesenTaskCard *> cards = view->findChildren<LesenTaskCard *>();
    if (taskIndex >= cards.size())
        return {};
    return cards[taskIndex]->findChildren<AnswerTile *>();
}

// Gives strings such as "a:picked", so one list comparison covers label, state and order. The
// names are looked up by the number of the state: their order must follow AnswerTileState, and a
// new state needs a name here.
inline QStringList lesenTileStates(QWidget *view, int taskIndex)
{
    QStringList out;
    for (AnswerTile *t : lesenTiles(view, taskIndex)) {
        const char *names[] = { "none", "picked", "correct", "wrong" };
        out << t->label() + QLatin1Char(':') + QLatin1String(names[int(t->state())]);
    }
    return out;
}

} // namespace examtest
