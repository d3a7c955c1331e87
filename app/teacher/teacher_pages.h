#pragma once

#include "ui/kit/stand_in_page.h"
// The live class quiz: the player's page (LiveClassPage) and the host's (LiveHostPage).
#include "teacher/live_class_page.h"
#include "teacher/live_host_page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// Pages of this part of the app that are still stand-ins: each has its final name and arguments,
// and later releases fill in their bodies.

// The teacher dashboard. Until its tiles come, its notice is followed by one link row per teacher
// screen that is built (each further screen adds its row in the constructor).
class TeacherHubPage : public StandInPage {
    Q_OBJECT
public:
    explicit TeacherHubPage(QWidget *parent = nullptr);

private:
    struct LinkRow {
        QString objectName;
        QString labelKey; // a text key
        std::function<QWidget *()> open;
        QPointer<QWidget> row;
    };
    // A plain row under the notice, labelled in the UI language, that opens a page made by open.
    void addLinkRow(const QString &objectName, const QString &labelKey, std::function<QWidget *()> open);
    void placeLinkRows();
    QList<LinkRow> m_links;
};

