#include "view.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#if defined(__linux__)
#include <cstdint>
#include <sys/mman.h>
#endif

namespace engine {

namespace {

// The pixels of a frame drawn before the window shows. A fresh buffer of a window's size is some
// thousand pages the kernel hands out one fault at a time as the frame is written; on Linux the
// buffer is placed on large-page boundaries and the kernel asked for large pages, which takes the
// same frame in a few faults.
QImage offscreenFrameImage(QSize size)
{
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
#if defined(__linux__)
    constexpr size_t kLargePage = size_t(2) << 20;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    if (bytes >= kLargePage) {
        struct Mapping {
            void *base;
            size_t length;
        };
        const size_t used = (bytes + kLargePage - 1) & ~(kLargePage - 1);
        const size_t length = used + kLargePage;
        void *base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            auto *aligned = reinterpret_cast<uchar *>((reinterpret_cast<std::uintptr_t>(base) + kLargePage - 1)
                                                      & ~std::uintptr_t(kLargePage - 1));
            madvise(aligned, used, MADV_HUGEPAGE); // a hint: without it the frame is drawn all the same
            auto *mapping = new Mapping{base, length};
            QImage image(aligned, size.width(), size.height(), bytesPerLine, format,
                         [](void *info) {
                             auto *m = static_cast<Mapping *>(info);
                             munmap(m->base, m->length);
                             delete m;
                         },
                         mapping);
            if (!image.isNull())
                return image;
            // A null image never calls its cleanup.
            munmap(base, length);
            delete mapping;
        }
    }
#endif
    return QImage(size, format);
}

} // namespace

View::View(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
}

void View::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        layout()->addWidget(m_content);
        m_content->show();
        scheduleFrame();
    }
}

void View::forceRedraw() { scheduleFrame(); }

void View::setNextFrameCallback(std::function<void()> callback)
{
    if (callback)
        m_nextFrame.push_back(std::move(callback));
}

void View::scheduleFrame()
{
    if (!m_content)
        return; // nothing to draw: no frame until the app gives the view content
    if (isVisible()) {
        update();
        return;
    }
    if (m_framePending)
        return;
    m_framePending = true;
    QTimer::singleShot(0, this, [this] { drawOffscreenFrame(); });
}

void View::drawOffscreenFrame()
{
    m_framePending = false;
    if (!m_content || isVisible())
        return;
    if (QLayout *l = layout())
        l->activate();
    QImage frame = offscreenFrameImage(size().expandedTo(QSize(1, 1)));
    frame.fill(Qt::transparent);
    render(&frame);
    frameDone();
}

void View::frameDone()
{
    ++m_frames;
    auto callbacks = std::exchange(m_nextFrame, {});
    for (auto &cb : callbacks)
        cb();
}

void View::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_content && !m_nextFrame.empty())
        QTimer::singleShot(0, this, [this] { frameDone(); });
}

void View::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

bool View::event(QEvent *event) { return QWidget::event(event); }

} // namespace engine
