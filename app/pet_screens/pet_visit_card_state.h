#pragma once

#include "ui/learning/pet_drawing/pet_avatar_look.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

// One guest-book entry as the card shows it: both fields as plain text.
struct PetGuestbookEntry {
    QString author;
    QString text;
    bool operator==(const PetGuestbookEntry &other) const = default;
};

// Readers of a pet_visit answer, for the card and its tests. Every value may be missing or of
// another kind: the pet falls back to a stage-1 "Quori" in the mood "ok".
namespace petvisit {
// Longest guest-book entry, in characters.
inline constexpr int entryLimit = 120;
QString ownerName(const QJsonObject &visit);
// The pet's name, "Quori" when missing or empty.
QString petName(const QJsonObject &visit);
// 1..6, 1 when missing.
int stage(const QJsonObject &visit);
// "💗 73%" (Persian digits in Persian) when the pet has a readable mood_pct, else none.
std::optional<QString> moodLine(const QJsonObject &visit);
// The guest book's object entries in order; other elements are skipped.
QList<PetGuestbookEntry> entries(const QJsonObject &visit);
// The avatar of the visited pet at a size: its stage, mood, sleep and look, in a calm day scene.
PetAvatarLook avatarLook(const QJsonObject &visit, const PetReaction &reaction, double size = 130);
} // namespace petvisit

// Another user's pet, its owner and guest book (pet_visit), and the entry being written.
// load() runs once, from the card; send() signs the guest book. Answers that arrive after the
// card is gone or the signed-in user changed are dropped.
class PetVisitCardState : public QObject {
    Q_OBJECT
public:
    // card: the widget errors are shown on, and whose life the state's replies follow.
    PetVisitCardState(int userId, QWidget *card);

    int userId() const { return m_userId; }
    // The last answer; none before one arrived (a failed load leaves it so).
    const std::optional<QJsonObject> &visit() const { return m_visit; }
    bool isPosting() const { return m_posting; }
    const PetReaction &reaction() const { return m_reaction; }

    // The entry being typed, at most entryLimit characters on one line.
    QString input() const { return m_input; }
    void setInput(const QString &text);

    QCoro::Task<void> load();
    // Sends the trimmed input; nothing when it is blank or an entry is on its way. The input is
    // cleared only once the server took the entry; a failure is shown and the text kept.
    QCoro::Task<void> send();

Q_SIGNALS:
    void changed();
    // The state changed the input itself (cleared after a send).
    void inputChanged();

private:
    bool shown() const;
    void react(const QString &clip);
    int m_userId;
    QPointer<QWidget> m_card;
    quint64 m_generation;
    std::optional<QJsonObject> m_visit;
    QString m_input;
    bool m_posting = false;
    PetReaction m_reaction { 0, QStringLiteral("wave") };
};
