#pragma once

#include "core/user_profile.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// A small rounded chip naming a language; the selected one is tinted with the accent.
class LangChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    LangChoiceChip(QString code, QString label, bool selected, QWidget *parent = nullptr);
    QString code() const { return m_code; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_code;
    bool m_selected;
};

// Chips laid out in rows that wrap at the width, 6 px apart both ways, from the reading start.
class LangChipWrap : public QWidget {
    Q_OBJECT
public:
    explicit LangChipWrap(QWidget *parent = nullptr);
    void addChip(LangChoiceChip *chip);
    QList<LangChoiceChip *> chips() const { return m_chips; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    int place(int width, bool apply) const;
    QList<LangChoiceChip *> m_chips;
};

// One of the learned-language switcher's four equal chips, in the language's own colour.
class LearnLangSwitchChip : public LangChoiceChip {
    Q_OBJECT
public:
    LearnLangSwitchChip(LearnLang lang, bool selected, QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_colour;
};

// The switch of the learned language in the side drawer: a caption over four equal chips with
// the languages' own names, the current one tinted in its colour; every tap, also on the current
// one, asks the app state to switch.
class LearnLangSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit LearnLangSwitcher(QWidget *parent = nullptr);
    QList<LangChoiceChip *> chips() const;
    QString caption() const;

private:
    void rebuild();
    class QLabel *m_caption = nullptr;
    QList<LangChoiceChip *> m_chips;
};
