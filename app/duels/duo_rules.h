#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The reading rules of a Duo game record (the server's state of one game) and the small pure
// decisions the game screen, the lobby and the leaderboards take from it. No widgets, no I/O:
// the tests call them directly.

// A list of records: anything but a list reads empty, an entry that is no map an empty map (so
// board indices keep their places).
QList<QJsonObject> duoMapList(const QJsonValue &value);
// A flag of the record: JSON true only.
bool duoIsTrue(const QJsonValue &value);
// A text field of a record, none when missing or empty (avatar codes, photo addresses).
std::optional<QString> duoOptText(const QJsonObject &record, const QString &key);

// Player 1 is blue, every other number purple: the colour of everything a player owns on screen.
QColor duoPlayerColor(qint64 player);
// The text key of a player's colour name.
QString duoColorNameKey(qint64 player);

// "h:mm:ss" from one hour on, else "mm:ss"; in the UI's digits (padded before the digits turn).
QString formatDuoClock(qint64 seconds);
// "mm:ss" with the minutes not capped at 59; in the UI's digits.
QString formatDuoCountdown(qint64 seconds);

// The largest clue number the giver may give: clue_max into 1 … 9.
int duoClueMax(const QJsonObject &state);
// The number a clue is sent with: the chosen one into 1 … duoClueMax.
int duoClueNumber(const QJsonObject &state, int chosen);

// Character i of a 25-letter field of the record ('\0' past its end or when it is no text).
QChar duoLetterAt(const QJsonObject &state, const QString &key, int index);

enum class DuoPhase { none, waiting, clue, guess, won, lost };
DuoPhase duoPhaseOf(const QString &phase);
DuoPhase duoPhase(const QJsonObject &state);
bool duoEnded(const QJsonObject &state);
// The player on the move: the giver while the clue is thought of, the other one while guessing.
std::optional<int> duoActivePlayer(const QJsonObject &state);

// What one cell of the board is, for the looks and the tap rule.
struct DuoCellFacts {
    QChar found; // '0' when not found, else the finder's digit
    QChar myKey; // 'g', 'x' or 'n'
    bool used = false;
    std::optional<QChar> partnerKey; // only while the record carries partner_key
};
DuoCellFacts duoCellFacts(const QJsonObject &state, int index);

// A cell can be guessed: this user's turn to guess, nothing in flight, and in the standard game
// (14 agents) only a word that is not on this user's own key.
bool duoCellTappable(const QJsonObject &state, int index, bool busy);

enum class DuoTapOutcome { guess, lookUp, nothing };
DuoTapOutcome duoCellTapOutcome(const QJsonObject &state, int index, bool busy);

// The point size of a board word by its length in characters.
qreal duoWordSize(const QString &word);

// A word's translation for the UI language (Persian: fa, else en; others: en, else fa).
QString duoTranslation(const QJsonObject &word, bool persianUi);

// The text keys of the status line, the hint (empty: none) and the lost reason.
QString duoStatusKey(const QJsonObject &state);
QString duoHintKey(const QJsonObject &state);
QString duoLostReasonKey(const QJsonObject &state);
// Trophy or explosion of the end card.
QString duoEndSign(const QJsonObject &state);

// The end card's rematch offer.
enum class DuoRematchOffer { none, waitForPartner, join, ask };
DuoRematchOffer duoRematchOffer(const QJsonObject &state);

// The review of a finished game: the word indices of each group, in board order.
struct DuoReview {
    QList<int> found;
    QList<int> missed;
    QList<int> trap;
};
DuoReview duoReview(const QJsonObject &state);
// The colour of a found chip by the finder's letter: '1' or a non-digit blue, any other digit purple.
QColor duoFoundChipColor(QChar found);

// New chat messages while the panel is closed, 0 … 99; none while it is open.
int duoNewMessageCount(int messages, int seen, bool open);
// A message is this user's own when its user_id (a number or a numeric text) is the user's id.
bool duoIsOwnMessage(const QJsonObject &message, std::optional<qint64> userId);

// A report goes out with a reason of at least 3 characters, or with block ticked.
bool duoReportSendable(const QString &reason, bool block);

// The Duo share link: the site's Duo address followed by the game id.
QString duoShareLink(const QString &duoBase, qint64 gameId);

// The move countdown's colour: pale yellow while 300 seconds or more remain, else the palette's
// wrong colour.
QColor duoCountdownColor(qint64 seconds);
