/*
 * Draws the panel of the learner's own idioms and runs its server calls as coroutines on a
 * separate state object. The fields write each edit into the state, the buttons start its
 * coroutines, and these report back through changed(), which the panel turns into one deferred
 * rebuild of its whole content. Adding and deleting do not edit the list themselves: they post and
 * then load it again. The state is a child of the panel and also uses it as the screen for toasts
 * and dialogs, so code resuming after a request checks guarded pointers first.
 */
#include "vocab/personal_idioms_panel.h"

#include "api/api_client.h"
#include "api/api_errors.h"
#include "core/ui_language_state.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A count closing one of the panel's texts: Persian digits in Persian, Latin ones otherwise.
QString idiomsPanelCount(int count)
{
    return uiLang() == Lang::fa ? localizeDigits(count) : QString::number(count);
}

// An item's text field in its text form (a number shows as its digits).
QString idiomsPanelText(const QJsonObject &item, const char *key)
{
    const QJsonValue v = item.value(QLatin1String(key));
    // A whole number loses its decimal part: 12.0 equals double(12) and gives "12", while 2.5
    // differs from double(2) and keeps its fraction.
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    return asText(v);
}

QLineEdit *idiomsPanelField(const QString &name, const QString &placeholder, const QString &text, bool ltr,
    std::function<void(const QString &)> onChange)
{
    const Palette &pal = appPalette();
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(placeholder);
    // Set before textChanged is connected, so filling the field during a rebuild does not call
    // onChange.
    edit->setText(text);
    edit->setFont(kit::font(14));
    edit->setLayoutDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
    // AlignAbsolute stops Qt from mirroring the alignment; without it AlignRight in a
    // right-to-left field would put the text at the left edge.
    edit->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: 12px; padding: 4px 10px; }")
                            .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    QObject::connect(edit, &QLineEdit::textChanged, edit, std::move(onChange));
    return edit;
}

} // namespace

// ---- state

PersonalIdiomsPanelState::PersonalIdiomsPanelState(QWidget *screen, IdiomReviewFn onReview, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
    , m_onReview(std::move(onReview))
{ }

// Fetches the whole list and replaces m_idioms with it. Request failures are handled inside, so
// addIdiom and deleteIdiom await it without a try.
QCoro::Task<void> PersonalIdiomsPanelState::loadIdioms()
{
    QPointer<PersonalIdiomsPanelState> self(this);
    std::optional<QList<QJsonObject>> items;
    // Kept instead of handled in the catch, so success and failure first pass the same check that
    // the state and its screen still exist.
    std::exception_ptr failure;
    try {
        const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("idiom_custom_list"));
        items = asMapItems(data.toObject().value(QStringLiteral("items")));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_screen)
        co_return;
    if (failure) {
        // An empty list rather than none, because the panel shows its loading view for as long as
        // there is none.
        m_idioms = QList<QJsonObject>();
        Q_EMIT changed();
        showToast(m_screen, errorText(failure), true);
        co_return;
    }
    m_idioms = *items;
    Q_EMIT changed();
}

// Posts the form as a new idiom. All three fields are read before the wait, so typing during the
// request does not change what is sent.
QCoro::Task<void> PersonalIdiomsPanelState::addIdiom()
{
    const QString idiom = idiomField.trimmed();
    const QString meaning = meaningField.trimmed();
    if (idiom.isEmpty() || meaning.isEmpty()) {
        showToast(m_screen,
            uiText("اصطلاح و معنی‌اش را بنویس.", "Enter the idiom and its meaning.",
                "Gib die Redewendung und die Bedeutung ein."),
            true);
        co_return;
    }
    // A press during a running add is dropped; otherwise the same idiom could be posted twice.
    if (m_busy)
        co_return;
    QPointer<PersonalIdiomsPanelState> self(this);
    m_busy = true;
    Q_EMIT changed();
    const QJsonObject body { { "word_de", idiom }, { "translation_fa", meaning },
        { "example_de", exampleField.trimmed() } };
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(QStringLiteral("idiom_custom_add"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Clearing only on success leaves the typed text in place for another try after a failure.
    if (!failure) {
        idiomField.clear();
        meaningField.clear();
        exampleField.clear();
        if (m_screen) {
            showToast(m_screen, uiText("اضافه شد.", "Added.", "Hinzugefügt."));
            // m_busy stays set through this reload, so another add cannot start before it has
            // ended.
            co_await loadIdioms();
            if (!self)
                co_return;
        }
    } else if (m_screen) {
        showToast(m_screen, errorText(failure), true);
    }
    if (!m_screen)
        co_return;
    m_busy = false;
    Q_EMIT changed();
}

// Takes the item by value: the coroutine keeps its own copy across the dialog and the request,
// while a rebuild may remove the row that started it.
QCoro::Task<void> PersonalIdiomsPanelState::deleteIdiom(QJsonObject item)
{
    QPointer<PersonalIdiomsPanelState> self(this);
    // Outside the co_await: GCC 12 cannot take the literals inside one.
    const QString title = uiText("حذف این اصطلاح؟", "Delete this idiom?", "Diese Redewendung löschen?");
    const QString message = idiomsPanelText(item, "word_de");
    const bool yes = co_await confirmDialog(m_screen, title, message, true, textFor(QStringLiteral("remove")));
    if (!yes || !self || !m_screen)
        co_return;
    const QJsonObject body { { "id", item.value(QStringLiteral("id")) } };
    std::exception_ptr failure;
    try {
        co_await ApiClient::instance().post(QStringLiteral("idiom_custom_delete"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_screen)
        co_return;
    if (failure) {
        showToast(m_screen, errorText(failure), true);
        co_return;
    }
    co_await loadIdioms();
}

// Hands the loaded idioms as cards to the review function. Before the first load has ended the
// card list is empty, and without a review function nothing happens.
QCoro::Task<void> PersonalIdiomsPanelState::reviewIdioms()
{
    QList<VocabWord> cards;
    for (const QJsonObject &item : m_idioms.value_or(QList<QJsonObject>()))
        cards << VocabWord::fromIdiomJson(item);
    if (m_onReview)
        co_await m_onReview(cards, PersonalIdiomsPanel::reviewTitle());
}

// ---- panel

PersonalIdiomsPanel::PersonalIdiomsPanel(IdiomReviewFn onReview, QWidget *parent)
    : QWidget(parent)
    , m_state(new PersonalIdiomsPanelState(this, std::move(onReview), this))
{
    setObjectName(QStringLiteral("personalIdiomsPanel"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    // Queued rather than rebuilt directly: addIdiom emits changed() while the Add button's handler
    // is still running, and a rebuild there would drop that button.
    connect(m_state, &PersonalIdiomsPanelState::changed, this, &PersonalIdiomsPanel::scheduleRebuild);
    rebuild();
    // The rebuild above shows the loading view, as no list exists yet. The load goes on after this
    // Task object is destroyed, as QCoro tasks do.
    auto load = m_state->loadIdioms();
}

// The texts open a bracket that is closed here after the count: 3 reads "Review my idioms (3)" in
// English.
QString PersonalIdiomsPanel::reviewButtonText(int count)
{
    return uiText("مرور اصطلاحات من (", "Review my idioms (", "Meine Redewendungen üben (") + idiomsPanelCount(count)
        + QLatin1Char(')');
}

QString PersonalIdiomsPanel::listHeadingText(int count)
{
    return uiText("اصطلاحات من (", "My idioms (", "Meine Redewendungen (") + idiomsPanelCount(count) + QLatin1Char(')');
}

QString PersonalIdiomsPanel::reviewTitle()
{
    return uiText("اصطلاحات من", "My idioms", "Meine Redewendungen");
}

// Looks only in the current content; a rebuild replaces the fields, so do not keep the pointer
// beyond it.
QLineEdit *PersonalIdiomsPanel::field(const QString &name) const
{
    return m_content ? m_content->findChild<QLineEdit *>(name) : nullptr;
}

// Joins several changed() signals into one rebuild on a later turn of the event loop. A direct
// rebuild() in the meantime clears m_queued, and the waiting timer then does nothing.
void PersonalIdiomsPanel::scheduleRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_queued)
            rebuild();
    });
}

void PersonalIdiomsPanel::rebuild()
{
    m_queued = false;
    const Palette &pal = appPalette();
    PersonalIdiomsPanelState *s = m_state;
    kit::dropWidget(m_content);
    // Both buttons belonged to the dropped content. m_review is set again only when there are
    // idioms, so it has to be cleared here.
    m_add = m_review = nullptr;
    m_content = new QWidget;
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *form = new QWidget;
    auto *fcol = new QVBoxLayout(form);
    fcol->setContentsMargins(0, 0, 0, 0);
    fcol->setSpacing(10);
    fcol->addWidget(
        kit::label(uiText("اصطلاح شخصی جدید", "New personal idiom", "Neue eigene Redewendung"), 16, 800, pal.text));
    // The fields start with the state's texts, so what was typed outlives the rebuild.
    fcol->addWidget(
        idiomsPanelField(QStringLiteral("idiomWord"), uiText("اصطلاح (آلمانی)", "Idiom (German)", "Redewendung"),
            s->idiomField, true, [s](const QString &t) { s->idiomField = t; }));
    fcol->addWidget(idiomsPanelField(QStringLiteral("idiomMeaning"), uiText("معنی", "Meaning", "Bedeutung"),
        s->meaningField, false, [s](const QString &t) { s->meaningField = t; }));
    fcol->addWidget(idiomsPanelField(QStringLiteral("idiomExample"),
        uiText("مثال (اختیاری)", "Example (optional)", "Beispiel (optional)"), s->exampleField, true,
        [s](const QString &t) { s->exampleField = t; }));
    m_add = new AppButton(uiText("افزودن", "Add", "Hinzufügen"), [s] { auto run = s->addIdiom(); });
    m_add->setObjectName(QStringLiteral("idiomAdd"));
    m_add->setIconName(QStringLiteral("add"));
    m_add->setLoading(s->busy());
    fcol->addWidget(m_add, 0, Qt::AlignLeading);
    col->addWidget(new AppCard(form, QMargins(16, 16, 16, 16), 20));

    // Three cases: none shows the loading view, an empty list the heading with 0 and a hint, and a
    // filled one adds the review button and a card per idiom.
    if (!s->idioms()) {
        auto *loading = new LoadingView;
        loading->setObjectName(QStringLiteral("idiomsLoading"));
        col->addWidget(loading);
    } else {
        const QList<QJsonObject> &items = *s->idioms();
        const int n = int(items.size());
        if (n > 0) {
            m_review = new AppButton(reviewButtonText(n), [s] { auto run = s->reviewIdioms(); });
            m_review->setObjectName(QStringLiteral("idiomsReview"));
            m_review->setIconName(QStringLiteral("play_arrow"));
            m_review->setExpand(true);
            col->addWidget(m_review);
        }
        QLabel *heading = kit::label(listHeadingText(n), 16, 800, pal.text);
        heading->setObjectName(QStringLiteral("idiomsHeading"));
        col->addWidget(heading);
        if (n == 0) {
            QLabel *none = kit::label(uiText("هنوز اصطلاحی اضافه نکرده‌ای.", "No idioms yet.",
                                          "Noch keine Redewendungen."),
                13, 500, pal.textMuted);
            none->setObjectName(QStringLiteral("idiomsEmpty"));
            col->addWidget(none);
        }
        for (const QJsonObject &item : items) {
            auto *inner = new QWidget;
            auto *row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto *texts = new QWidget;
            auto *tcol = new QVBoxLayout(texts);
            tcol->setContentsMargins(0, 0, 0, 0);
            tcol->setSpacing(2);
            QLabel *word = kit::label(idiomsPanelText(item, "word_de"), 15, 800, pal.text);
            word->setObjectName(QStringLiteral("idiomWordShown"));
            // The German text runs left to right in every UI language; the alignment below still
            // puts it at the right edge in Persian.
            word->setLayoutDirection(Qt::LeftToRight);
            word->setAlignment(
                (uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
            word->setWordWrap(true);
            tcol->addWidget(word);
            QLabel *meaning = kit::label(idiomsPanelText(item, "translation_fa"), 13, 500, pal.textSecondary);
            meaning->setObjectName(QStringLiteral("idiomMeaningShown"));
            meaning->setWordWrap(true);
            tcol->addWidget(meaning);
            row->addWidget(texts, 1);
            // The lambda holds its own copy of the item, since a reload replaces the list that
            // items refers to.
            auto *remove = new IconButton(
                QStringLiteral("delete"), textFor(QStringLiteral("remove")),
                [s, item] { auto run = s->deleteIdiom(item); }, nullptr, 36);
            remove->setObjectName(QStringLiteral("idiomDelete"));
            remove->setIconColor(pal.wrong);
            row->addWidget(remove, 0, Qt::AlignVCenter);
            col->addWidget(new AppCard(inner, QMargins(14, 10, 10, 10), 16));
        }
    }
    m_box->addWidget(m_content);
    m_content->show();
}
