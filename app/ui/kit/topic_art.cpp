/*
 * Reads the topic art index on a worker thread, keeps it in process-wide state, and lets picture
 * widgets find and draw their SVG from it. A widget built once the index is loaded settles inside
 * its constructor; an earlier one starts a coroutine that waits for the shared read and then
 * applies the outcome, success or failure. Looking up a stem does not start a read, so until some
 * caller has awaited the index it finds nothing.
 */
#include "ui/kit/topic_art.h"

#include "core/app_paths.h"

#include <QCoroFuture>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>
#include <QtConcurrent>
#include <atomic>
#include <stdexcept>

namespace {

using TopicArtRead = std::optional<TopicArtIndex>;

// After a failed read loaded stays empty while pending keeps the finished future, which is how
// later callers get the same failure without a second read.
struct TopicArtShared {
    std::optional<TopicArtIndex> loaded;
    std::optional<QFuture<TopicArtRead>> pending;
    int generation = 0;
};

TopicArtShared &topicArtShared()
{
    static TopicArtShared shared;
    return shared;
}

// Atomic because the worker thread increments it while other threads may read it.
std::atomic<int> &topicArtReads()
{
    static std::atomic<int> reads { 0 };
    return reads;
}

// Runs on a worker thread.
TopicArtRead readTopicArtIndex(const QString &path)
{
    ++topicArtReads();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    TopicArtIndex index;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not a string rejects the whole index, so no partial index is ever
        // returned.
        if (!it.value().isString())
            return std::nullopt;
        index.insert(it.key(), it.value().toString());
    }
    return index;
}

// Both parameters are taken by value so that they live in the coroutine frame across the wait. A
// failed read is swallowed because apply() then finds no stem and settles without a picture. The
// art check must come before apply(), which dereferences the same widget.
QCoro::Task<> topicArtRun(QPointer<TopicArt> art, std::function<void()> apply)
{
    try {
        co_await topicArtIndex();
    } catch (...) { }
    if (art)
        apply();
}

} // namespace

QCoro::Task<TopicArtIndex> topicArtIndex()
{
    TopicArtShared &shared = topicArtShared();
    if (shared.loaded)
        co_return *shared.loaded;
    if (!shared.pending) {
        const QString path = AppPaths::assetPath(QStringLiteral("topic_art/index.json"));
        const auto read = [path] { return readTopicArtIndex(path); };
        shared.pending = QtConcurrent::run(read);
    }
    // The generation and the future are copied before suspending, since a reset during the wait
    // may clear the shared ones.
    const int generation = shared.generation;
    const QFuture<TopicArtRead> pending = *shared.pending;
    const TopicArtRead result = co_await pending;
    if (!result)
        throw std::runtime_error("the topic art index could not be read");
    // A result from before a reset is still returned to its caller but no longer stored.
    if (topicArtShared().generation == generation && !topicArtShared().loaded)
        topicArtShared().loaded = *result;
    co_return *result;
}

// Category 12 with " Familie " gives "12|Familie"; with an empty name it gives "12|".
QString topicArtKey(int categoryId, const QString &subcategory)
{
    return QString::number(categoryId) + QLatin1Char('|') + subcategory.trimmed();
}

std::optional<QString> topicArtStem(int categoryId, const QString &subcategory)
{
    const TopicArtShared &shared = topicArtShared();
    if (!shared.loaded)
        return std::nullopt;
    const auto it = shared.loaded->constFind(topicArtKey(categoryId, subcategory));
    if (it == shared.loaded->constEnd())
        return std::nullopt;
    return *it;
}

void resetTopicArtForTest()
{
    // The running read is waited for first, so its increment cannot land after the counter is
    // zeroed.
    TopicArtShared &shared = topicArtShared();
    if (shared.pending)
        shared.pending->waitForFinished();
    shared.loaded.reset();
    shared.pending.reset();
    ++shared.generation;
    topicArtReads() = 0;
}

int topicArtReadsForTest()
{
    return topicArtReads();
}

// ---------------------------------------------------------------- TopicArt

TopicArt::TopicArt(int categoryId, QString subcategory, QWidget *parent)
    : QWidget(parent)
    , m_categoryId(categoryId)
    , m_subcategory(std::move(subcategory))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFixedSize(0, 0);
    // Here settled() fires before anyone can connect to it, so a creator has to check isSettled()
    // as well.
    if (topicArtShared().loaded) {
        apply();
        return;
    }
    QPointer<TopicArt> self(this);
    topicArtRun(self, [self] { self->apply(); });
}

TopicArt::~TopicArt() = default;

bool TopicArt::hasPicture() const
{
    return m_svg != nullptr;
}

void TopicArt::apply()
{
    m_stem = topicArtStem(m_categoryId, m_subcategory);
    m_svg.reset();
    if (m_stem) {
        auto svg = std::make_unique<QSvgRenderer>(
            AppPaths::assetPath(QStringLiteral("topic_art/") + *m_stem + QStringLiteral(".svg")));
        // An invalid SVG leaves m_svg null, so the widget keeps its zero size although m_stem is
        // set.
        if (svg->isValid())
            m_svg = std::move(svg);
    }
    if (m_svg) {
        // Lifts the fixed zero size from the constructor, which had pinned both the minimum and
        // the maximum.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    updateGeometry();
    update();
    // Set before the signal so that slots already see isSettled() as true.
    m_settled = true;
    Q_EMIT settled();
}

QSize TopicArt::sizeHint() const
{
    return m_svg ? QSize(250, 150) : QSize(0, 0);
}

QSize TopicArt::minimumSizeHint() const
{
    return m_svg ? QSize(50, 30) : QSize(0, 0);
}

int TopicArt::heightForWidth(int w) const
{
    return m_svg ? int(std::lround(w * 3.0 / 5.0)) : 0;
}

void TopicArt::paintEvent(QPaintEvent *)
{
    if (!m_svg)
        return;
    // The largest 5 : 3 box the widget holds, centred.
    QSizeF box(width(), width() * 3.0 / 5.0);
    // A 300 by 120 widget would need a height of 180, so the box becomes 200 by 120 with 50 free
    // on either side.
    if (box.height() > height())
        box = QSizeF(height() * 5.0 / 3.0, height());
    const QRectF frame(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(frame, 16, 16);
    p.setClipPath(clip);
    // The picture fitted inside without cropping.
    QSizeF pic = m_svg->viewBoxF().size();
    if (pic.isEmpty())
        pic = QSizeF(m_svg->defaultSize());
    if (pic.isEmpty())
        return;
    pic.scale(frame.size(), Qt::KeepAspectRatio);
    m_svg->render(&p, QRectF(frame.center() - QPointF(pic.width() / 2, pic.height() / 2), pic));
}
