#pragma once

#include "db/content_repository.h"
#include "ui/kit/app_bar.h"
#include "vocab/verbs/verb_data.h"

#include <QObject>
#include <QWidget>
#include <optional>

class AppButton;
class QScrollArea;
class QVBoxLayout;
class TileGrid;
class VerbTintPill;

// The verb's word in the local vocabulary (through the verb index) and its two grades. A grade
// writes the word's spaced-repetition progress and queues the answer for the server in a row of
// kind "vocab" (only a signed-in learner's answer is kept; a guest's empty row goes at once).
// Database failures of a grade reach the caller; the entry is then left as it was.
class VerbCardState : public QObject {
    Q_OBJECT
public:
    explicit VerbCardState(QString inf, QObject *parent = nullptr);

    // Looks the verb up in a fresh verb index; no entry, or any failure, keeps none.
    void loadEntry();
    const std::optional<ContentRepository::VerbIndexEntry> &entry() const { return m_entry; }
    // strength (none as 0) above 0, and whether the word has progress at all.
    bool learned() const;
    bool hasProgress() const;
    // know: "good", else "again".
    void grade(bool know);

Q_SIGNALS:
    void changed();

private:
    QString m_inf;
    std::optional<ContentRepository::VerbIndexEntry> m_entry;
};

// The flashcard box of a verb: whether it is learned, and "I learned it" / "Not yet". Takes no room
// when the verb is not in the local vocabulary. A failing grade is reported and shown as a toast,
// and the box stays as it was.
class VerbCard : public QWidget {
    Q_OBJECT
public:
    explicit VerbCard(VerbEntry verb, QWidget *parent = nullptr);
    VerbCardState *state() const { return m_state; }
    AppButton *knowButton() const { return m_know; }
    AppButton *notYetButton() const { return m_notYet; }
    // The learned pill shown, or null.
    VerbTintPill *pill() const { return m_pill; }
    void gradeFromScreen(bool know);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void rebuild();

    VerbEntry m_verb;
    VerbCardState *m_state;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    AppButton *m_know = nullptr;
    AppButton *m_notYet = nullptr;
    VerbTintPill *m_pill = nullptr;
};

// The full page of a verb: back link, header with title, meaning, pill, auxiliary and participle,
// its flashcard box, then the seven tenses and the imperative in one or two columns (two from a
// width of 560). "—" stands for an empty form.
class VerbDetailPage : public TitledPage {
    Q_OBJECT
public:
    explicit VerbDetailPage(VerbEntry verb, QWidget *parent = nullptr);
    const VerbEntry &verb() const { return m_verb; }
    TileGrid *grid() const { return m_grid; }
    VerbCard *card() const { return m_card; }
    QWidget *content() const { return m_content; }
    void goBack();

private:
    void rebuild();

    VerbEntry m_verb;
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    TileGrid *m_grid = nullptr;
    VerbCard *m_card = nullptr;
};
