#pragma once

#include <QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a share picture shows: an icon, a large headline and smaller lines under it.
struct ShareCard {
    QString headline;
    QStringList lines;
    QString icon;
};

// The text that goes with a shared picture: share_text with the site's address.
QString shareText();
// The site's address without its scheme ("quorivelta.example").
QString siteAddressWithoutScheme();
// The app logo at side × side with rounded corners.
QPixmap roundedLogo(int side, qreal radius);

// The branded picture of a card: 340 wide, dark, with the logo and product name, the icon, the
// headline, the lines, the call to action and the site's address.
class ShareCardView : public QWidget {
    Q_OBJECT
public:
    explicit ShareCardView(const ShareCard &card, QWidget *parent = nullptr);
    const ShareCard &card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ShareCard m_card;
};

// Shows the card in a dialog with cancel and share; one share per press, the dialog closes after
// the attempt. Completes when the dialog has closed.
QCoro::Task<void> showShareCardDialog(QPointer<QWidget> context, ShareCard card, QString text);

// Renders the shown card at three times its size into quorivelta_share.png in the app's private
// folder (replacing the last one) and hands it with the text to the share sheet. Every failure
// ends it silently; a copy to the clipboard is told in a toast while the context is shown.
QCoro::Task<void> shareCardImage(QPointer<ShareCardView> view, QString text);
// Where the shared picture is written.
QString sharedPicturePath();
