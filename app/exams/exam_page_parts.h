#pragma once

#include "ui/values/exam_text.h"

#include <QColor>
#include <QCoroTask>
#include <QJsonValue>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLayout;
class QScrollArea;
class QVBoxLayout;

// Helpers the exam lists, histories and exam pages share.

// A scrolling page whose content is one column at most 760 wide, centred. column receives the
// column's layout.
QScrollArea *examScrollColumn(QVBoxLayout **column, const QString &objectName = QString());

// Wrapped plain text (server texts and people's names never turn into rich text).
QLabel *examPlainLabel(const QString &text, qreal size, int weight, const QColor &color);

// The colour of a submission's or attempt's status: success for reviewed, amber for submitted,
// muted for anything else.
QColor examStatusColor(const QString &status);

// The faint neutral fill of answer tiles and written answers.
QColor examFaintFill();

// Pushes page over context and, once it closes, calls after (unless context is gone by then).
QCoro::Task<void> pushThen(QWidget *context, QWidget *page, std::function<void()> after = {});

// A list of texts as the exam content writes it: not a list gives none, null items "".
QStringList examTextList(const QJsonValue &value);

// A hint flag counts only when it is exactly true.
inline bool examFlag(const QJsonValue &value)
{
    return value == QJsonValue(true);
}

// The page of a page stack that holds w (w itself or an ancestor), or null.
QWidget *examEnclosingPage(QWidget *w);
// Closes that page; false when w is on no stack.
bool examCloseEnclosingPage(QWidget *w);

// Takes every item out of the layout: widgets leave the tree at once and are deleted later (a
// tapped control may still be in its click).
void examClearLayout(QLayout *layout);

class AppButton;
class AppCard;

// The toast of a speaking recording or a writing exam saved for a later hand-in.
QString examSavedOfflineToast();
// The button that puts a submissions page (made by makePage) in the place of the page holding
// context.
AppButton *examReplacingButton(QWidget *context, const QString &label, std::function<QWidget *()> makePage);
// A card tinted with the success colour (a finished or handed-in exam).
AppCard *examSuccessCard(QWidget *child, QMargins padding);
