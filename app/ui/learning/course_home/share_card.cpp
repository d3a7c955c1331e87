/*
 * Draws a branded card, shows it in a dialog and shares it as a PNG together with a text. The
 * dialog holds a live card widget; pressing share renders that same widget into an image, writes
 * the file on a worker thread, hands it to the share sheet and then closes the dialog. Widgets can
 * disappear during each wait, so the coroutines hold them through QPointer and check again
 * afterwards. The logo and the picture both use a pixel ratio of 3, which keeps the logo sharp in
 * the result.
 */
#include "ui/learning/course_home/share_card.h"

#include "api/api_client.h"
#include "core/app_paths.h"
#include "core/platform/share_sheet.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>
#include <memory>

namespace {

const QColor kLightBlue(0x7D, 0xD3, 0xFC);
const QColor kViolet(0xA7, 0x8B, 0xFA);

QLabel *cardLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The call to action in a light-blue pill.
class CtaPill : public QWidget {
public:
    explicit CtaPill(QString text) : m_text(std::move(text))
    {
        setObjectName(QStringLiteral("shareCardCta"));
        setFont(kit::font(13, 700));
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // Leaves 18 on either side of the text and 8 above and below it. The font is set in the
        // constructor, so measuring and painting use the same one.
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(m_text) + 36, fm.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, kLightBlue);
        g.setColorAt(1, QColor(0xBA, 0xE6, 0xFD));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(QColor(0x0B, 0x12, 0x20));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

QString shareText()
{
    return textFor(QStringLiteral("share_text"), {{QStringLiteral("url"), ApiClient::instance().siteBaseUrl()}});
}

QString siteAddressWithoutScheme()
{
    QString site = ApiClient::instance().siteBaseUrl();
    // Without a scheme the address is kept from its start. All trailing slashes go, while a path
    // in the middle stays.
    const qsizetype scheme = site.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        site = site.mid(scheme + 3);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QPixmap roundedLogo(int side, qreal radius)
{
    const qreal ratio = 3.0;
    // A side of 34 makes a pixmap of 102 × 102 pixels. With the ratio set before the painter
    // starts, all drawing below still uses coordinates from 0 to 34.
    QPixmap rounded(QSize(side, side) * ratio);
    rounded.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; this keeps the corners outside the clip see-through. If
    // neither logo file loads, the result is a fully transparent picture rather than an error.
    rounded.fill(Qt::transparent);
    QPainter p(&rounded);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    p.setClipPath(clip);
    // The vector logo stays sharp in the picture at three times its size; the PNG otherwise.
    QSvgRenderer svg(AppPaths::assetPath(QStringLiteral("logo.svg")));
    if (svg.isValid()) {
        svg.render(&p, QRectF(0, 0, side, side));
        return rounded;
    }
    const QPixmap source(AppPaths::assetPath(QStringLiteral("logo.png")));
    if (!source.isNull())
        p.drawPixmap(QRectF(0, 0, side, side), source, QRectF(source.rect()));
    return rounded;
}

QString sharedPicturePath()
{
    return QDir(AppPaths::privateTempDir()).filePath(QStringLiteral("quorivelta_share.png"));
}

// ---------------------------------------------------------------- card

ShareCardView::ShareCardView(const ShareCard &card, QWidget *parent) : QWidget(parent), m_card(card)
{
    setObjectName(QStringLiteral("shareCard"));
    // The fixed width less the side margins of 22 leaves 296 for the labels, which wrap and let
    // the card grow in height.
    setFixedWidth(340);
    // The picture reads the same in every interface: its own colours, never the theme's.
    setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(22, 22, 22, 20);
    col->setSpacing(10);
    auto *brand = new QHBoxLayout;
    brand->setSpacing(10);
    brand->addStretch(1);
    auto *logo = new QLabel;
    logo->setPixmap(roundedLogo(34, 9));
    logo->setFixedSize(34, 34);
    brand->addWidget(logo);
    auto *name = kit::label(QStringLiteral("Quorivelta"), 18, 800, Qt::white);
    name->setObjectName(QStringLiteral("shareCardBrand"));
    brand->addWidget(name);
    brand->addStretch(1);
    col->addLayout(brand);
    col->addSpacing(6);
    auto *icon = new IconView(card.icon, QColor(0xFB, 0xBF, 0x24), 46);
    icon->setFixedSize(46, 46);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    auto *headline = cardLabel(card.headline, 34, 900, kLightBlue);
    headline->setObjectName(QStringLiteral("shareCardHeadline"));
    col->addWidget(headline);
    for (const QString &line : card.lines) {
        auto *l = cardLabel(line, 15, 700, QColor(0xD1, 0xD5, 0xDB));
        // Every line gets the same name, so a search by name returns all of them; with no lines
        // the headline is followed directly by the call to action.
        l->setObjectName(QStringLiteral("shareCardLine"));
        col->addWidget(l);
    }
    col->addSpacing(6);
    col->addWidget(new CtaPill(textFor(QStringLiteral("share_card_cta"))), 0, Qt::AlignHCenter);
    auto *site = cardLabel(siteAddressWithoutScheme(), 12, 600, kViolet);
    site->setObjectName(QStringLiteral("shareCardSite"));
    // An address reads left to right even when the card itself runs right to left.
    site->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(site);
}

void ShareCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the outline, 1 wide, is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 26, 26);
    p.fillPath(shape, QColor(0x0B, 0x0B, 0x14));
    // Centred near the top right corner: on a card 340 wide at x 309.5 and y 20.5, with a radius
    // of 339 × 0.9 = 305.1, so it fades out before the left edge. Filling the same path keeps it
    // inside the rounded corners.
    QRadialGradient glow(QPointF(r.right() - 30, r.top() + 20), r.width() * 0.9);
    glow.setColorAt(0, QColor(0x8B, 0x5C, 0xF6, 90));
    glow.setColorAt(1, QColor(0x8B, 0x5C, 0xF6, 0));
    p.fillPath(shape, glow);
    p.setPen(QPen(QColor(0x7D, 0xD3, 0xFC, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// ---------------------------------------------------------------- sharing

QCoro::Task<void> shareCardImage(QPointer<ShareCardView> view, QString text)
{
    // The try spans every step, so a caller awaiting this resumes normally after a failure too and
    // can go on to close the dialog.
    try {
        if (!view)
            co_return;
        const QSize logical = view->size();
        const qreal ratio = 3.0;
        // A card 340 wide gives 1020 pixels; ceil keeps a fractional size from losing its last row
        // or column. The view's current size is used, so it must already be laid out.
        QImage image(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)),
            QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is handed to the worker. Rendering
            // stays on this thread because widgets may be painted only on the GUI thread.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // DrawChildren without DrawWindowBackground leaves the area outside the rounded shape
            // transparent.
            view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        // A fixed name in the app's own folder (mode 0700), so nobody else can plant a link
        // there; QSaveFile replaces the earlier picture instead of writing through it.
        const QString path = sharedPicturePath();
        // Captures copies of the image and the path, so the worker touches no widget and does not
        // depend on the view staying alive.
        auto encodeAndWrite = [image, path] {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG") || png.isEmpty())
                return false;
            QSaveFile file(path);
            // Returning before commit discards the temporary data and leaves the earlier picture
            // as it was.
            if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
                return false;
            return file.commit();
        };
        QFuture<bool> writing = QtConcurrent::run(encodeAndWrite);
        const bool written = co_await writing;
        if (!written)
            co_return;
        QList<ShareSheet::File> files{{path, QStringLiteral("image/png")}};
        const QString noSubject;
        const ShareSheet::Outcome outcome = co_await ShareSheet::share(text, noSubject, files);
        // The view may have vanished while the share sheet was open, for example after cancel;
        // then there is no window to show the toast in.
        if (outcome == ShareSheet::Outcome::CopiedToClipboard && view)
            showToast(view->window(), textFor(QStringLiteral("share_copied")));
    } catch (...) {
        // Sharing never reports a failure: the dialog just closes.
    }
}

QCoro::Task<void> showShareCardDialog(QPointer<QWidget> context, ShareCard card, QString text)
{
    if (!context || !context->window())
        co_return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("shareDialog"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    auto *view = new ShareCardView(card);
    col->addWidget(view, 0, Qt::AlignHCenter);
    // The buttons need the overlay, but the overlay is built from the content that holds them.
    // This shared slot is filled once the overlay exists, and its QPointer turns null when the
    // overlay is deleted.
    auto holder = std::make_shared<QPointer<ModalOverlay>>();
    auto sharing = std::make_shared<bool>(false);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *cancel = new AppButton(textFor(QStringLiteral("cancel")), [holder] {
        if (*holder)
            (*holder)->finish();
    }, BtnKind::secondary);
    cancel->setObjectName(QStringLiteral("shareCancel"));
    cancel->setExpand(true);
    // Created without an action because the action refers back to the button through shareRef.
    auto *share = new AppButton(textFor(QStringLiteral("share_progress")), {});
    share->setObjectName(QStringLiteral("shareGo"));
    share->setIconName(QStringLiteral("share")).setExpand(true);
    QPointer<ShareCardView> viewRef(view);
    QPointer<AppButton> shareRef(share);
    // The flag is never reset: one dialog makes one attempt and closes after it, and further
    // presses in the meantime are ignored.
    share->setOnPressed([holder, sharing, viewRef, shareRef, text] {
        if (*sharing)
            return;
        *sharing = true;
        if (shareRef)
            shareRef->setLoading(true);
        // The lambda captures nothing and takes its data as parameters, which are copied into the
        // coroutine's frame. Captures would live in the temporary lambda, which is gone once the
        // coroutine first suspends.
        auto run = [](std::shared_ptr<QPointer<ModalOverlay>> h, QPointer<ShareCardView> v, QString t) -> QCoro::Task<void> {
            co_await shareCardImage(v, t);
            // Cancel may have finished the dialog during the share. It does not stop the share
            // itself, so finishing a second time has to be avoided here.
            if (*h && !(*h)->isFinished())
                (*h)->finish(true);
        }(holder, viewRef, text);
    });
    // Side by side when both labels fit on one line in half the dialog, else one under the other.
    const int inner = qMin(context->window()->width() - 40, 460) - 40;
    // In a window 400 wide, inner is 360 - 40 = 320 and each button may take (320 - 10) / 2 = 155;
    // one wider label stacks both. From a window width of 500 on, inner stays at 420 and the limit
    // at 205.
    if (qMax(cancel->sizeHint().width(), share->sizeHint().width()) > (inner - row->spacing()) / 2)
        row->setDirection(QBoxLayout::TopToBottom);
    row->addWidget(cancel, 1);
    row->addWidget(share, 1);
    col->addLayout(row);
    auto *overlay = new ModalOverlay(context->window(), content, ModalOverlay::Placement::centre, 460,
        QMargins(20, 20, 20, 20));
    overlay->setObjectName(QStringLiteral("shareDialogOverlay"));
    *holder = overlay;
    // Waits for the overlay rather than for the share, so cancelling completes this at once while
    // a running share carries on by itself.
    co_await runModal(overlay);
}
