#pragma once

#include "core/learn_lang_display.h"
#include "core/user_profile.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

// The chooser's state: the language being applied, none until a card is tapped.
class LearnLangChooserState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::optional<LearnLang> applying() const { return m_applying; }
    // Applies the tapped language unless one is being applied already. A failure shows its text
    // and lets the user tap again.
    QCoro::Task<void> choose(LearnLang lang, QWidget *context);

Q_SIGNALS:
    void changed();

private:
    std::optional<LearnLang> m_applying;
};

// The choice of the language to learn, one card per language.
class LearnLangChooserPage : public QWidget {
    Q_OBJECT
public:
    explicit LearnLangChooserPage(QWidget *parent = nullptr);
    LearnLangChooserState *state() const { return m_state; }
    // The card of a language (named "chooseLang" + code).
    QWidget *card(LearnLang lang) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    LearnLangChooserState *m_state;
    QWidget *m_body = nullptr;
};
