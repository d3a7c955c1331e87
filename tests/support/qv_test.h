#pragma once

// Registration of QtTest classes into one executable per folder:
//   class FooTest : public QObject { Q_OBJECT ... };
//   QV_TEST(FooTest)
//   #include "foo_test.moc"
// The shared main runs every registered class; arguments "-class Name" pick some, and the usual
// QtTest arguments (function names, -v2, ...) pass through to each class.

#include <QObject>
#include <QtTest>
#include <functional>
#include <vector>

namespace qvtest {

struct Registration {
    const char *name;
    std::function<QObject *()> make;
};

std::vector<Registration> &registry();

struct Registrar {
    Registrar(const char *name, std::function<QObject *()> make) { registry().push_back({name, std::move(make)}); }
};

} // namespace qvtest

#define QV_TEST(Class) \
    static const qvtest::Registrar qv_registrar_##Class(#Class, [] { return static_cast<QObject *>(new Class); });
