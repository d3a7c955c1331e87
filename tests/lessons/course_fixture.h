/*
 * Sets up and tears down what a course page test needs, and finds the widgets such a test asks
 * about. CourseFixture first resets the app state, the language and the speaker, then shows a
 * window that open() pushes pages onto; spoken texts collect in a list. The free lookups count
 * only widgets visible under the given root, so a hidden part reads like a missing one.
 */
#pragma once

// A navigator window over the fake API server and a fresh database, for the course pages.

#include "state/app_state.h"
#include "core/ui_language_state.h"
#include "db/sync_fixture.h"
#include "ui/learning/course_home/course_texts.h"
#include "ui/kit/navigator.h"
#include "ui/kit/overlays.h"
#include "ui/ui_language.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <memory>

namespace coursetest {

using Reply = qvtest::FakeApiServer::Reply;

struct CourseFixture : synctest::ServerDb {
    explicit CourseFixture(const QString &lang = QStringLiteral("en"))
    {
        AppState::resetInstance();
        applyUiLanguageCode(lang);
        UiLanguageState::instance().setLatinDigits(false);
        installKitToastPresenter();
        // The hook captures this, so the destructor has to clear it before the fixture's memory
        // goes.
        setCourseSpeakerForTest([this](const QString &text) { spoken << text; });
        nav = std::make_unique<Navigator>();
        nav->setHome(new QWidget);
        nav->resize(900, 900);
        nav->show();
    }
    ~CourseFixture()
    {
        // Pages go first, while the speaker hook, the app state and the server they may use still
        // exist.
        nav.reset();
        setCourseSpeakerForTest({});
        AppState::resetInstance();
        applyUiLanguageCode(QStringLiteral("fa"));
    }
    template <typename Page> Page *open(Page *page)
    {
        nav->push(page);
        return page;
    }
    QStringList toasts() const
    {
        QStringList out;
        for (Toast *t : nav->window()->findChildren<Toast *>())
            if (t->isVisible())
                out << t->message();
        return out;
    }
    std::unique_ptr<Navigator> nav;
    QStringList spoken;
};

// Drops the zero-width non-joiner, so expected Persian texts can be written without it.
inline QString courseNoZwnj(QString s)
{
    return s.remove(QChar(0x200C));
}

// The visible widgets under root that carry a property (with that value when one is given).
template <typename W = QWidget>
QList<W *> courseWithProperty(QWidget *root, const char *property, const QVariant &value = QVariant())
{
    QList<W *> out;
    if (!root)
        return out;
    for (W *w : root->findChildren<W *>()) {
        const QVariant v = w->property(property);
        // An invalid QVariant as the value means that any set property matches.
        if (v.isValid() && (!value.isValid() || v == value) && w->isVisibleTo(root))
            out << w;
    }
    return out;
}

template <typename W = QWidget> W *courseNamed(QWidget *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (W *w : root->findChildren<W *>(name))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

inline QString courseLabelText(QWidget *root, const QString &name)
{
    // A missing label and an empty one both read as an empty string.
    QLabel *l = courseNamed<QLabel>(root, name);
    return l ? l->text() : QString();
}

inline QString courseRoleText(QWidget *root, const QString &role)
{
    const auto found = courseWithProperty<QLabel>(root, "courseRole", role);
    return found.isEmpty() ? QString() : found.first()->text();
}

} // namespace coursetest
