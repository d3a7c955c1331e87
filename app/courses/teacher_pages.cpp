/*
 * Builds the list of teachers and the profile of one teacher from API data. Each page constructor
 * gives makeAsyncLoader a load function, which awaits the JSON, and a build function, which turns
 * it into a column of widgets. Tapping a list card pushes a TeacherProfilePage with just the
 * teacher's id, and that page fetches its own data instead of reusing the card's. Cards and chips
 * watch their context widget through a QPointer, so a tap does nothing once that widget is gone.
 */
#include "courses/teacher_pages.h"

#include "api/api_client.h"
#include "courses/course_pieces.h"
#include "courses/courses_pages.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/texts/count_nouns.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Turns empty text into nullopt, so PersonAvatar is told that a picture, avatar or frame is absent
// instead of getting an empty string.
std::optional<QString> optionalText(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A tappable social chip: the service's logo and its name.
class SocialChip : public QAbstractButton {
public:
    // The callback is called without a check on each click, so it must not be an empty
    // std::function, which would throw.
    SocialChip(const QString &kind, const QString &label, std::function<void()> onTap)
    {
        setObjectName(QStringLiteral("socialChip_") + kind);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 14, 6);
        row->setSpacing(8);
        auto *logo = new SocialLogo(kind, 24);
        // The logo and the name let mouse events through, so a press on either of them reaches the
        // button itself.
        logo->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(logo);
        QLabel *name = kit::label(label, 13, 700, appPalette().text);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    // Takes its size from the row that the constructor installs, so the chip must keep a layout
    // for its whole life.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting to its subclasses, so the background and outline are drawn
    // here. The logo and the name are child widgets and paint themselves on top.
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset keeps the 1 pixel outline inside the widget. At a width of 100 the
        // path runs from 0.5 to 99.5, so the line covers 0 to 1 and 99 to 100 instead of being cut
        // at the edges.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(path, kit::alpha(pal.surface, 0.5));
        // The outline colour is the chip's sign of keyboard focus.
        p.strokePath(path, QPen(hasFocus() ? pal.accent : pal.border, 1));
    }
};

QCoro::Task<QList<QJsonObject>> loadTeachers()
{
    const QJsonValue data = co_await ApiClient::instance().get(QStringLiteral("teachers"));
    co_return asMapList(data);
}

QCoro::Task<QJsonObject> loadTeacherProfile(int teacherId)
{
    const QJsonValue data = co_await ApiClient::instance().get(
        QStringLiteral("teacher_profile"), ApiQuery { { QStringLiteral("teacher_id"), teacherId } });
    co_return asJsonMap(data);
}

} // namespace

QWidget *teacherListCard(const QJsonObject &teacher, QWidget *context)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QString name = asText(teacher.value(QStringLiteral("name")));
    // Photo, avatar and frame go through optionalText, so a field that reads as empty text is
    // passed on as absent.
    row->addWidget(new PersonAvatar(name, optionalText(asText(teacher.value(QStringLiteral("photo_thumb_url")))), 52,
                       std::nullopt, optionalText(asText(teacher.value(QStringLiteral("avatar")))),
                       optionalText(asText(teacher.value(QStringLiteral("frame")))), userIdOf(teacher)),
        0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto *nameText = new ClampedText(name, kit::font(15.5, 900), pal.text, 1);
    nameText->setObjectName(QStringLiteral("teacherName"));
    // The stretch gives the name all the width that the rating leaves, and a longer name is held
    // to one line.
    nameRow->addWidget(nameText, 1);
    nameRow->addWidget(ratingPill(teacher.value(QStringLiteral("overall_rating"))));
    col->addLayout(nameRow);
    col->addWidget(new LearnLangChip(asText(teacher.value(QStringLiteral("lang")))), 0, Qt::AlignLeading);
    const QString bio = teacherBio(teacher);
    if (!bio.isEmpty()) {
        auto *bioText = new ClampedText(bio, kit::font(12.5, 500), pal.textMuted, 2);
        bioText->setObjectName(QStringLiteral("teacherBio"));
        col->addWidget(bioText);
    }
    QList<QWidget *> facts;
    // The count is shown even when it is 0, so the facts row has at least one entry.
    const qint64 courseCount = asInt(teacher.value(QStringLiteral("course_count")));
    facts << courseLine(localizeDigits(courseCount) + QLatin1Char(' ')
            + nounForCount(courseCount, QStringLiteral("w_teachers_active_course_count_suffix"), "active course",
                "aktiver Kurs"),
        12, 600, pal.textMuted);
    for (const SocialKind &kind : socialKinds()) {
        // A channel counts here as soon as its field holds more than spaces. The profile's chips
        // use hasSocialLink instead, so a logo in the list does not promise a chip on the profile.
        if (!asText(teacher.value(kind.kind)).trimmed().isEmpty()) {
            auto *logo = new SocialLogo(kind.kind, 16);
            logo->setObjectName(QStringLiteral("teacherSocialIcon"));
            facts << logo;
        }
    }
    col->addWidget(courseFlowRow(facts, 8));
    row->addLayout(col, 1);
    row->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignVCenter);
    // The tap may come after the context widget has been deleted. The QPointer is null by then,
    // where a plain pointer would dangle.
    QPointer<QWidget> ctx(context);
    const int id = int(asInt(teacher.value(QStringLiteral("id"))));
    auto *card = tappableCard(new AppCard(inner, QMargins(14, 14, 14, 14), 18), [ctx, id] {
        // Nothing here waits for the pushed page to close: the result goes into a local that is
        // dropped at once.
        if (ctx)
            auto run = pushPage(ctx, new TeacherProfilePage(id));
    });
    card->setObjectName(QStringLiteral("teacherCard"));
    return card;
}

// The result can be nullptr, so a caller must test it before adding it to a layout. Each chip
// carries its own copy of the teacher object for the moment it is tapped.
QWidget *teacherSocialChips(const QJsonObject &teacher, QWidget *context)
{
    QList<QWidget *> chips;
    QPointer<QWidget> ctx(context);
    for (const SocialKind &kind : socialKinds()) {
        if (!hasSocialLink(teacher, kind.kind))
            continue;
        // The key is copied because the click handler runs long after the loop's reference has
        // gone.
        const QString k = kind.kind;
        chips << new SocialChip(kind.kind, kind.label, [ctx, teacher, k] {
            if (ctx)
                openSocialLink(ctx, teacher, k);
        });
    }
    // Returning no widget, not an empty row, saves the caller from a blank gap in its column.
    if (chips.isEmpty())
        return nullptr;
    QWidget *row = courseFlowRow(chips, 8);
    row->setObjectName(QStringLiteral("teacherSocialRow"));
    return row;
}

TeachersPage::TeachersPage(QWidget *parent)
    : CoursePage(QStringLiteral("course_teachers_title"), nullptr, parent)
{
    setObjectName(QStringLiteral("teachersPage"));
    std::function<QCoro::Task<QList<QJsonObject>>()> load = [] { return loadTeachers(); };
    // Captures this because the page is the context from which the cards push the profile. The
    // second argument of the build function is not used.
    std::function<QWidget *(const QList<QJsonObject> &, std::function<void()>)> build
        = [this](const QList<QJsonObject> &teachers, std::function<void()>) -> QWidget * {
        QList<QWidget *> items { new PageHeading(courseT("w_teachers_title"), courseT("w_teachers_subtitle")) };
        // An empty list keeps the heading and puts a message panel below it, and the loop that
        // follows then adds nothing.
        if (teachers.isEmpty()) {
            auto *panel = new MessagePanel(QStringLiteral("person_search"), courseT("w_teachers_empty_title"),
                courseT("w_teachers_empty_subtitle"));
            panel->setObjectName(QStringLiteral("teachersEmpty"));
            items << panel;
        }
        // The cards follow the order in which the API returned the teachers.
        for (const QJsonObject &teacher : teachers)
            items << teacherListCard(teacher, this);
        return coursePageList(items, 12, false);
    };
    m_loader = makeAsyncLoader<QList<QJsonObject>>(std::move(load), std::move(build));
    setBody(m_loader);
}

TeacherProfilePage::TeacherProfilePage(int teacherId, QWidget *parent)
    : CoursePage(QStringLiteral("course_teacher"), nullptr, parent)
    , m_teacherId(teacherId)
{
    setObjectName(QStringLiteral("teacherProfilePage"));
    // The id is captured by value, so the load function does not depend on the page's members.
    std::function<QCoro::Task<QJsonObject>()> load = [teacherId] { return loadTeacherProfile(teacherId); };
    std::function<QWidget *(const QJsonObject &, std::function<void()>)> build
        = [this](const QJsonObject &data, std::function<void()>) -> QWidget * {
        const Palette &pal = appPalette();
        const QJsonObject teacher = asJsonMapOrEmpty(data.value(QStringLiteral("teacher")));
        auto *head = new QWidget;
        auto *col = new QVBoxLayout(head);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        const QString name = asText(teacher.value(QStringLiteral("name")));
        // The large avatar prefers the original photo and falls back to the thumbnail when the
        // original's address is empty. The list card uses the thumbnail only.
        QString photo = asText(teacher.value(QStringLiteral("photo_orig_url")));
        if (photo.isEmpty())
            photo = asText(teacher.value(QStringLiteral("photo_thumb_url")));
        // Avatar and frame are passed as absent here, unlike in the list card, so of the teacher's
        // pictures only the photo is handed over.
        col->addWidget(new PersonAvatar(
                           name, optionalText(photo), 84, std::nullopt, std::nullopt, std::nullopt, userIdOf(teacher)),
            0, Qt::AlignHCenter);
        QLabel *nameLabel = courseLine(name, 21, 900, pal.text);
        nameLabel->setAlignment(Qt::AlignHCenter);
        nameLabel->setObjectName(QStringLiteral("teacherProfileName"));
        col->addWidget(nameLabel);
        col->addWidget(ratingPill(teacher.value(QStringLiteral("overall_rating"))), 0, Qt::AlignHCenter);
        col->addWidget(new LearnLangChip(asText(teacher.value(QStringLiteral("lang")))), 0, Qt::AlignHCenter);
        const QString bio = teacherBio(teacher);
        if (!bio.isEmpty()) {
            QLabel *bioLabel = courseLine(bio, 13, 500, pal.textSecondary);
            bioLabel->setAlignment(Qt::AlignHCenter);
            bioLabel->setObjectName(QStringLiteral("teacherProfileBio"));
            col->addWidget(bioLabel);
        }
        // teacherSocialChips gives nullptr when there is nothing to show, and the head card then
        // ends with the bio or the language chip.
        if (QWidget *chips = teacherSocialChips(teacher, this))
            col->addWidget(chips, 0, Qt::AlignHCenter);
        QList<QWidget *> items { makeTintCard(head, QMargins(18, 20, 18, 20), pal.accent2) };
        items << courseHeading(QStringLiteral("menu_book"), courseT("w_teacher_profile_active_courses_heading"));
        const QList<QJsonObject> courses = asMapItems(data.value(QStringLiteral("courses")));
        for (const QJsonObject &course : courses)
            items << new CourseCard(course, false);
        // The section heading was added before this check, so it stays and the panel takes the
        // place of the course cards.
        if (courses.isEmpty())
            items << new MessagePanel(QStringLiteral("menu_book"), courseT("w_teacher_profile_no_active_courses"));
        return coursePageList(items, 12, false);
    };
    m_loader = makeAsyncLoader<QJsonObject>(std::move(load), std::move(build));
    setBody(m_loader);
}
