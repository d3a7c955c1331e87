#pragma once

// The sign-in screen and the mail-link pages over the real app root (theme, locale, reading
// direction) against the fake server, with helpers to read what a user sees.

#include "account/auth_controls.h"
#include "account/auth_page.h"
#include "account/browser_sign_in.h"
#include "core/core_fixture.h"
#include "shell/app_root.h"
#include "support/qv_test.h"
#include "support/test_paths.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/navigator.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

namespace accounttest {

using Reply = qvtest::FakeApiServer::Reply;

// A sign-in answer whose user needs no first-run steps, so nothing else opens over the page.
inline QJsonObject signInAnswer(int id = 7, const QString &token = QStringLiteral("t7"))
{
    return QJsonObject { { QStringLiteral("token"), token },
        { QStringLiteral("user"),
            QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), QStringLiteral("Sara") },
                { QStringLiteral("learn_lang"), QStringLiteral("de") }, { QStringLiteral("learn_lang_chosen"), true },
                { QStringLiteral("onboarded"), true }, { QStringLiteral("tour_seen"), true } } } };
}

// {"success": false, "message", "code", "data"}
inline Reply refusal(const QString &code, const QJsonObject &data = {}, const QString &message = QStringLiteral("نه"))
{
    QJsonObject envelope { { QStringLiteral("success"), false }, { QStringLiteral("message"), message },
        { QStringLiteral("code"), code } };
    if (!data.isEmpty())
        envelope.insert(QStringLiteral("data"), data);
    return Reply::json(envelope, 200);
}

template <typename T = QWidget> T *shown(const QWidget *root, const QString &name = QString())
{
    for (T *w : root->findChildren<T *>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// Lets the layouts settle, as they have by the time a user can reach a control.
inline void settleLayouts()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

inline void tap(QWidget *w)
{
    QPointer<QWidget> target(w);
    settleLayouts();
    QVERIFY2(target, "the control went away before the tap");
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QRect(QPoint(), w->size()).center());
}

// Types into a field key by key; letters beyond ASCII arrive as the text of a key event.
inline void typeInto(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every text a user can read under root: labels, wrapped texts and button faces.
inline QStringList visibleTexts(const QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *c = qobject_cast<ClampedText *>(w))
            out << c->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            out << (l->textFormat() == Qt::RichText ? l->accessibleName() : l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
    }
    return out;
}

// Compares Persian texts with or without the zero-width non-joiner.
inline QString withoutZwnj(QString s)
{
    return s.remove(QChar(0x200C));
}

inline bool showsText(const QWidget *root, const QString &text)
{
    for (const QString &t : visibleTexts(root))
        if (withoutZwnj(t) == withoutZwnj(text))
            return true;
    return false;
}

// The app root with the sign-in page pushed over its home, shown in a window of phone width.
struct AuthEnv {
    explicit AuthEnv(const QString &lang = QStringLiteral("en"), QSize size = QSize(480, 980))
    {
        ok = f.started && f.initState();
        f.server.setDefault(Reply::ok(QJsonArray {}));
        setUiLanguage(lang);
        root = std::make_unique<AppRoot>(AppState::instance());
        root->resize(size);
        root->show();
        ok = ok && QTest::qWaitForWindowExposed(root.get());
        ok = ok && navigatorKey() && navigatorKey()->pushNamed(QStringLiteral("/login"));
        page = ok ? qobject_cast<LoginPage *>(navigatorKey()->top()) : nullptr;
        ok = ok && page;
        QCoreApplication::processEvents();
    }
    ~AuthEnv()
    {
        root.reset();
        setNavigatorKey(nullptr);
        browserSignInTiming() = {};
        ApiClient::instance().setToken(std::nullopt);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        flushDeletes();
    }
    AuthPage *form() const { return page->form(); }
    AuthPageState *state() const { return page->form()->state(); }
    template <typename T = QWidget> T *find(const QString &name) const { return shown<T>(root.get(), name); }
    void type(const QString &name, const QString &text) const
    {
        auto *field = find<QLineEdit>(name);
        QVERIFY2(field, qPrintable(name));
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        typeInto(field, text);
    }
    // Taps the visible control of that name.
    void press(const QString &name) const
    {
        settleLayouts();
        QWidget *w = find(name);
        QVERIFY2(w, qPrintable(QStringLiteral("no visible ") + name));
        QVERIFY2(w->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
        tap(w);
    }
    // Waits until the form is idle again.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return page && !state()->busy; }, 10000);
    }

    coretest::Fixture f;
    bool ok = false;
    std::unique_ptr<AppRoot> root;
    QPointer<LoginPage> page;
};

// The app root with a page pushed over its home.
struct PageEnv {
    explicit PageEnv(QWidget *page, const QString &lang = QStringLiteral("en"))
    {
        ok = f.started && f.initState();
        f.server.setDefault(Reply::ok(QJsonArray {}));
        setUiLanguage(lang);
        root = std::make_unique<AppRoot>(AppState::instance());
        root->resize(480, 900);
        root->show();
        ok = ok && QTest::qWaitForWindowExposed(root.get());
        if (ok)
            navigatorKey()->push(page);
        this->page = page;
    }
    ~PageEnv()
    {
        root.reset();
        setNavigatorKey(nullptr);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        flushDeletes();
    }
    template <typename T = QWidget> T *find(const QString &name) const { return shown<T>(root.get(), name); }

    coretest::Fixture f;
    bool ok = false;
    std::unique_ptr<AppRoot> root;
    QPointer<QWidget> page;
};

// The page is built once the fixture's server runs; its requests go there.
template <typename Page> struct Built {
    Built(const QString &token, const std::function<void(qvtest::FakeApiServer &)> &script = {},
        const QString &lang = QStringLiteral("en"))
        : env(nullptr, lang)
    {
        if (script)
            script(env.f.server);
        page = new Page(token);
        navigatorKey()->push(page);
        env.page = page;
    }
    PageEnv env;
    QPointer<Page> page;
};

// Saves the window of root as <build>/screens/<name>_<lang>.png, as tall as the scrolling content
// under it needs (at least a laptop window's height), so nothing is cut off.
inline QString snapScreen(QWidget *root, const QString &name, const QString &lang, int width = 520)
{
    QCoreApplication::processEvents();
    int needed = 860;
    for (QScrollArea *area : root->findChildren<QScrollArea *>()) {
        QWidget *content = area->widget();
        if (!area->isVisible() || !content)
            continue;
        const int w = area->viewport()->width();
        const int h = content->hasHeightForWidth() ? content->heightForWidth(w) : content->sizeHint().height();
        needed = qMax(needed, h + area->mapTo(root, QPoint()).y() + 8);
    }
    root->resize(width, qMin(needed, 2400));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    flushDeletes();
    const QString dir = qvtest::buildPath("screens");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QLatin1Char('_') + lang + QStringLiteral(".png");
    root->grab().save(path);
    return path;
}

} // namespace accounttest
