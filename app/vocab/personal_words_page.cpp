/*
 * Shows the learner's own words on a page with a card to add one and buttons to edit or delete
 * each. The words come from ContentRepository and are read again on every rebuild. A change is
 * posted to the server, then AppState::sync is awaited, and only then does changed() ask for the
 * rebuild that shows it. Editing runs on a draft shared between the dialog, which writes into it,
 * and editWord, which sends it after a positive answer. Signals from the state, the app state and
 * the UI language are joined into one deferred rebuild. Offline, the words stay listed but the
 * add, edit and delete buttons have no handler.
 */
#include "vocab/personal_words_page.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "state/app_state.h"
#include "db/content_repository.h"
#include "ui/app_state_scope.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/levels.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Upper limit for the width of the content column, so the cards stop growing in a wide window.
constexpr int kPersonalWordsColumn = 760;

// One choice of article: value is what gets stored and posted, label is what the button or chip
// shows.
struct PersonalArticle {
    const char *value;
    const char *label;
};
// The first entry means no article. Its dash lies outside Latin-1, which is why the labels are
// read with fromUtf8 while the plain values can use fromLatin1.
constexpr PersonalArticle kPersonalArticles[] = { { "", "—" }, { "der", "der" }, { "die", "die" }, { "das", "das" } };

// Builds one text field, used by both the add card and the edit dialog. The direction comes from
// the caller, because it depends on the language of the content and not on that of the UI.
QLineEdit *personalWordsField(const QString &name, const QString &placeholderKey, const QString &text, bool ltr,
    std::function<void(const QString &)> onChange)
{
    const Palette &pal = appPalette();
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(textFor(placeholderKey));
    edit->setAccessibleName(edit->placeholderText());
    // Comes before the connect below, so putting in the starting text does not count as an edit
    // and onChange is not called.
    edit->setText(text);
    edit->setFont(kit::font(14));
    edit->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
    // Without AlignAbsolute Qt would swap left and right in a right-to-left field, and the Persian
    // text would start at the wrong edge.
    edit->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 12px; padding: 4px 10px; }")
                            .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    QObject::connect(edit, &QLineEdit::textChanged, edit, std::move(onChange));
    return edit;
}

// Decides whether the add card offers articles. It is asked again at each build of that card, so
// the row follows the current learning language.
bool personalWordsGerman()
{
    return readAppState().currentLearnLang() == LearnLang::de;
}

} // namespace

// ---- draft

PersonalWordDraft PersonalWordDraft::of(const VocabWord &word)
{
    // A copy to edit, so leaving the dialog without saving has no effect on the word. A word
    // without a translation gets an empty meaning, and Save stays off until one is typed.
    PersonalWordDraft d;
    d.id = word.id;
    d.word = word.wordDe;
    d.plural = word.plural;
    d.meaning = word.trFa.value_or(QString());
    d.example = word.exDe;
    d.exampleTr = word.exFa;
    d.article = word.article;
    d.level = word.level;
    return d;
}

// Sends every field of the draft, including those the dialog did not offer: a Chinese word has no
// plural field there, and its plural goes back as it was read, apart from trimming.
QJsonObject PersonalWordDraft::updateBody() const
{
    // Pressing the chosen level chip again leaves the level empty, and that is posted as JSON null
    // instead of an empty text.
    return QJsonObject {
        { "id", id },
        { "word_de", word.trimmed() },
        { "article", article },
        { "plural", plural.trimmed() },
        { "translation_fa", meaning.trimmed() },
        { "example_de", example.trimmed() },
        { "example_fa", exampleTr.trimmed() },
        { "level", level.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(level) },
    };
}

// ---- dialog

PersonalWordDialog::PersonalWordDialog(std::shared_ptr<PersonalWordDraft> draft, bool german, bool chinese,
    QStringList levels, std::function<void(bool)> close, QWidget *parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
    , m_german(german)
    , m_chinese(chinese)
    , m_levels(std::move(levels))
{
    setObjectName(QStringLiteral("personalWordDialog"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    QLabel *title = kit::label(textFor(QStringLiteral("fc_edit_title")), 17, 900, pal.text);
    title->setObjectName(QStringLiteral("title"));
    col->addWidget(title);
    // A fixed holder for the chips. rebuildChips() replaces only what is inside it, so the text
    // fields below keep their cursor and focus when a chip is chosen.
    auto *chipsHost = new QWidget;
    m_chipsBox = new QVBoxLayout(chipsHost);
    m_chipsBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(chipsHost);
    // The field handlers share ownership of the draft instead of going through the dialog.
    // editWord holds it too and reads it after the dialog has closed.
    std::shared_ptr<PersonalWordDraft> d = m_draft;
    QPointer<PersonalWordDialog> self(this);
    col->addWidget(personalWordsField(QStringLiteral("fcEditWord"), QStringLiteral("fc_word_de"), d->word, true,
        [d](const QString &t) { d->word = t; }));
    if (!m_chinese)
        col->addWidget(personalWordsField(QStringLiteral("fcEditPlural"), QStringLiteral("fc_plural"), d->plural, true,
            [d](const QString &t) { d->plural = t; }));
    col->addWidget(personalWordsField(QStringLiteral("fcEditMeaning"), QStringLiteral("fc_word_fa"), d->meaning, false,
        [d](const QString &t) { d->meaning = t; }));
    col->addWidget(personalWordsField(QStringLiteral("fcEditExample"), QStringLiteral("fc_example"), d->example, true,
        [d](const QString &t) { d->example = t; }));
    col->addWidget(personalWordsField(QStringLiteral("fcEditExampleTr"), QStringLiteral("fc_example_tr"), d->exampleTr,
        false, [d](const QString &t) { d->exampleTr = t; }));
    col->addSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_cancel = new AppButton(
        textFor(QStringLiteral("tclips_cancel")), [close] { close(false); }, BtnKind::secondary);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setExpand(true);
    // Starts without a handler; updateSave below gives it one as soon as the draft can be saved.
    m_save = new AppButton(textFor(QStringLiteral("tclips_save")), {}, BtnKind::primary);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setExpand(true);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_save, 1);
    col->addLayout(row);
    // Save is live only while the word and its meaning are filled in: a blank one cannot close the
    // dialog and lose the other changes.
    const auto updateSave = [self, close] {
        if (!self)
            return;
        if (self->m_draft->canSave())
            self->m_save->setOnPressed([close] { close(true); });
        else
            self->m_save->setOnPressed({});
    };
    // Must come after all fields are in the layout, since findChildren sees only those. Qt calls
    // slots in the order they were connected, so each field's own handler has already written the
    // new text into the draft when updateSave tests it.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, updateSave);
    // The starting texts were set before anything was connected, so Save needs this first call to
    // match them.
    updateSave();
    setMinimumWidth(340);
    rebuildChips();
}

// Null when the dialog has no such field, as with "fcEditPlural" for Chinese.
QLineEdit *PersonalWordDialog::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

// Builds the article and level chips anew from the draft. A chip gets its selected look when it is
// created, so each choice leads back here. The constructor makes the first call.
void PersonalWordDialog::rebuildChips()
{
    kit::dropWidget(m_chips);
    // Needed only to name the levels; which rows appear was fixed when the dialog was created.
    const LearnLang lang = m_chinese ? LearnLang::zh : readAppState().currentLearnLang();
    m_chips = new QWidget;
    auto *col = new QVBoxLayout(m_chips);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    QPointer<PersonalWordDialog> self(this);
    if (m_german) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("fcEditArticles"));
        auto *flow = new FlowLayout(row, 8, 8);
        for (const PersonalArticle &a : kPersonalArticles) {
            const QString value = QString::fromLatin1(a.value);
            auto *tag
                = new LevelTag(QString::fromUtf8(a.label), m_draft->article == value, std::nullopt, [self, value] {
                      if (!self)
                          return;
                      // Pressing the chosen article again keeps it, unlike a level; only the dash
                      // chip takes the article away.
                      self->m_draft->article = value;
                      // Put off to the event loop because the rebuild drops the very chip whose
                      // handler is running. With self as the timer's context, the call also lapses
                      // if the dialog is destroyed first.
                      QTimer::singleShot(0, self, [self] {
                          if (self)
                              self->rebuildChips();
                      });
                  });
            tag->setObjectName(QStringLiteral("fcEditArticle_") + (value.isEmpty() ? QStringLiteral("none") : value));
            tag->setProperty("selected", m_draft->article == value);
            flow->addWidget(tag);
        }
        col->addWidget(row);
    }
    // Without levels to choose from, the row is left out and the draft keeps the level it came
    // with.
    if (!m_levels.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("fcEditLevels"));
        auto *flow = new FlowLayout(row, 8, 8);
        for (const QString &level : std::as_const(m_levels)) {
            auto *tag = new LevelTag(
                hskLevelName(level, lang), m_draft->level == level, levelColorWarm(level), [self, level] {
                    if (!self)
                        return;
                    // The chosen chip again clears the level.
                    self->m_draft->level = self->m_draft->level == level ? QString() : level;
                    QTimer::singleShot(0, self, [self] {
                        if (self)
                            self->rebuildChips();
                    });
                });
            tag->setObjectName(QStringLiteral("fcEditLevel_") + level);
            tag->setProperty("selected", m_draft->level == level);
            tag->setProperty("label", hskLevelName(level, lang));
            flow->addWidget(tag);
        }
        col->addWidget(row);
    }
    m_chipsBox->addWidget(m_chips);
    m_chips->show();
}

// ---- state

PersonalWordsPageState::PersonalWordsPageState(QWidget *screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{ }

// Posts the add card's content as a new word. It is started from a button that does not wait for
// it, so it reports success and request failures itself through toasts and changed().
QCoro::Task<void> PersonalWordsPageState::addWord()
{
    const QString word = wordField.trimmed();
    const QString meaning = meaningField.trimmed();
    // The trimmed texts are tested, so a field with only spaces counts as empty.
    if (word.isEmpty() || meaning.isEmpty()) {
        showToast(m_screen, textFor(QStringLiteral("fc_add_required")), true);
        co_return;
    }
    // m_busy covers both the request and the sync after it; a second press in that time is ignored
    // instead of posting the word again.
    if (m_busy)
        co_return;
    QPointer<PersonalWordsPageState> self(this);
    m_busy = true;
    Q_EMIT changed();
    const QJsonObject body { { "word_de", word }, { "translation_fa", meaning }, { "article", article },
        { "example_de", exampleField.trimmed() } };
    // Lets the follow-up run outside the try, so the catch covers the request alone and a later
    // error is not reported as a failed add.
    bool added = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("vocab_custom_add"), body);
        added = true;
    } catch (...) {
        // The order matters: m_screen is a member and may be read only after self has shown that
        // the state still exists.
        if (self && m_screen)
            showApiError(m_screen, std::current_exception());
    }
    if (!self)
        co_return;
    if (added) {
        // Runs only after success, so a failed add keeps the typed text. The article is not reset
        // and stays chosen for the next word.
        wordField.clear();
        meaningField.clear();
        exampleField.clear();
        if (m_screen) {
            showToast(m_screen, textFor(QStringLiteral("fc_added")));
            // The page lists what the repository holds, not the answer to the request, so the sync
            // is awaited before the final changed().
            co_await AppState::instance().sync(true);
            if (!self)
                co_return;
        }
    }
    // Reached after success and failure alike, so the Add button leaves its loading state either
    // way.
    m_busy = false;
    Q_EMIT changed();
}

// Shows the edit dialog and waits for its answer: true for Save, false for Cancel, none when the
// overlay ended without a result or there is no screen to show it on.
QCoro::Task<std::optional<bool>> PersonalWordsPageState::openDialog(std::shared_ptr<PersonalWordDraft> draft)
{
    // When m_dialog is set it answers in place of the modal dialog and gets the same draft to
    // change.
    if (m_dialog) {
        const std::optional<bool> answer = co_await m_dialog(draft);
        co_return answer;
    }
    if (!m_screen)
        co_return std::nullopt;
    const AppState &app = readAppState();
    const LearnLang lang = app.currentLearnLang();
    // The dialog closes its overlay, which exists only once the dialog does.
    auto overlayRef = std::make_shared<QPointer<ModalOverlay>>();
    // The callback takes overlayRef by shared pointer: it is still empty while the dialog is being
    // built and is filled right after the overlay exists, before any button can be pressed.
    auto *content = new PersonalWordDialog(
        draft, lang == LearnLang::de, lang == LearnLang::zh, app.allowedLevels(lang), [overlayRef](bool saved) {
            if (*overlayRef)
                (*overlayRef)->finish(saved);
        });
    auto *overlay = new ModalOverlay(m_screen->window(), content, ModalOverlay::Placement::centre, 480);
    *overlayRef = overlay;
    const QVariant result = co_await runModal(overlay);
    // An invalid QVariant means no button gave an answer; toBool() alone would turn it into false,
    // the same as Cancel.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

// The word is taken by value, so the coroutine has its own copy even if a rebuild removes the card
// that started it while the dialog is open.
QCoro::Task<void> PersonalWordsPageState::editWord(VocabWord word)
{
    QPointer<PersonalWordsPageState> self(this);
    auto draft = std::make_shared<PersonalWordDraft>(PersonalWordDraft::of(word));
    const std::optional<bool> saved = co_await openDialog(draft);
    // An empty optional also compares unequal to true, so Cancel and a dialog closed without an
    // answer both end here.
    if (!self || !m_screen || saved != true)
        co_return;
    // Tested again because the answer may come from m_dialog, which is not bound to the dialog's
    // rule for Save.
    if (!draft->canSave()) {
        showToast(m_screen, textFor(QStringLiteral("fc_add_required")), true);
        co_return;
    }
    bool done = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("vocab_custom_update"), draft->updateBody());
        done = true;
    } catch (...) {
        if (self && m_screen)
            showApiError(m_screen, std::current_exception());
    }
    // A failure has already been shown in the catch. The draft is not kept, so the next edit
    // starts from the stored word again.
    if (!done || !self || !m_screen)
        co_return;
    showToast(m_screen, textFor(QStringLiteral("fc_saved")));
    co_await AppState::instance().sync(true);
    if (self)
        Q_EMIT changed();
}

// Asks with the word as the message and posts only its id. The card disappears through the sync
// and the rebuild after it, not by being removed here.
QCoro::Task<void> PersonalWordsPageState::deleteWord(VocabWord word)
{
    QPointer<PersonalWordsPageState> self(this);
    const bool yes = co_await confirmDialog(m_screen, textFor(QStringLiteral("fc_delete_title")), word.displayWord(),
        true, textFor(QStringLiteral("remove")));
    if (!yes || !self || !m_screen)
        co_return;
    const QJsonObject body { { "id", word.id } };
    bool done = false;
    try {
        co_await ApiClient::instance().post(QStringLiteral("vocab_custom_delete"), body);
        done = true;
    } catch (...) {
        if (self && m_screen)
            showApiError(m_screen, std::current_exception());
    }
    if (!done || !self || !m_screen)
        co_return;
    co_await AppState::instance().sync(true);
    if (self)
        Q_EMIT changed();
}

// ---- page

PersonalWordsPage::PersonalWordsPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("fc_personal")), new QWidget, parent)
    , m_state(new PersonalWordsPageState(this, this))
{
    setObjectName(QStringLiteral("personalWordsPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // All later updates go through scheduleRebuild, because changed() can come from a button
    // inside the content that a rebuild drops.
    connect(m_state, &PersonalWordsPageState::changed, this, &PersonalWordsPage::scheduleRebuild);
    appStateOf(this, [this] { scheduleRebuild(); });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &PersonalWordsPage::scheduleRebuild);
    // The first build is direct, so the page has its content before the event loop runs.
    rebuild();
}

// Three requests in a row start one timer and cause one rebuild. If rebuild() runs directly before
// the timer fires, m_queued is already false and the timer does nothing.
void PersonalWordsPage::scheduleRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_queued)
            rebuild();
    });
}

// Searches the content of the latest rebuild, so ask again after each one instead of keeping the
// pointer.
QLineEdit *PersonalWordsPage::field(const QString &name) const
{
    return m_content ? m_content->findChild<QLineEdit *>(name) : nullptr;
}

void PersonalWordsPage::rebuild()
{
    m_queued = false;
    // Set at every build, since a change of UI language also ends up here and the constructor's
    // title would stay in the old one.
    appBar()->setTitle(textFor(QStringLiteral("fc_personal")));
    const Palette &pal = appPalette();
    // Read once for the whole list, so all word cards of one build agree on whether they can be
    // edited.
    const bool online = readAppState().online();
    m_words = m_reads.read(
        this, [] { return ContentRepository::instance().personalVocabAll(); }, QList<VocabWord>());
    kit::dropWidget(m_content);
    // Pointed into the content just dropped; buildAddCard() sets it again.
    m_add = nullptr;

    auto *column = new QWidget;
    column->setMaximumWidth(kPersonalWordsColumn);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(buildAddCard());
    QLabel *heading = kit::label(
        textFor(QStringLiteral("fc_my_words"), { { QStringLiteral("n"), qint64(m_words.size()) } }), 16, 800, pal.text);
    heading->setObjectName(QStringLiteral("fcMyWords"));
    col->addSpacing(4);
    col->addWidget(heading);
    if (m_words.isEmpty()) {
        QLabel *none = kit::label(textFor(QStringLiteral("fc_personal_empty")), 13, 500, pal.textMuted);
        none->setObjectName(QStringLiteral("fcPersonalEmpty"));
        none->setWordWrap(true);
        col->addWidget(none);
    }
    for (const VocabWord &w : std::as_const(m_words))
        col->addWidget(buildWordCard(w, online));
    // Takes up the spare height, so a short list stays at the top instead of being spread out.
    col->addStretch(1);

    QScrollArea *scroll = centredScrollColumn(column, 16, 12, 16, 28);
    m_content = scroll;
    m_box->addWidget(m_content);
    m_content->show();
}

QWidget *PersonalWordsPage::buildAddCard()
{
    const Palette &pal = appPalette();
    PersonalWordsPageState *s = m_state;
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(kit::label(textFor(QStringLiteral("fc_add_title")), 16, 800, pal.text));
    if (personalWordsGerman()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("fcArticles"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (const PersonalArticle &a : kPersonalArticles) {
            const QString value = QString::fromLatin1(a.value);
            auto *b = new AppButton(
                QString::fromUtf8(a.label),
                [s, value] {
                    // The choice goes into the state, and changed() leads to a deferred rebuild
                    // that draws the chosen button as primary. Typed text survives it, as the
                    // fields below are filled from the state.
                    s->article = value;
                    Q_EMIT s->changed();
                },
                s->article == value ? BtnKind::primary : BtnKind::secondary);
            b->setSmall(true);
            b->setObjectName(QStringLiteral("fcArticle_") + (value.isEmpty() ? QStringLiteral("none") : value));
            line->addWidget(b);
        }
        line->addStretch(1);
        col->addWidget(row);
    }
    col->addWidget(personalWordsField(QStringLiteral("fcWordDe"), QStringLiteral("fc_word_de"), s->wordField, true,
        [s](const QString &t) { s->wordField = t; }));
    col->addWidget(personalWordsField(QStringLiteral("fcWordFa"), QStringLiteral("fc_word_fa"), s->meaningField, false,
        [s](const QString &t) { s->meaningField = t; }));
    col->addWidget(personalWordsField(QStringLiteral("fcExample"), QStringLiteral("fc_example"), s->exampleField, true,
        [s](const QString &t) { s->exampleField = t; }));
    // Offline the button shows the need for a connection as its text and has no handler, so no
    // request can start from here.
    if (readAppState().online()) {
        m_add = new AppButton(textFor(QStringLiteral("fc_add")), [s] { auto run = s->addWord(); });
        m_add->setLoading(s->busy());
    } else {
        m_add = new AppButton(textFor(QStringLiteral("needs_internet")), {});
    }
    m_add->setObjectName(QStringLiteral("fcAdd"));
    m_add->setIconName(QStringLiteral("add"));
    col->addWidget(m_add, 0, Qt::AlignLeading);
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16), 20);
    card->setObjectName(QStringLiteral("fcAddCard"));
    return card;
}

QWidget *PersonalWordsPage::buildWordCard(const VocabWord &word, bool online)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *texts = new QWidget;
    auto *col = new QVBoxLayout(texts);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    QLabel *shown = kit::label(word.displayWord(), 15, 800, pal.text);
    shown->setObjectName(QStringLiteral("fcWordShown"));
    shown->setLayoutDirection(Qt::LeftToRight);
    // Left to right, at the reading start of the card.
    shown->setAlignment((uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    col->addWidget(shown);
    // A word without a translation shows an empty line here.
    QLabel *meaning = kit::label(word.trFa.value_or(QString()), 13, 500, pal.textSecondary);
    meaning->setObjectName(QStringLiteral("fcWordMeaning"));
    meaning->setWordWrap(true);
    col->addWidget(meaning);
    row->addWidget(texts, 1);
    PersonalWordsPageState *s = m_state;
    // The lambdas copy the word: the reference points into m_words, which the next rebuild
    // replaces. Offline the button gets an empty handler and is disabled as well.
    auto *edit = new IconButton(QStringLiteral("edit"), textFor(QStringLiteral("fc_edit_title")),
        online ? std::function<void()>([s, word] { auto run = s->editWord(word); }) : std::function<void()>(), nullptr,
        36);
    edit->setObjectName(QStringLiteral("fcEdit"));
    edit->setEnabled(online);
    auto *remove = new IconButton(QStringLiteral("delete"), textFor(QStringLiteral("remove")),
        online ? std::function<void()>([s, word] { auto run = s->deleteWord(word); }) : std::function<void()>(),
        nullptr, 36);
    remove->setObjectName(QStringLiteral("fcDelete"));
    remove->setIconColor(pal.wrong);
    remove->setEnabled(online);
    row->addWidget(edit, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    auto *card = new AppCard(inner, QMargins(14, 10, 10, 10), 16);
    card->setObjectName(QStringLiteral("fcWordCard"));
    // Lets a card be matched to its word, as all cards share one object name.
    card->setProperty("wordId", word.id);
    return card;
}
