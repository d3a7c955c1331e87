#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// One entry of a chat action sheet.
struct ChatSheetEntry {
    QString value;
    QString icon;
    QString label;
    bool danger = false;
};

// A bottom sheet of action rows over the context's window: the value of the tapped row, or none
// when it was dismissed.
QCoro::Task<std::optional<QString>> pickFromChatSheet(QWidget *context, QList<ChatSheetEntry> entries);

// The report dialog: a reason of at most 1000 characters; the text (untrimmed) when "Report
// user" was pressed, none for cancel or any other way out. The title (also the send button's
// label) and the field's hint default to the chat's texts.
QCoro::Task<std::optional<QString>> askChatReportReason(
    QWidget *context, std::optional<QString> title = std::nullopt, std::optional<QString> hint = std::nullopt);
