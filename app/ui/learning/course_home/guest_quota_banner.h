#pragma once

#include <QColor>
#include <QWidget>

class ClampedText;
class QLabel;

// The colour of the guest's quota note by questions left: wrong at 0, amber up to 5, else accent.
QColor guestQuotaColour(int left);

// A guest's pill of the practice questions left today with the sign-up link, tinted by how many
// are left; nothing for a signed-in user or without a daily cap. Follows the local-use counter, so
// it counts down while the guest practises. A tap opens the sign-in prompt (its limit form at 0).
class GuestQuotaBanner : public QWidget {
    Q_OBJECT
public:
    explicit GuestQuotaBanner(QWidget *parent = nullptr);
    // The note shown, or "" while the banner is hidden.
    QString noteText() const;
    QColor colour() const { return m_colour; }
    int left() const { return m_left; }
    QLabel *signUpLink() const { return m_link; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void rebuild();

    ClampedText *m_note;
    QLabel *m_link;
    class IconView *m_icon = nullptr;
    QColor m_colour;
    int m_left = -1;
};
