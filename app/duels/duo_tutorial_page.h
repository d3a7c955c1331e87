#pragma once

#include <QCoroTask>
#include <QVariantAnimation>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class AppButton;

// The Duo tutorial: nine illustrated slides in a bottom sheet, opened by itself on the first
// visit of the lobby or a game and on request from both.

// The slide numbers in the order they are shown.
inline constexpr std::array<int, 9> duoTutorialSlideOrder {1, 9, 2, 3, 4, 7, 8, 5, 6};

// The drawing of slide n (1 … 9), made of shapes and texts.
class DuoSlideIllustration : public QWidget {
    Q_OBJECT
public:
    explicit DuoSlideIllustration(int slide, QWidget *parent = nullptr);
    int slide() const { return m_slide; }
    QSize sizeHint() const override { return {320, 150}; }
    QSize minimumSizeHint() const override { return {240, 150}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_slide;
};

// The nine position dots: the current one wide and blue; width and colour move over 200 ms.
class DuoTutorialDots : public QWidget {
    Q_OBJECT
public:
    explicit DuoTutorialDots(QWidget *parent = nullptr);
    void setCurrent(int index);
    int current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_current = 0;
    int m_previous = -1;
    QVariantAnimation m_anim;
};

// The sheet's content; onClose is called by the close, skip and done buttons.
class DuoTutorialPage : public QWidget {
    Q_OBJECT
public:
    explicit DuoTutorialPage(std::function<void()> onClose, QWidget *parent = nullptr);
    int slideIndex() const { return m_index; }
    int shownSlide() const { return duoTutorialSlideOrder[size_t(m_index)]; }
    // The two buttons: skip or back on the left, next or done on the right.
    void pressLeft();
    void pressRight();

private:
    void show(int index);
    std::function<void()> m_onClose;
    int m_index = 0;
    QWidget *m_art = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    DuoTutorialDots *m_dots = nullptr;
    class QHBoxLayout *m_buttons = nullptr;
    AppButton *m_left = nullptr;
    AppButton *m_right = nullptr;
};

// Opens the tutorial over context's window and marks it seen once the sheet has closed, in
// whatever way.
QCoro::Task<void> showDuoTutorial(QWidget *context);
// duo_tut_seen; false when absent, true when the preference store cannot be read.
bool readDuoTutorialSeen();
// Stores duo_tut_seen = true; a failed write is not reported.
void markDuoTutorialSeen();
