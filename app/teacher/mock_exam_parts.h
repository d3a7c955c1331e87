#pragma once

// Pieces the mock-exam editors and try pages share.

#include "teacher/dash_kit.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

// The speaking exams' violet (#8B5CF6).
inline QColor speakingViolet() { return QColor(0x8B, 0x5C, 0xF6); }

// German text from the server (a prompt, an option, a reading text): plain, wrapped, written and
// aligned left to right whatever the UI direction.
QLabel *germanLabel(const QString &text, qreal size, int weight, const QColor &color);
// The heading of an exam: its title, large and bold, with the level badge beside it when there is one.
QWidget *examHeading(const QString &title, const QString &level);
// A card tinted with the colour at 6 %: an info icon in the colour and the text in the secondary
// text colour.
QWidget *tintedBanner(const QColor &color, const QString &text);
// A secondary button with an icon that runs onPressed.
QWidget *secondaryIconButton(const QString &label, const QString &icon, std::function<void()> onPressed,
    const QString &name);
// The exam's audio as a play chip labelled with the exam title; none without an address.
QWidget *examAudioChip(const QJsonObject &item);

// One load of a mock exam's data: the reply's map, or the failure. With liveOnly an answer from
// the response cache counts as no connection, so an editor never saves over the server's record
// from an old copy.
struct ExamFetch {
    std::optional<QJsonObject> data;
    std::exception_ptr failure;
};
QCoro::Task<ExamFetch> fetchExamData(QString action, QString idKey, qint64 examId, bool liveOnly);

// The body of a screen that has no data to show yet: the error view (with a retry when one is
// given) after a failure, else the loading view. None once there is data.
QWidget *pendingView(bool hasData, const std::exception_ptr &error, std::function<void()> retry, const QString &name);

// The listening exam reply's parts: its item, questions and matching pairs (a value that is not
// a list counts as none), and a question's options, every entry as text.
namespace listeningexam {
QJsonObject item(const QJsonObject &data);
QList<QJsonObject> questions(const QJsonObject &data);
QList<QJsonObject> pairs(const QJsonObject &data);
QStringList options(const QJsonObject &question);
} // namespace listeningexam
