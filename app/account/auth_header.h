#pragma once

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// The interface languages a new user can switch to before typing anything: six pills of equal
// width, each labelled in its own script, the current one filled with the accent gradient. The
// highlight slides to a new choice in 200 ms. A tap calls onChange with the pill's code, also for
// the pill already chosen.
class UiLanguagePicker : public QWidget {
    Q_OBJECT
public:
    UiLanguagePicker(QString current, std::function<void(const QString &)> onChange, QWidget *parent = nullptr);

    // The codes and labels, in the order shown.
    static const QList<QPair<QString, QString>> &languages();
    static constexpr int kPillHeight = 38;
    static constexpr int kSlideMs = 200;

    QString current() const { return m_current; }
    // Moves the highlight to the code (animated unless animations are off).
    void setCurrent(const QString &code);
    // A pill's place, in this widget's coordinates.
    QRectF pillRect(int index) const;
    // Where the highlight is drawn now.
    QRectF highlightRect() const;
    const QVariantAnimation *slide() const { return m_slide; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    int indexOf(const QString &code) const;
    QRectF pillRectAt(qreal position) const;

    QString m_current;
    std::function<void(const QString &)> m_onChange;
    qreal m_position = 0;
    QVariantAnimation *m_slide;
};

// The top of the sign-in screen: the logo on its glowing tile, the title and the subtitle.
class AuthHeader : public QWidget {
    Q_OBJECT
public:
    AuthHeader(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

private:
    QString m_title, m_subtitle;
};

// The app's logo tile (assets/logo.png at 84 × 84 on a rounded tile with a soft accent glow).
class LogoTile : public QWidget {
    Q_OBJECT
public:
    explicit LogoTile(QWidget *parent = nullptr);
    static constexpr int kLogoSide = 84;
    // Whether the logo image could be loaded.
    bool hasLogo() const { return !m_logo.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_logo;
};
