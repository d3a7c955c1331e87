#pragma once

#include "db/vocab_word.h"
#include "ui/learning/word_views/word_popup.h"
#include "ui/values/word_text.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// The text key of a tense or form kind (present → wf_present, ..., plural → wf_plural); any
// other key reads as the present.
QString tenseTextKey(const QString &tense);

// A word's part of speech as a small pill in the colour of its kind with the text of
// "wf_pos_" + pos; an empty box for none.
class PosBadge : public QWidget {
    Q_OBJECT
public:
    explicit PosBadge(QString pos, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }
    // The badge colour of a part of speech (grey for kinds the table does not know).
    static QColor colourFor(const QString &pos);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_colour;
};

// That the looked-up text is an inflected form of a base word: one line per match (the form,
// which speaks when tapped, "=", persons and tense, "form of" and the base word) and a hint.
// Nothing for no matches.
class WordFormNote : public QWidget {
    Q_OBJECT
public:
    WordFormNote(const QList<FormMatch> &matches, const QString &baseWord, QWidget *parent = nullptr);
    // The lines as read, one per match.
    QStringList lineTexts() const { return m_lines; }

private:
    QStringList m_lines;
};

// A verb's forms in a section opened by "wf_show_conj": regular or irregular, the auxiliary and
// the participle, a card per tense that has exactly six forms (the forms of the matches of that
// tense highlighted) and the imperative when its du form is given. A row speaks its form.
class WordFormsPanel : public QWidget {
    Q_OBJECT
public:
    explicit WordFormsPanel(const QJsonObject &conj, const QList<FormMatch> &matches = {}, QWidget *parent = nullptr);
    bool isOpen() const;
    void setOpen(bool open);
    // The tense keys shown, in order ("imperativ" last when shown).
    QStringList shownTenses() const { return m_tenses; }
    // The forms drawn highlighted, as tense|form.
    QStringList highlightedRows() const { return m_highlighted; }

private:
    QWidget *m_body;
    QStringList m_tenses;
    QStringList m_highlighted;
};

// A Chinese word to practise by hand: the word, its pinyin and meaning above a writing pad for its
// first 8 Han characters. Shown as a bottom sheet (openChineseWordSheet).
class ChineseWordSheet : public QWidget {
    Q_OBJECT
public:
    ChineseWordSheet(const QString &word, const QString &pinyin, const QString &meaning, QWidget *parent = nullptr);
    // The characters the pad is for.
    QString characters() const { return m_characters; }
    // The Han characters of a word, at most the first 8.
    static QString padCharacters(const QString &word);
    // The whole content's height, so the sheet opens tall enough for the pad's buttons; a window
    // too small for it scrolls.
    QSize sizeHint() const override;

private:
    QString m_characters;
    QWidget *m_content = nullptr;
};

// Opens the sheet at the bottom of context's window.
void openChineseWordSheet(QWidget *context, const QString &word, const QString &pinyin, const QString &meaning);
