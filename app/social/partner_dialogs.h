#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppButton;
class QAbstractButton;
class ModalOverlay;
class QLabel;
class QPlainTextEdit;

// The multi-line field of the room's dialogs and chat in the theme's colours.
void stylePartnerTextArea(QPlainTextEdit *field);

// Asks why the learner reports their partner. The room page sends the reason itself.
class PartnerReportDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 1000;
    static constexpr int kMinChars = 3;

    explicit PartnerReportDialog(QWidget *parent = nullptr);

    // The trimmed reason when it has at least 3 characters (the dialog then closes with it);
    // otherwise none, and the error text shows until the learner types again.
    std::optional<QString> submit();
    bool showsError() const { return m_showError; }
    QPlainTextEdit *reasonField() const { return m_reason; }
    void setOverlay(ModalOverlay *overlay) { m_overlay = overlay; }

    // Shows the dialog over context's window; the reason, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context);

private:
    void setShowError(bool on);
    QPlainTextEdit *m_reason;
    QLabel *m_counter;
    QLabel *m_error;
    bool m_showError = false;
    QPointer<ModalOverlay> m_overlay;
};

// Three star ratings of a conversation (partner, connection, topic), sent as soon as all three
// are given. Closes with true once the server took them.
class PartnerRatingDialog : public QWidget {
    Q_OBJECT
public:
    explicit PartnerRatingDialog(int roomId, QWidget *parent = nullptr);

    // Records one aspect ("partner", "conn", "topic"); with all three given, sends them.
    QCoro::Task<void> rate(QString aspect, int stars);
    int rating(const QString &aspect) const { return m_ratings.value(aspect); }
    bool isSending() const { return m_sending; }
    void setOverlay(ModalOverlay *overlay) { m_overlay = overlay; }

    // True after the ratings were sent, false when dismissed.
    static QCoro::Task<bool> run(QWidget *context, int roomId);

    static const QStringList &aspects();

Q_SIGNALS:
    void changed();

private:
    void refreshStars();
    int m_roomId;
    QHash<QString, int> m_ratings;
    bool m_sending = false;
    QHash<QString, QList<QAbstractButton *>> m_stars;
    QPointer<ModalOverlay> m_overlay;
};
