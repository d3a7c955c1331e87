#pragma once

#include "core/user_profile.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;

// The sheet that asks in which learned language a friend is challenged. With a friend's language
// set only that one can be chosen: the others are dimmed and a tap on one says why, leaving the
// sheet open.
class ChallengeLanguageSheet : public QWidget {
    Q_OBJECT
public:
    ChallengeLanguageSheet(QList<LearnLang> languages, std::optional<LearnLang> friendLanguage, QWidget *parent = nullptr);
    QList<LearnLang> languages() const { return m_languages; }
    // The option of a language (none when it is not offered).
    QWidget *option(LearnLang lang) const;
    // Whether an option is drawn fully opaque.
    bool isSelectable(LearnLang lang) const;
    void tap(LearnLang lang);

Q_SIGNALS:
    void chosen(LearnLang lang);

private:
    QList<LearnLang> m_languages;
    std::optional<LearnLang> m_friendLanguage;
    QList<QWidget *> m_options;
};

// Opens the language sheet at the bottom of the window; the chosen language, or none when it was
// dismissed.
QCoro::Task<std::optional<LearnLang>> showChallengeLanguageSheet(
    QWidget *context, QList<LearnLang> languages, std::optional<LearnLang> friendLanguage);

// The level choice of a duel over the shared level picker; none when it is dismissed.
QCoro::Task<std::optional<QString>> pickChallengeLevel(QWidget *context, QString initialLevel, LearnLang language,
    QStringList levels, std::optional<QString> confirmLabel = std::nullopt, std::optional<QString> title = std::nullopt);
