/*
 * Sets up the surroundings an exam widget needs and returns the process-wide singletons to a clean
 * state before and after each test. The constructor resets them before the window is shown, put()
 * hands widgets to the window's layout, and the destructor closes dialogs, deletes leftover
 * widgets and resets the singletons again. Tests that need a learner call signIn() before building
 * a page, so that it finds the user and level already set.
 */
#pragma once

// The exam screens' fixture: a database and the fake server, an app state whose user is signed in
// (or a guest), an empty Outbox, a shown window, and what a learner sees of toasts and dialogs.

#include "core/pref_store.h"
#include "db/sync_fixture.h"
#include "state/app_state.h"
#include "state/offline_exams.h"
#include "state/outbox.h"
#include "support/widget_steps.h"
#include "ui/kit/app_button.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

namespace examtest {

using Reply = qvtest::FakeApiServer::Reply;

struct ExamFixture : synctest::ServerDb {
    explicit ExamFixture(const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        Outbox::resetInstance();
        OfflineExams::resetInstance();
        setUiLanguageCode(lang);
        installKitToastPresenter();
        ApiClient::instance().setToken(std::nullopt);
        layout = new QVBoxLayout(&window);
        window.resize(900, 800);
        window.show();
    }
    ~ExamFixture()
    {
        for (ModalOverlay *o : ModalOverlay::openOn(&window))
            o->finish();
        // Deleting a layout leaves its widgets alive, so they are deleted separately. Pending
        // deleteLater() calls then run before the singletons are reset.
        delete layout;
        qDeleteAll(window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppState::resetInstance();
        Outbox::resetInstance();
        OfflineExams::resetInstance();
        setUiLanguageCode(QStringLiteral("fa"));
    }
    void signIn(qint64 id = 7)
    {
        ApiClient::instance().setToken(QStringLiteral("tok%1").arg(id));
        AppState::instance().setUserAndNotify(QJsonObject { { "id", id }, { "level", "A1" }, { "learn_lang", "de" } });
    }
    template <typename W> W *put(W *widget)
    {
        layout->addWidget(widget);
        widget->show();
        return widget;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : window.findChildren<Toast *>())
            out << t->message();
        return out;
    }
    // Presses a button of the topmost dialog ("cancel" or "confirm").
    bool answerDialog(const QString &button)
    {
        // Returns false when no dialog is open or the button name is not found, so a test can
        // assert on the press itself.
        const QList<ModalOverlay *> open = ModalOverlay::openOn(&window);
        if (open.isEmpty())
            return false;
        auto *b = open.first()->findChild<AppButton *>(button);
        if (!b)
            return false;
        b->click();
        return true;
    }
    QList<QJsonObject> outbox() { return Outbox::instance().load(); }

    QWidget window;
    QVBoxLayout *layout = nullptr;
};

inline QString compact(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // Scalars go through QVariant: the number 3 gives "3" and true gives "true".
    return v.toVariant().toString();
}

} // namespace examtest
