#pragma once

#include "db/vocab_word.h"
#include "ui/kit/app_bar.h"
#include "vocab/local_read_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AppButton;
class QLineEdit;
class QVBoxLayout;

// What the edit dialog holds for one word; the dialog writes every change here, so the values
// outlive the dialog's widgets.
struct PersonalWordDraft {
    qint64 id = 0;
    QString word, plural, meaning, example, exampleTr;
    // "" for none.
    QString article;
    // "" for none.
    QString level;

    static PersonalWordDraft of(const VocabWord &word);
    // Save is offered only with a word and a meaning.
    bool canSave() const { return !word.trimmed().isEmpty() && !meaning.trimmed().isEmpty(); }
    // The vocab_custom_update body: texts trimmed, level null when none.
    QJsonObject updateBody() const;
};

// The card of the edit dialog: article chips (German only), level chips, the fields and cancel /
// save. Closes its overlay with true (save) or false (cancel).
class PersonalWordDialog : public QWidget {
    Q_OBJECT
public:
    PersonalWordDialog(std::shared_ptr<PersonalWordDraft> draft, bool german, bool chinese, QStringList levels,
        std::function<void(bool)> close, QWidget *parent = nullptr);
    AppButton *saveButton() const { return m_save; }
    AppButton *cancelButton() const { return m_cancel; }
    QLineEdit *field(const QString &name) const;

private:
    void rebuildChips();
    std::shared_ptr<PersonalWordDraft> m_draft;
    bool m_german, m_chinese;
    QStringList m_levels;
    QVBoxLayout *m_chipsBox;
    QWidget *m_chips = nullptr;
    AppButton *m_cancel;
    AppButton *m_save;
};

// The learner's own words: the add form's fields, the add request and the changes through the
// server, each followed by a quiet sync that replaces the local mirror the list is read from.
class PersonalWordsPageState : public QObject {
    Q_OBJECT
public:
    explicit PersonalWordsPageState(QWidget *screen, QObject *parent = nullptr);

    QString wordField, meaningField, exampleField;
    // The article of the next word, "" for none.
    QString article;
    bool busy() const { return m_busy; }

    QCoro::Task<void> addWord();
    QCoro::Task<void> editWord(VocabWord word);
    QCoro::Task<void> deleteWord(VocabWord word);

    // Opens the edit dialog and completes with true (save), false (cancel) or none (dismissed).
    // The dialog by default; tests may answer in its place.
    using EditDialog = std::function<QCoro::Task<std::optional<bool>>(std::shared_ptr<PersonalWordDraft>)>;
    void setEditDialog(EditDialog dialog) { m_dialog = std::move(dialog); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<std::optional<bool>> openDialog(std::shared_ptr<PersonalWordDraft> draft);
    QPointer<QWidget> m_screen;
    bool m_busy = false;
    EditDialog m_dialog;
};

// The learner's own words: a card to add one, then every word with edit and delete. Adding,
// editing and deleting need the server; offline the list stays readable.
class PersonalWordsPage : public TitledPage {
    Q_OBJECT
public:
    explicit PersonalWordsPage(QWidget *parent = nullptr);
    PersonalWordsPageState *state() const { return m_state; }
    // The words shown at the last build.
    const QList<VocabWord> &words() const { return m_words; }
    AppButton *addButton() const { return m_add; }
    QLineEdit *field(const QString &name) const;
    QWidget *content() const { return m_content; }
    void rebuild();

private:
    void scheduleRebuild();
    QWidget *buildAddCard();
    QWidget *buildWordCard(const VocabWord &word, bool online);

    PersonalWordsPageState *m_state;
    LocalReadGuard m_reads { QStringLiteral("personal words") };
    QVBoxLayout *m_box;
    QWidget *m_content = nullptr;
    AppButton *m_add = nullptr;
    QList<VocabWord> m_words;
    bool m_queued = false;
};
