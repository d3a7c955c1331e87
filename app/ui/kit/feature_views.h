#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QTimer;
class QVariantAnimation;

// The bar that stands in for the chat composer while a voice message is recorded: cancel, a red
// light, "Recording…" with the elapsed time (ticking every second) and send.
class VoiceRecordingBar : public QWidget {
    Q_OBJECT
public:
    VoiceRecordingBar(QDateTime startedAt, std::function<void()> onCancel, std::function<void()> onSend,
                      QWidget *parent = nullptr);
    // m:ss of the whole seconds between two times, in the UI language's digits.
    static QString elapsedText(const QDateTime &startedAt, const QDateTime &now);
    QString statusText() const;
    bool isTicking() const;

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    void tick();
    QDateTime m_startedAt;
    QLabel *m_status;
    QTimer *m_timer;
};

// The falling-words picture of the word-rain menu (100 × 112, a 4 s loop).
class WordRainPreview : public QWidget {
    Q_OBJECT
public:
    explicit WordRainPreview(QWidget *parent = nullptr);
    struct Chip {
        QString word;
        QPointF topLeft;
        qreal opacity;
    };
    // The three chips at loop value t (0 … 1).
    static QList<Chip> chipsAt(qreal t);
    void setValue(qreal t);
    QSize sizeHint() const override { return QSize(100, 112); }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    qreal m_t = 0;
    QVariantAnimation *m_anim;
};

// A shortcut tile of the words hub: badge, title (two lines at most) and subtitle (three).
class WordsHubTile : public QWidget {
    Q_OBJECT
public:
    WordsHubTile(QString icon, QColor color, QString title, QString subtitle, std::function<void()> onTap,
                 QWidget *parent = nullptr);
};

// Four bars in the Connections group colours.
class ConnectionsEmblem : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionsEmblem(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(112, 4 * 24); }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The short message that flashes over the Connections board.
class ConnectionsFlashPill : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionsFlashPill(QString text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

// A fact of a course: icon, label and value in a small card.
class CourseInfoTile : public QWidget {
    Q_OBJECT
public:
    CourseInfoTile(QString icon, QString label, QString value, std::optional<QColor> color = std::nullopt,
                   QWidget *parent = nullptr);
    QColor iconColor() const;
    QColor valueColor() const;

private:
    std::optional<QColor> m_color;
};
