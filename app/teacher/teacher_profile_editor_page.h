#pragma once

#include "teacher/dash_kit.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <exception>
#include <optional>

// A further language of the public bio, besides the required Persian one.
struct BioLanguage {
    QString code;
    QString nativeName;
    bool rightToLeft = false;
};
// en, de, zh, ar, hi, in this order.
const QList<BioLanguage> &bioLanguages();

// The teacher's public profile as edited: the Persian bio, the further bios and four contact
// link texts (kept exactly as typed: the public profile page turns them into links).
class TeacherProfileEditorPageState : public DashState {
    Q_OBJECT
public:
    explicit TeacherProfileEditorPageState(QObject *parent = nullptr);

    std::optional<QJsonObject> loaded;
    std::exception_ptr loadError;
    bool saving = false;
    QString bioFa;
    QMap<QString, QString> bioByLang; // by code of bioLanguages
    QString telegramField, whatsappField, instagramField, youtubeField;
    QString selectedLang = QStringLiteral("en");

    // A bio counts as filled when it is not blank.
    bool isFilled(const QString &code) const;
    // The codes of bioLanguages without a filled bio, in order.
    QStringList missingLanguages() const;
    void setSelectedLang(const QString &code);
    // An edit of the bio of a further language; tells bioMarksChanged when it turned filled or
    // empty (the text field itself is not rebuilt while the teacher types).
    void setBio(const QString &code, const QString &text);

    // GET teacher_profile. A reply from the response cache counts as no connection: the editor
    // never starts from an old copy, since a save sends every field back.
    QCoro::Task<void> load();
    // Fills the fields from the teacher map; when the selected language's bio is filled, the
    // selection moves on to the first further language still missing one.
    void applyProfile(const QJsonObject &teacher);
    // The body teacher_update_profile sends for the fields as they are.
    QJsonObject saveBody() const;
    // Refuses a Persian bio under 20 characters (trimmed); else teacher_update_profile, and on
    // success loads again. A failed save keeps every text.
    QCoro::Task<void> save();

Q_SIGNALS:
    void bioMarksChanged();

private:
    RequestCounter m_loads;
};

// The profile editor: the signed-in teacher's header, the bios and the links, and the save button.
class TeacherProfileEditorPage : public DashPage {
    Q_OBJECT
public:
    explicit TeacherProfileEditorPage(QWidget *parent = nullptr);
    ~TeacherProfileEditorPage() override;
    TeacherProfileEditorPageState *state() const { return m_state; }

protected:
    QString pageTitle() const override;
    QWidget *buildContent() override;
    void startLoads() override;

private:
    QWidget *buildHeader();
    QWidget *buildLanguageBox();
    // The missing-bio chips (or the all-done line) and the language dropdown, as they are now.
    void placeLanguageMarks();
    QWidget *linkRow(const QString &icon, const QString &hintKey, QString *field, const char *name);
    TeacherProfileEditorPageState *m_state;
    QPointer<QWidget> m_marks;
};
