// The coroutine shapes the app's code relies on, each in a few lines: a compiler that builds one
// of them wrong (GCC 12 does, for the first four) fails its test in the normal suite, before the
// fault shows as freed memory, a hang or a wrong list far from its cause.

#include "support/qv_test.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace {

// Counts its own lives: every construction, copy and move is one more made; every destructor
// one more destroyed. A frame that destroys a capture or a temporary twice shows as
// destroyed > made.
struct ShapeTracked {
    static inline int made = 0;
    static inline int destroyed = 0;
    static void reset() { made = destroyed = 0; }

    QString text;

    explicit ShapeTracked(QString t) : text(std::move(t)) { ++made; }
    ShapeTracked(const ShapeTracked &other) : text(other.text) { ++made; }
    ShapeTracked(ShapeTracked &&other) noexcept : text(std::move(other.text)) { ++made; }
    ShapeTracked &operator=(const ShapeTracked &) = default;
    ShapeTracked &operator=(ShapeTracked &&) = default;
    ~ShapeTracked() { ++destroyed; }
};

// A real suspension: the coroutine leaves and is resumed from the event loop.
QCoro::Task<int> shapeLater(int value)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return value;
}

QCoro::Task<int> shapeCallLater(std::function<int(int)> f)
{
    const int base = co_await shapeLater(1);
    co_return f(base);
}

QCoro::Task<QList<int>> shapeListLater(int n)
{
    co_await shapeLater(0);
    co_return QList<int>(n, n);
}

struct ShapeFourLists {
    QList<int> a, b, c, d;
};

QCoro::Task<int> shapeLengthLater(std::optional<QString> text, std::optional<ShapeTracked> tracked)
{
    co_await shapeLater(0);
    co_return int((text ? text->size() : -1) + (tracked ? tracked->text.size() : 0));
}

// A member coroutine as the app state's start and connectivity handlers are written.
class ShapeHolder : public QObject {
public:
    QCoro::Task<void> pick(bool cached)
    {
        self = this;
        value = cached ? -1 : co_await probe();
        seenAfterwards = this;
    }

    QCoro::Task<int> probe()
    {
        QPointer<ShapeHolder> alive(this);
        co_await shapeLater(0);
        co_return alive ? 42 : 0;
    }

    // A co_return of a non-const lvalue moves from it: the task's promise takes it as a
    // forwarding reference (whatever the compiler). The app writes a copy, or returns through a
    // const reference, when the source outlives the call.
    QCoro::Task<QList<int>> questions(bool throughConstReference)
    {
        co_await shapeLater(0);
        if (throughConstReference) {
            const QList<int> &kept = list;
            co_return kept;
        }
        co_return QList<int>(list);
    }

    ShapeHolder *self = nullptr;
    ShapeHolder *seenAfterwards = nullptr;
    int value = 0;
    QList<int> list{1, 2, 3, 4, 5};
};

template <class T> struct ShapeOutcome {
    bool done = false;
    T value{};
};

// Runs a task from the event loop and records its end, so a task that never ends fails its
// QTRY_VERIFY instead of holding the test program.
template <class T> void followShape(QCoro::Task<T> task, ShapeOutcome<T> &out)
{
    task.then([&out](T v) {
        out.value = std::move(v);
        out.done = true;
    });
}

} // namespace

class CoroutineShapesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ShapeTracked::reset(); }
    void lambdaTemporaryInAwait();
    void awaitInConditionalBranch_data();
    void awaitInConditionalBranch();
    void awaitsInOneInitializerList();
    void awaitedTemporaryOptional_data();
    void awaitedTemporaryOptional();
    void returnedMemberIsCopied_data();
    void returnedMemberIsCopied();
};

void CoroutineShapesTest::lambdaTemporaryInAwait()
{
    ShapeOutcome<int> out;
    auto run = []() -> QCoro::Task<int> {
        const ShapeTracked tracked(QStringLiteral("captured"));
        const QString suffix = QStringLiteral("abc");
        // The lambda is a temporary of the awaited expression and captures by value.
        co_return co_await shapeCallLater([tracked, suffix](int base) { return base + int(tracked.text.size() + suffix.size()); });
    };
    followShape(run(), out);
    QTRY_VERIFY_WITH_TIMEOUT(out.done, 5000);
    QCOMPARE(out.value, 1 + 8 + 3);
    QCOMPARE(ShapeTracked::destroyed, ShapeTracked::made);
}

void CoroutineShapesTest::awaitInConditionalBranch_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("value");
    QTest::newRow("awaited branch") << false << 42;
    QTest::newRow("plain branch") << true << -1;
}

void CoroutineShapesTest::awaitInConditionalBranch()
{
    QFETCH(bool, cached);
    QFETCH(int, value);
    ShapeHolder holder;
    bool done = false;
    holder.pick(cached).then([&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QCOMPARE(holder.value, value);
    QCOMPARE(holder.self, &holder);
    QCOMPARE(holder.seenAfterwards, &holder);
}

void CoroutineShapesTest::awaitsInOneInitializerList()
{
    ShapeOutcome<QList<int>> out;
    auto run = []() -> QCoro::Task<QList<int>> {
        const ShapeFourLists four{co_await shapeListLater(1), co_await shapeListLater(2), co_await shapeListLater(3),
                                  co_await shapeListLater(4)};
        co_return QList<int>{int(four.a.size()), int(four.b.size()), int(four.c.size()), int(four.d.size()),
                             four.d.value(0)};
    };
    followShape(run(), out);
    QTRY_VERIFY_WITH_TIMEOUT(out.done, 5000);
    QCOMPARE(out.value, (QList<int>{1, 2, 3, 4, 4}));
}

void CoroutineShapesTest::awaitedTemporaryOptional_data()
{
    QTest::addColumn<bool>("withText");
    QTest::addColumn<int>("length");
    QTest::newRow("a text") << true << 5 + 4;
    QTest::newRow("no text") << false << -1 + 4;
}

void CoroutineShapesTest::awaitedTemporaryOptional()
{
    QFETCH(bool, withText);
    QFETCH(int, length);
    ShapeOutcome<int> out;
    auto run = [](bool text) -> QCoro::Task<int> {
        const std::optional<QString> picked = QStringLiteral("hallo");
        co_await shapeLater(0);
        // Both optionals are temporaries of the awaited call.
        co_return co_await shapeLengthLater(text ? std::optional<QString>(*picked) : std::nullopt,
                                            std::optional<ShapeTracked>(ShapeTracked(QStringLiteral("four"))));
    };
    followShape(run(withText), out);
    QTRY_VERIFY_WITH_TIMEOUT(out.done, 5000);
    QCOMPARE(out.value, length);
    QCOMPARE(ShapeTracked::destroyed, ShapeTracked::made);
}

void CoroutineShapesTest::returnedMemberIsCopied_data()
{
    QTest::addColumn<bool>("throughConstReference");
    QTest::newRow("copy") << false;
    QTest::newRow("const reference") << true;
}

void CoroutineShapesTest::returnedMemberIsCopied()
{
    QFETCH(bool, throughConstReference);
    ShapeHolder holder;
    for (int call = 1; call <= 2; ++call) {
        ShapeOutcome<QList<int>> out;
        followShape(holder.questions(throughConstReference), out);
        QTRY_VERIFY_WITH_TIMEOUT(out.done, 5000);
        QCOMPARE(out.value, (QList<int>{1, 2, 3, 4, 5}));
        // The source keeps its list: a second call gets it too.
        QCOMPARE(holder.list.size(), 5);
    }
}

QV_TEST(CoroutineShapesTest)
#include "coroutine_shapes_test.moc"
