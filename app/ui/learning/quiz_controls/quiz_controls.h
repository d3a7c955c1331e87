#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
struct Palette;

// Small screen parts shared by the quiz page and other practice screens. They keep no state of
// their own: the caller builds them again from its own state.

enum class OptionTileState { Idle, Pending, Correct, Wrong, Dim };

// The colours of an option tile in one state.
struct OptionTileColors {
    QColor fill;
    QColor border;
    QColor badgeFill;
    QColor badgeBorder;
    QColor badgeMark;
    QColor text;
};
OptionTileColors optionTileColors(OptionTileState state, const Palette &palette);

// The neutral tone of tile and chip borders and the progress track.
QColor quizNeutralTone(const Palette &palette);

// Outside text (prompts, explanations) shown selectable with a line height (a multiple of the
// font size). Rich text only carries the line height; the text itself is escaped.
QLabel *quizTextLabel(const QString &text, const QFont &font, const QColor &color, qreal lineHeight,
    Qt::LayoutDirection direction, Qt::Alignment alignment = Qt::AlignLeading, QWidget *parent = nullptr);

// One answer option: a lettered badge (number 1 is A) and the option text.
class OptionTile : public QWidget {
    Q_OBJECT
public:
    OptionTile(int number, const QString &text, OptionTileState state, std::function<void()> onTap = {},
        QWidget *parent = nullptr);
    int number() const { return m_number; }
    QString text() const { return m_text; }
    OptionTileState state() const { return m_state; }
    // What the badge shows: the letter of the number, "check" or "cross".
    QString badgeMark() const;
    Qt::LayoutDirection textDirection() const;
    bool isTappable() const { return bool(m_onTap); }
    // Runs the tap handler (as a tap on the tile does); false when the tile is not tappable.
    bool tap();

private:
    int m_number;
    QString m_text;
    OptionTileState m_state;
    std::function<void()> m_onTap;
};

// A word of a word-order question, in the answer box (selected) or below it.
class WordChip : public QWidget {
    Q_OBJECT
public:
    WordChip(const QString &label, std::function<void()> onTap = {}, bool selected = false, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    bool selected() const { return m_selected; }
    bool isTappable() const { return bool(m_onTap); }
    bool tap();

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected;
};

// An icon (by its name in the app's icon set) and a label in a rounded outline.
class ActionChip : public QWidget {
    Q_OBJECT
public:
    ActionChip(const QString &iconName, const QString &label, std::function<void()> onTap = {}, bool active = false,
        QWidget *parent = nullptr);
    bool active() const { return m_active; }
    bool tap();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    std::function<void()> m_onTap;
    bool m_active;
};

// The session's progress, 12 high; the fraction is kept within 0 and 1.
class QuizProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit QuizProgressBar(double fraction = 0, QWidget *parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    // The filled part at the current width.
    QRectF filledRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_fraction = 0;
};

// The picture of a question: the file recorded for the address in the local image index when it
// lies inside the app's image folder, else the address itself over the network (http and https
// only). Anything else shows the "cannot be shown" box.
class QuestionImage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, image, unavailable };

    explicit QuestionImage(const QString &url, QWidget *parent = nullptr);
    QString url() const { return m_url; }
    Shown shown() const { return m_shown; }
    // The local file shown, when the picture came from the image index.
    QString localFile() const { return m_localFile; }

    // The recorded file as a path inside the image folder, or none: relative paths are taken
    // inside the folder, links are resolved, and anything that ends up outside it (a "..", an
    // absolute path elsewhere, a "file:" or other address) is refused.
    static std::optional<QString> safeImageFile(const QString &recorded, const QString &imageFolder);
    // Whether an address may be loaded over the network (http or https with a host).
    static bool isLoadableAddress(const QString &url);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The picture arrived or turned out unavailable. What the constructor already knew is not
    // signalled: read shown() first.
    void shownChanged(QuestionImage::Shown shown);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void showImage(const QImage &image);
    void showUnavailable();
    void loadFromNetwork();

    QString m_url;
    QString m_localFile;
    QImage m_image;
    Shown m_shown = Shown::loading;
};
