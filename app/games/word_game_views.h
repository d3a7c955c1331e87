#pragma once

#include "core/app_enums.h"
#include "ui/learning/quiz_controls/word_game_look.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class WordPacksPage;
class StarPop;

// What a word-game lobby shows: header, level chips, the packs panel (signed-in learners only:
// a guest's lobby always comes from the device, so the panel's "results are sent later" would be
// false), and, with enough words, the daily banner and the mode cards; else wg_not_enough.
struct WordGameLobbyArgs {
    QString title;
    QString subtitle;
    QString level;
    QJsonObject lobby;
    std::function<void(const QString &level)> onLevelChanged;
    WordGameMode daily;
    QString dailyTitle;
    QString dailyText;
    QString dailyDoneText;
    // Built for each card: the banner's art at its right; none for no art.
    std::function<QWidget *()> decoration;
    QList<QColor> bannerColours;
    QColor bannerShadow;
    QList<WordGameModeEntry> modes;
    std::function<void(const QString &mode)> onPlay;
    std::function<void(const QString &mode)> onLeaderboard;
    // Built after the mode cards; none for nothing.
    std::function<QWidget *()> extra;
    // Mode cards a row (0: all in one row), the corner of their icon's watermark, the lines of
    // their subtitle, and the texts of the play button and of a lobby without enough words.
    int modesPerRow = 0;
    bool watermarkTop = false;
    int subtitleLines = 3;
    QString playKey = QStringLiteral("wg_play");
    QString notEnoughKey = QStringLiteral("wg_not_enough");
};

class WordGameLobbyCard : public QWidget {
    Q_OBJECT
public:
    explicit WordGameLobbyCard(WordGameLobbyArgs args, QWidget *parent = nullptr);
    const WordGameLobbyArgs &args() const { return m_args; }
    // The flames of the daily row (the lobby's streak, at most 5).
    int flameCount() const;
    WordPacksPage *packsPanel() const { return m_packs; }
    // A mode card of the row (title and play button), for tests and walks.
    QWidget *modeCard(const QString &mode) const;

private:
    void rebuild();
    QWidget *dailyBanner();
    QWidget *buildModeCard(const WordGameModeEntry &entry);

    WordGameLobbyArgs m_args;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    WordPacksPage *m_packs = nullptr;
};

// The FramedAvatar of a leaderboard row (avatar, frame, photo and user id) at a side.
QWidget *boardRowAvatar(const QJsonObject &row, int size);

// The end of a word-game round: the result card with stars popping in, pills and the game's
// own figures; the struggled words; the first 8 leaderboard rows; lobby and play again.
struct WordGameResultArgs {
    QColor accent;
    std::optional<QJsonObject> result; // none while the result is on its way
    QString title;
    int shownStars = 0;
    bool daily = false;
    // Built for the card: the game's row of figures; none for no row.
    std::function<QList<QWidget *>()> stats;
    QList<QJsonObject> missedWords;
    QList<QJsonObject> allWords;
    std::function<void()> onLobby;
    std::function<void()> onPlayAgain;
};

class WordGameResultView : public QWidget {
    Q_OBJECT
public:
    explicit WordGameResultView(WordGameResultArgs args, QWidget *parent = nullptr);
    // A new result (or none) rebuilds the view; the stars keep their count.
    void setResult(const std::optional<QJsonObject> &result);
    // Raises the stars shown; each star that reaches its turn pops in (elastic, 420 ms).
    void setShownStars(int shown);
    int shownStars() const { return m_args.shownStars; }
    const std::optional<QJsonObject> &result() const { return m_args.result; }
    // The result's stars held to 0..3.
    int resultStars() const;
    // Star k (1 to 3) as drawn: gold or faint, and its scale (0 before its turn).
    bool starGold(int k) const;
    qreal starScale(int k) const;
    // The pills shown, in order (their texts).
    QStringList pillTexts() const;
    int boardRowCount() const;
    // The rank texts of the board rows shown.
    QStringList rankTexts() const;
    bool hasPlayAgain() const;
    // The mascot's face: cheer at 3 shown stars, calm at 1 or 2, sorry at 0.
    QuoriReaction reaction() const;
    static QuoriReaction resultReaction(int shownStars);

    // Rank 1 to 3 as medals, else the rank in the UI language's digits.
    static QString rankText(qint64 rank);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    QWidget *resultCard();
    QWidget *boardCard(const QList<QJsonObject> &rows);

    WordGameResultArgs m_args;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    QList<StarPop *> m_stars;
    QPointer<class ReactionMascot> m_mascot;
    QStringList m_pills;
    QStringList m_ranks;
    bool m_playAgain = false;
};
