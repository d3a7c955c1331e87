#pragma once

#include "vocab/verbs/verb_data.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

// Who speaks a tapped verb or form: the narrator (TtsService) unless tests put in their own.
void setVerbSpeaker(std::function<void(const QString &)> speaker);
void speakVerbText(const QString &text);

// The child across the full width up to maxWidth, centred beyond it.
class VerbColumnBox : public QWidget {
    Q_OBJECT
public:
    VerbColumnBox(QWidget *child, int maxWidth, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    int m_maxWidth;
};

// A small pill in one colour: a 9 % tint behind the bold text and a 25 % tint as its border.
class VerbTintPill : public QWidget {
    Q_OBJECT
public:
    VerbTintPill(QString text, QColor color, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_color;
};

// "Learned" in the success colour or "Not learned" in the danger colour.
VerbTintPill *learnedPill(QWidget *context, bool learned);
// The regular pill in the success colour or the irregular one in the danger colour.
VerbTintPill *verbKindPill(const VerbEntry &verb);

// The verb's title (its display infinitive) with a speaker icon: a tap speaks the title.
class VerbTitleButton : public QWidget {
    Q_OBJECT
public:
    VerbTitleButton(const VerbEntry &verb, qreal pointSize, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    QString m_text;
};

// One person's row of a tense: the pronoun in a fixed column and the form beside it, left to right.
// An empty form shows the empty mark; a tap speaks the shown form (with the suffix) and nothing
// for an empty one.
class VerbFormRow : public QWidget {
    Q_OBJECT
public:
    VerbFormRow(QString pronoun, QString form, QString suffix, QString emptyMark, bool tappableWhenEmpty,
        QWidget *parent = nullptr);
    QString pronoun() const { return m_pronoun; }
    QString shownText() const { return m_shown; }
    bool isTappable() const { return m_tappable; }
    // What a tap speaks: the shown text, or "" for an empty form.
    QString spokenText() const { return m_spoken; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_pronoun, m_shown, m_spoken;
    bool m_tappable;
};

// A tense (or the imperative) as a bordered card: the speaker mark and the title in capitals, the
// usage note, then one row per person.
class VerbTenseSection : public QWidget {
    Q_OBJECT
public:
    VerbTenseSection(const VerbTense &tense, const QList<QPair<QString, QString>> &rows, QString suffix,
        QString emptyMark, bool tappableWhenEmpty, QWidget *parent = nullptr);
    QString key() const { return m_key; }
    QString title() const { return m_title; }
    QList<VerbFormRow *> rows() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_key, m_title;
};

// The sections of a verb in display order: the tenses (compact: only those the compact view
// shows), then the imperative when its du form is not empty.
QList<VerbTenseSection *> verbSections(
    const VerbEntry &verb, bool compactOnly, const QString &emptyMark, bool tappableWhenEmpty);

// "<label>: <value>", left to right, the value bold when asked.
QWidget *verbFactLine(const QString &labelKey, const QString &value, bool boldValue);

// The compact conjugation card of the dictionary's word page: title, speed button and meaning; the
// pill, auxiliary and participle; the five main tenses and the imperative. "-" stands for an empty
// form and cannot be tapped.
class VerbConjugationView : public QWidget {
    Q_OBJECT
public:
    explicit VerbConjugationView(VerbEntry verb, QWidget *parent = nullptr);
    const VerbEntry &verb() const { return m_verb; }
    VerbTitleButton *titleButton() const { return m_title; }
    QList<VerbTenseSection *> sections() const;
    // The meaning line shown, or "" when there is none.
    QString meaningLine() const;

private:
    VerbEntry m_verb;
    VerbTitleButton *m_title;
    QLabel *m_meaning = nullptr;
};
