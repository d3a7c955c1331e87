/*
 * Lets a teacher edit a profile held in a state object: load() fills the fields, the widgets write
 * edits straight back into them, and save() posts them and loads again. The page is drawn from
 * that state, and the changed signal rebuilds it whole. Typing does not emit changed; at most it
 * emits bioMarksChanged, which redraws just the language marks, so the text field in use stays in
 * place. Both requests are coroutines that can outlive the page, so after waiting they check that
 * the state still exists and is current before touching it.
 */
#include "teacher/teacher_profile_editor_page.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "state/app_state.h"
#include "teacher/dash_controls.h"
#include "teacher/teacher_tool_parts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/json_values.h"
#include "ui/values/user_display_name.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextOption>
#include <QVBoxLayout>

// The order here is also the order of the chips and the dropdown, and it decides which missing
// language is selected next. Each code doubles as a key suffix in the server's map, so "de" is
// read from and sent as bio_de. The list is built once and never changes, which lets bioLanguage()
// hand out pointers into it.
const QList<BioLanguage> &bioLanguages()
{
    static const QList<BioLanguage> languages { { QStringLiteral("en"), QStringLiteral("English"), false },
        { QStringLiteral("de"), QStringLiteral("Deutsch"), false },
        { QStringLiteral("zh"), QStringLiteral("中文"), false },
        { QStringLiteral("ar"), QStringLiteral("العربية"), true },
        { QStringLiteral("hi"), QStringLiteral("हिन्दी"), false } };
    return languages;
}

// ---------------------------------------------------------------- state

TeacherProfileEditorPageState::TeacherProfileEditorPageState(QObject *parent)
    : DashState(parent)
{
    for (const BioLanguage &lang : bioLanguages())
        bioByLang.insert(lang.code, QString());
}

// Reads through value(), so a code that is not in the map counts as empty and adds no entry. A
// text of spaces alone is empty too.
bool TeacherProfileEditorPageState::isFilled(const QString &code) const
{
    return !bioByLang.value(code).trimmed().isEmpty();
}

QStringList TeacherProfileEditorPageState::missingLanguages() const
{
    QStringList out;
    for (const BioLanguage &lang : bioLanguages())
        if (!isFilled(lang.code))
            out << lang.code;
    return out;
}

// The full rebuild swaps the text field for one showing the new language. What was typed for the
// previous language is not lost, because setBio() has already put it into bioByLang.
void TeacherProfileEditorPageState::setSelectedLang(const QString &code)
{
    selectedLang = code;
    Q_EMIT changed();
}

void TeacherProfileEditorPageState::setBio(const QString &code, const QString &text)
{
    // Compares the filled mark before and after the edit, so the signal marks a change of state
    // and not each keystroke: "" to "H" emits, "H" to "Hallo" does not, and "H" to a single space
    // emits again.
    const bool before = isFilled(code);
    bioByLang[code] = text;
    if (isFilled(code) != before)
        Q_EMIT bioMarksChanged();
}

QCoro::Task<void> TeacherProfileEditorPageState::load()
{
    if (!isTeacher() || isClosed())
        co_return;
    // Taken before the wait, because the state may be deleted while the request runs. The
    // generation and the load number are noted here for the same reason: they tell afterwards
    // whether this reply still matters.
    QPointer<TeacherProfileEditorPageState> self(this);
    const quint64 generation = generationNow();
    const quint64 number = m_loads.next();
    std::optional<QJsonObject> teacher;
    std::exception_ptr failure;
    try {
        const ApiReply reply = co_await ApiClient::instance().getReply(
            QStringLiteral("teacher_profile"), { { QStringLiteral("teacher_id"), currentUserId() } });
        // Thrown inside the try block, so a cached reply takes the same path as a failed request
        // and ends up in loadError.
        if (reply.fromCache)
            throw ApiError::noConnection();
        teacher = asJsonMap(asJsonMapOrEmpty(reply.data).value(QStringLiteral("teacher")));
    } catch (...) {
        // Kept rather than handled here, so that success and failure both pass the one check below
        // before anything is written.
        failure = std::current_exception();
    }
    // The null test has to come first, since the other two go through self. The load number drops
    // the reply of an older load: if load 1 answers after load 2 was started, it changes nothing.
    if (!self || !self->isLive(generation) || !self->m_loads.isLatest(number))
        co_return;
    if (teacher) {
        self->applyProfile(*teacher);
    } else {
        // A profile loaded earlier stays in place. buildContent() shows the error only while there
        // is no profile, so a failed reload leaves the form and its texts standing.
        self->loadError = failure;
        Q_EMIT self->changed();
    }
}

// Overwrites every editable field with the server's values, so unsaved edits do not survive it.
// load() calls it only for a reply that passed its checks.
void TeacherProfileEditorPageState::applyProfile(const QJsonObject &teacher)
{
    loaded = teacher;
    loadError = nullptr;
    bioFa = asText(teacher.value(QStringLiteral("bio_fa")));
    for (const BioLanguage &lang : bioLanguages())
        bioByLang[lang.code] = asText(teacher.value(QStringLiteral("bio_") + lang.code));
    telegramField = asText(teacher.value(QStringLiteral("telegram")));
    whatsappField = asText(teacher.value(QStringLiteral("whatsapp")));
    instagramField = asText(teacher.value(QStringLiteral("instagram")));
    youtubeField = asText(teacher.value(QStringLiteral("youtube")));
    // Worked out after the bios were replaced, so it reflects the new profile. With en selected
    // and en and de filled, the selection moves to zh. It stays where it is when the selected bio
    // is still empty or when no language is missing.
    const QStringList missing = missingLanguages();
    if (isFilled(selectedLang) && !missing.isEmpty())
        selectedLang = missing.first();
    Q_EMIT changed();
}

// The bios are trimmed and the link texts go in as typed, even when empty. A further language gets
// a key only when filled: with just de written, the body holds bio_fa, bio_de and the four links.
QJsonObject TeacherProfileEditorPageState::saveBody() const
{
    QJsonObject body { { QStringLiteral("bio_fa"), bioFa.trimmed() } };
    for (const BioLanguage &lang : bioLanguages())
        if (isFilled(lang.code))
            body.insert(QStringLiteral("bio_") + lang.code, bioByLang.value(lang.code).trimmed());
    body.insert(QStringLiteral("telegram"), telegramField);
    body.insert(QStringLiteral("whatsapp"), whatsappField);
    body.insert(QStringLiteral("instagram"), instagramField);
    body.insert(QStringLiteral("youtube"), youtubeField);
    return body;
}

QCoro::Task<void> TeacherProfileEditorPageState::save()
{
    // The saving flag turns away a second press while the first request is still running.
    if (!isTeacher() || isClosed() || saving)
        co_return;
    // Counts UTF-16 units after trimming, so 19 letters are refused and 20 pass, and padding with
    // spaces does not help. Nothing has changed at this point, so no signal is needed.
    if (bioFa.trimmed().size() < 20) {
        if (context())
            showToast(context(), trWeb(QStringLiteral("teacher_dash_toast_bio_min_length")), true);
        co_return;
    }
    QPointer<TeacherProfileEditorPageState> self(this);
    const quint64 generation = generationNow();
    // Set before the signal, since the rebuild it causes reads the flag to put the save button
    // into its loading look.
    saving = true;
    Q_EMIT changed();
    // Built before the wait and copied into the request's lambda, so the request does not depend
    // on this object staying alive.
    const QJsonObject body = saveBody();
    const ActionResult result = co_await runWithToast(
        QPointer<QWidget>(context()),
        [body]() { return ApiClient::instance().post(QStringLiteral("teacher_update_profile"), body); },
        QStringLiteral("teacher_dash_toast_profile_updated"));
    if (!self || !self->isLive(generation))
        co_return;
    // Cleared before the reload, so the button is free again whether or not that load succeeds.
    // After a failed save the reload is skipped, because applyProfile() would replace the texts
    // the teacher still wants to send.
    self->saving = false;
    Q_EMIT self->changed();
    if (result)
        co_await self->load();
}

// ---------------------------------------------------------------- page

namespace {

// Writes and aligns the field in dir (a right-to-left bio language in any UI language).
void setFieldDirection(DashTextField *field, Qt::LayoutDirection dir)
{
    field->setLayoutDirection(dir);
    QTextOption option = field->document()->defaultTextOption();
    option.setTextDirection(dir);
    // Qt mirrors left and right alignment in right-to-left text. AlignAbsolute switches that off,
    // so AlignRight really means the right edge; without it a right-to-left bio would sit on the
    // left.
    option.setAlignment((dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    // defaultTextOption() returned a copy, so the changed option has to be set back to take
    // effect.
    field->document()->setDefaultTextOption(option);
}

// Gives null for a code outside the list. Callers that take their codes from missingLanguages()
// always get an entry; others have to test the result.
const BioLanguage *bioLanguage(const QString &code)
{
    for (const BioLanguage &lang : bioLanguages())
        if (lang.code == code)
            return &lang;
    return nullptr;
}

} // namespace

TeacherProfileEditorPage::TeacherProfileEditorPage(QWidget *parent)
    : DashPage(parent)
    , m_state(new TeacherProfileEditorPageState(this))
{
    setObjectName(QStringLiteral("teacherProfileEditorPage"));
    m_state->setContext(this);
    connect(m_state, &DashState::changed, this, &DashPage::rebuild);
    connect(
        m_state, &TeacherProfileEditorPageState::bioMarksChanged, this, &TeacherProfileEditorPage::placeLanguageMarks);
}

// The state is a child object, so it is deleted only later, in the base destructor. Closing it
// here comes first; load() and save() both test isClosed() before they start.
TeacherProfileEditorPage::~TeacherProfileEditorPage()
{
    m_state->close();
}

QString TeacherProfileEditorPage::pageTitle() const
{
    return trWeb(QStringLiteral("teacher_dash_profile_heading"));
}

void TeacherProfileEditorPage::startLoads()
{
    // The local variable only receives the task. A QCoro task runs on after its handle is gone, so
    // the load is not cut short when this method returns.
    auto loading = m_state->load();
}

QWidget *TeacherProfileEditorPage::buildContent()
{
    TeacherProfileEditorPageState *s = m_state;
    // Has to come before the plain loading case, because loaded is empty in both and a failed
    // first load would otherwise look like one still running. applyProfile() clears loadError, so
    // a retry that succeeds leads on to the form.
    if (s->loadError && !s->loaded) {
        auto *view = new ErrorView(s->loadError, [this] { auto again = m_state->load(); });
        view->setObjectName(QStringLiteral("profileError"));
        return view;
    }
    if (!s->loaded) {
        auto *loading = new LoadingView(textFor(QStringLiteral("loading")));
        loading->setObjectName(QStringLiteral("profileLoading"));
        return loading;
    }
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new SectionHeading(trWeb(QStringLiteral("teacher_dash_bio_heading")), QStringLiteral("badge")));
    col->addWidget(captionText(trWeb(QStringLiteral("teacher_dash_bio_lang_fa"))));
    // The callback stores the text without a signal. The Persian bio has no mark to update, and a
    // rebuild would replace the field during typing.
    auto *bioFa = new DashTextField(
        s->bioFa, trWeb(QStringLiteral("teacher_dash_bio_placeholder")), 4, [s](const QString &t) { s->bioFa = t; });
    bioFa->setObjectName(QStringLiteral("bioFaField"));
    // Persian text reads right to left in every UI language (else its full stop moves to the left).
    setFieldDirection(bioFa, Qt::RightToLeft);
    col->addWidget(bioFa);
    col->addWidget(buildLanguageBox());
    auto *links
        = new SectionHeading(trWeb(QStringLiteral("teacher_dash_social_links_heading")), QStringLiteral("link"));
    links->setContentsMargins(0, 8, 0, 0);
    col->addWidget(links);
    // Each link row gets the address of a QString in the state, so the state has to outlive the
    // form. It does during rebuilds, which replace widgets but not m_state.
    col->addWidget(linkRow(QStringLiteral("send"), QStringLiteral("teacher_dash_telegram_placeholder"),
        &s->telegramField, "telegramField"));
    col->addWidget(linkRow(QStringLiteral("chat"), QStringLiteral("teacher_dash_whatsapp_placeholder"),
        &s->whatsappField, "whatsappField"));
    col->addWidget(linkRow(QStringLiteral("photo_camera"), QStringLiteral("teacher_dash_instagram_placeholder"),
        &s->instagramField, "instagramField"));
    col->addWidget(linkRow(QStringLiteral("smart_display"), QStringLiteral("teacher_dash_youtube_placeholder"),
        &s->youtubeField, "youtubeField"));
    auto *save = new AppButton(
        trWeb(QStringLiteral("teacher_dash_save_profile_button")), [s] { auto saving = s->save(); }, BtnKind::primary);
    save->setObjectName(QStringLiteral("saveProfileButton"));
    save->setLoading(s->saving);
    save->setExpand(true);
    col->addSpacing(6);
    col->addWidget(save);
    auto *column = dashColumn({ buildHeader(), cardWithGap(form, "profileCard") });
    column->setObjectName(QStringLiteral("profileList"));
    return column;
}

// Reads m_state->loaded without a test, so it may be called only once a profile is there.
// buildContent() ensures this by returning earlier when there is none.
QWidget *TeacherProfileEditorPage::buildHeader()
{
    const Palette &pal = appPalette();
    const std::optional<UserProfile> &user = AppState::instance().user();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("profileHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 14);
    row->setSpacing(12);
    // Without a signed-in user the avatar is left out and the name falls back to the page's
    // heading.
    if (user) {
        const QJsonObject &map = user->map();
        // Turns a missing or empty value into "none", so the avatar is not handed an empty string
        // as if it were a real choice.
        auto optionalText = [&map](const char *key) -> std::optional<QString> {
            const QString v = asText(map.value(QLatin1String(key)));
            return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
        };
        row->addWidget(new PersonAvatar(userDisplayName(*user), userPhotoThumbUrl(*user), 56, std::nullopt,
            optionalText("avatar"), optionalText("frame"), user->id()));
    }
    auto *name = serverText(
        user ? userDisplayName(*user) : trWeb(QStringLiteral("teacher_dash_profile_heading")), 18, 800, pal.text, 2);
    name->setObjectName(QStringLiteral("profileName"));
    row->addWidget(name, 1);
    auto *rating = new StatPill(localizeDigits(asInt(m_state->loaded->value(QStringLiteral("overall_rating")))),
        pal.accent, QStringLiteral("star"));
    rating->setObjectName(QStringLiteral("profileRating"));
    row->addWidget(rating);
    return header;
}

QWidget *TeacherProfileEditorPage::buildLanguageBox()
{
    TeacherProfileEditorPageState *s = m_state;
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(kit::label(trWeb(QStringLiteral("teacher_dash_bio_other_langs")), 11.5, 700, pal.textMuted));
    // Has to be stored and given its layout before placeLanguageMarks() runs, which returns at
    // once without m_marks and fills that layout. The container stays while its contents are
    // replaced, which keeps the marks above the text field.
    m_marks = new QWidget;
    m_marks->setObjectName(QStringLiteral("bioMarks"));
    new QVBoxLayout(m_marks);
    m_marks->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_marks);
    placeLanguageMarks();
    const BioLanguage *lang = bioLanguage(s->selectedLang);
    // The edit callback keeps its own copy of the code. An edit therefore always goes to the
    // language this field was built for, even if selectedLang has changed since.
    const QString code = s->selectedLang;
    auto *field
        = new DashTextField(s->bioByLang.value(code), trWeb(QStringLiteral("teacher_dash_bio_optional_placeholder")), 4,
            [s, code](const QString &t) { s->setBio(code, t); });
    // An unknown code gives a null entry and falls back to left to right. Of the listed languages
    // only ar sets the flag.
    setFieldDirection(field, lang && lang->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    field->setObjectName(QStringLiteral("bioLangField"));
    col->addWidget(field);
    auto *box = new AppCard(inner, QMargins(12, 12, 12, 12), 14);
    box->setColor(Qt::transparent);
    box->setBorderColor(pal.border);
    box->setObjectName(QStringLiteral("bioLanguageBox"));
    return box;
}

void TeacherProfileEditorPage::placeLanguageMarks()
{
    // m_marks is a QPointer, so it is null before the first form is built and again once a rebuild
    // has deleted the old one.
    if (!m_marks)
        return;
    TeacherProfileEditorPageState *s = m_state;
    const Palette &pal = appPalette();
    auto *col = qobject_cast<QVBoxLayout *>(m_marks->layout());
    // takeAt() hands over the layout item but leaves the widget alive, so both are deleted. When
    // typing triggers this, the sender is the text field, which lies outside m_marks and is not
    // deleted here.
    while (QLayoutItem *item = col->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList missing = s->missingLanguages();
    if (missing.isEmpty()) {
        auto *done = kit::label(trWeb(QStringLiteral("teacher_dash_bio_all_done")), 11, 600, pal.success);
        done->setObjectName(QStringLiteral("bioAllDone"));
        col->addWidget(done);
    } else {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("bioMissingRow"));
        auto *flow = new FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(kit::label(trWeb(QStringLiteral("teacher_dash_bio_missing")), 11, 600, pal.gold));
        for (const QString &code : missing) {
            // The code comes from missingLanguages(), which walks the same list, so the lookup
            // cannot be null.
            auto *chip = new DashChoiceChip(
                bioLanguage(code)->nativeName, code == s->selectedLang, [s, code] { s->setSelectedLang(code); },
                pal.gold);
            chip->setObjectName(QStringLiteral("bioMissingChip"));
            // The chips share one object name; this property tells them apart.
            chip->setProperty("langCode", code);
            flow->addWidget(chip);
        }
        col->addWidget(chips);
    }
    // Lists all languages, filled or not, so a finished bio can still be opened although it no
    // longer has a chip. With only de written, the chips offer en, zh, ar and hi, while the
    // dropdown holds five entries with the tick at Deutsch.
    QList<DashDropdown::Item> items;
    for (const BioLanguage &lang : bioLanguages()) {
        const bool filled = s->isFilled(lang.code);
        items << DashDropdown::Item(lang.code,
            (filled ? QStringLiteral("✓") : QStringLiteral("○")) + QLatin1Char(' ') + lang.nativeName
                + QStringLiteral(" — ")
                + trWeb(filled ? QStringLiteral("teacher_dash_bio_status_filled")
                               : QStringLiteral("teacher_dash_bio_status_empty")));
    }
    auto *dropdown = new DashDropdown(
        items, s->selectedLang, [s](const QString &code) { s->setSelectedLang(code); },
        trWeb(QStringLiteral("teacher_dash_bio_pick_lang")));
    dropdown->setObjectName(QStringLiteral("bioLangChoice"));
    col->addWidget(dropdown);
}

// Keeps the pointer in the edit callback and writes through it for as long as the row exists, so
// field must not point to a local variable.
QWidget *TeacherProfileEditorPage::linkRow(
    const QString &icon, const QString &hintKey, QString *field, const char *name)
{
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(new IconView(icon, appPalette().textMuted, 20));
    auto *edit = new DashTextField(
        *field, trWeb(hintKey), 1, [field](const QString &t) { *field = t; }, { .leftToRight = true });
    edit->setObjectName(QString::fromLatin1(name));
    box->addWidget(edit, 1);
    return row;
}
