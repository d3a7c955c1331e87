#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// A word's part of speech as a small pill with the text of "wf_pos_" + pos; an empty box for an
// empty one.
class PosBadge : public QWidget {
    Q_OBJECT
public:
    explicit PosBadge(QString pos, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

// The synonym and antonym chips of a word under "syn_label" and "ant_label"; nothing for two
// empty lists.
class SynonymsView : public QWidget {
    Q_OBJECT
public:
    SynonymsView(const QStringList &synonyms, const QStringList &antonyms, QWidget *parent = nullptr);
};

// A verb's forms in a section opened by "wf_show_conj": regular or irregular, the auxiliary,
// the past participle and the imperative. conj is the word's forms map as JSON text.
class WordFormsPanel : public QWidget {
    Q_OBJECT
public:
    explicit WordFormsPanel(const QString &conj, QWidget *parent = nullptr);
    bool isOpen() const;
    void setOpen(bool open);

private:
    QWidget *m_body;
};
