#pragma once

#include <QWidget>

class AppButton;
class ClampedText;

// A guest's note of the practice questions left today, with the sign-up link; nothing when there
// is no daily cap. Rebuilt when the local-use counter changes.
class GuestQuotaBanner : public QWidget {
    Q_OBJECT
public:
    explicit GuestQuotaBanner(QWidget *parent = nullptr);
    // The note shown, or "" while the banner is hidden.
    QString noteText() const;
    AppButton *signUpLink() const { return m_link; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();

    ClampedText *m_note;
    AppButton *m_link = nullptr;
};
