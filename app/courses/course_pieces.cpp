/*
 * Builds the widgets that course pages are put together from, and turns the server's JSON fields
 * into the texts, colours and addresses they show. The builders return widgets without a parent
 * for the caller to place; some pill builders return null for "nothing to show", which
 * courseFlowRow skips. Texts are looked up while a widget is built, so a change of language needs
 * new widgets. Social links are resolved in socialProfileUrl, both to decide whether a teacher has
 * a channel and to open it. CourseReplyGuard and reloadThen serve the waits around server
 * requests: the first is created before a wait and asked after it, the second runs a step once a
 * reload has settled.
 */
#include "courses/course_pieces.h"

#include "core/ui_language_state.h"
#include "courses/courses_pages.h"
#include "state/app_state.h"
#include "ui/kit/avatars.h"
#include "ui/kit/cards.h"
#include "ui/kit/content_mark.h"
#include "ui/kit/elements.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/future_loader.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/learning/course_home/course_badges.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"
#include "ui/values/server_time.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString courseKey(const char *k)
{
    return QString::fromLatin1(k);
}

// The public addresses of the social services, without a trailing slash.
const QString kTelegramBase = QStringLiteral("https://t.me");
const QString kWhatsappBase = QStringLiteral("https://wa.me");
const QString kInstagramBase = QStringLiteral("https://www.instagram.com");
const QString kYoutubeBase = QStringLiteral("https://www.youtube.com");

// Pairs an icon with a text widget, which moves into the new row. The icon is pinned to the top so
// that it stays beside the first line when the text wraps.
QWidget *iconTextRow(const QString &icon, const QColor &iconColor, QWidget *text)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new IconView(icon, iconColor, 16), 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return w;
}

} // namespace

void reloadThen(LoaderView *loader, QObject *context, std::function<void()> done)
{
    // Without a loader, done runs before this function returns, so callers must be ready for it to
    // happen synchronously.
    if (!loader) {
        if (done)
            done();
        return;
    }
    // Connected before reload() is called, so a load that settles at once is still caught. The
    // connection is single-shot, otherwise every later reload would call done again. It is also
    // bound to context: if that object is destroyed first, done does not run.
    QObject::connect(
        loader, &LoaderView::settled, context,
        [done] {
            if (done)
                done();
        },
        Qt::SingleShotConnection);
    loader->reload();
}

QString courseT(const char *key)
{
    return textFor(QString::fromLatin1(key));
}

QCoro::Task<bool> confirmLeaveCourse(QWidget *context)
{
    return confirmDialog(context, textFor(courseKey("course_leave")), textFor(courseKey("course_leave_ask")), true);
}

// Takes the generation at construction, so the guard has to be created before the request is
// awaited. Created afterwards, it would compare the current generation with itself.
CourseReplyGuard::CourseReplyGuard(QObject *target)
    : m_target(target)
    , m_generation(AppState::instance().generation())
{ }

// m_target turns null by itself when the object is destroyed, so this can be asked at any time
// after a wait, but it must be asked before touching the target.
bool CourseReplyGuard::holds() const
{
    return m_target && AppState::instance().isCurrent(m_generation);
}

// Any status other than "accepted" and "pending" reads as waitlisted, an empty one included. A
// caller therefore has to check for an empty status first, as CourseCard does.
QString courseStatusText(const QString &status)
{
    if (status == QLatin1String("accepted"))
        return textFor(courseKey("course_status_accepted"));
    if (status == QLatin1String("pending"))
        return textFor(courseKey("course_status_pending"));
    return textFor(courseKey("course_status_waitlisted"));
}

// Uses the same cases and the same fallback as courseStatusText; a status added to one needs
// adding to the other, or text and colour drift apart.
QColor courseStatusColor(const Palette &palette, const QString &status)
{
    if (status == QLatin1String("accepted"))
        return palette.success;
    if (status == QLatin1String("pending"))
        return palette.gold;
    return palette.accent2;
}

// Everything but "private" counts as a group course, also a missing format, so the result is never
// null.
StatPill *courseFormatPill(const QString &format)
{
    const Palette &pal = appPalette();
    if (format == QLatin1String("private"))
        return new StatPill(textFor(courseKey("course_format_private")), pal.accent2);
    return new StatPill(textFor(courseKey("course_format_group")), pal.accent);
}

// Null means that no pill is wanted; courseFlowRow leaves out null entries, so the result can go
// straight into its list.
StatPill *courseSkillPill(const QString &skill)
{
    if (skill.trimmed().isEmpty() || homeworkSkillName(skill) == QLatin1String("general"))
        return nullptr;
    auto *pill = new StatPill(homeworkSkillText(skill), appPalette().accent2);
    pill->setObjectName(QStringLiteral("courseSkillPill"));
    return pill;
}

// Languages other than Persian get the trimmed text unchanged. For Persian the order of steps
// matters: grouped numbers first, then decimal points, digits last. The patterns match ASCII
// digits only, so they would find nothing once the digits were localized.
QString coursePriceText(const QString &price)
{
    QString text = price.trimmed();
    if (uiLang() != Lang::fa || text.isEmpty())
        return text;
    // Digits grouped by threes ("1.500.000", "2,000,000") take the Persian thousands separator; a
    // point between other digits is a decimal point ("12.5").
    static const QRegularExpression grouped(QStringLiteral("(?<![\\d.,])\\d{1,3}(?:[.,]\\d{3})+(?![\\d]|[.,]\\d)"));
    // Looks at the digits on both sides without consuming them, so only the point itself is
    // replaced. "12.5" has no group of three and arrives here untouched, while the points in
    // "1.500.000" were already replaced in the grouped pass. A full stop at the end of a sentence
    // has no digit after it and stays.
    static const QRegularExpression decimal(QStringLiteral("(?<=\\d)[.](?=\\d)"));
    QString out;
    qsizetype from = 0;
    // Copies the text between matches as it is and rewrites only the separators inside each match;
    // from marks the end of what has been copied. In "ca. 2,000 EUR" the match is "2,000", and the
    // point after "ca" is left alone.
    for (auto it = grouped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        QString number = m.captured();
        number.replace(QLatin1Char('.'), QChar(0x066C)).replace(QLatin1Char(','), QChar(0x066C));
        out += number;
        from = m.capturedEnd();
    }
    // Adds the rest after the last match, or the whole text when nothing matched.
    out += text.mid(from);
    out.replace(decimal, QString(QChar(0x066B)));
    return localizeLooseDigits(out);
}

QString courseDateText(const QJsonValue &value)
{
    const QString text = asText(value);
    if (text.size() < 10)
        return {};
    // The cut drops any time part before parsing, so no time zone conversion happens here:
    // "2024-05-03T22:30:00Z" gives 3 May, the day as the server wrote it.
    return localDateText(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")));
}

// ---------------------------------------------------------------- CourseCard

CourseCard::CourseCard(QJsonObject course, bool showTeacher, QWidget *parent)
    : QWidget(parent)
    , m_course(std::move(course))
{
    // The whole card is built once from m_course and has no way to be updated; a changed course
    // needs a new card.
    setObjectName(QStringLiteral("courseCard"));
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    auto *title = new ClampedText(asText(m_course.value(QStringLiteral("title"))), kit::font(16, 900), pal.text, 2);
    title->setObjectName(QStringLiteral("courseCardTitle"));
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new IconView(QStringLiteral("chevron_right"), pal.textMuted, 20, true), 0, Qt::AlignTop);
    col->addLayout(titleRow);

    // The order of this list is both the order on screen and the order of pillTexts().
    QList<QWidget *> pills;
    pills << new LearnLangChip(asText(m_course.value(QStringLiteral("lang"))));
    if (StatPill *level = levelBadge(asText(m_course.value(QStringLiteral("level")))))
        pills << level;
    pills << courseFormatPill(asText(m_course.value(QStringLiteral("format"))));
    // Both are empty when the course has no limit, and an empty optional does not equal 0, so such
    // a course is not marked as full. With capacity 12, 12 enrolled gives 0 spots and the full
    // pill, and 9 enrolled gives 3 spots and the line further down.
    const std::optional<qint64> spots = courseSpotsLeft(m_course);
    const std::optional<qint64> capacity = courseCapacity(m_course);
    if (spots == 0) {
        auto *full = new StatPill(textFor(courseKey("course_full")), pal.danger2);
        full->setObjectName(QStringLiteral("courseFullPill"));
        pills << full;
    }
    const QString status = asText(m_course.value(QStringLiteral("my_status")));
    if (!status.isEmpty()) {
        auto *pill = new StatPill(courseStatusText(status), courseStatusColor(pal, status));
        pill->setObjectName(QStringLiteral("courseStatusPill"));
        pills << pill;
    }
    // Collects the texts of the StatPills alone; a widget of another type in the row is passed
    // over.
    for (QWidget *w : std::as_const(pills))
        if (auto *pill = qobject_cast<StatPill *>(w))
            m_pills << pill->text();
    col->addWidget(courseFlowRow(pills));

    const QString teacher = asText(m_course.value(QStringLiteral("teacher_name")));
    if (showTeacher && !teacher.isEmpty()) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("courseCardTeacher"));
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new PersonAvatar(teacher, std::nullopt, 26));
        h->addWidget(courseLine(textFor(courseKey("course_by"), { { QStringLiteral("name"), teacher } }), 12.5, 600,
                         pal.textSecondary),
            1);
        col->addWidget(row);
    }
    // Trimmed before the test, so a schedule of blanks adds no empty row with an icon.
    const QString schedule = asText(m_course.value(QStringLiteral("schedule_text"))).trimmed();
    if (!schedule.isEmpty())
        col->addWidget(
            iconTextRow(QStringLiteral("calendar_today"), pal.accent, courseLine(schedule, 12, 500, pal.textMuted)));

    QList<QWidget *> facts;
    // Shows the count as the server sent it, not limited to the capacity: 14 enrolled in a course
    // for 12 reads "14 / 12", while the spots left stop at 0. The capacity test asks whether there
    // is a limit at all, so a limit of 0 is shown too.
    QString enrolled = textFor(courseKey("course_enrolled_n"),
        { { QStringLiteral("n"), localizeDigits(asInt(m_course.value(QStringLiteral("enrolled_count")))) } });
    if (capacity)
        enrolled += QStringLiteral(" / ") + localizeDigits(*capacity);
    auto *enrolledLine = courseLine(enrolled, 12, 500, pal.textMuted);
    enrolledLine->setObjectName(QStringLiteral("courseCardEnrolled"));
    facts << iconTextRow(QStringLiteral("people"), pal.textMuted, enrolledLine);
    // Zero spots is left out here because the full pill already says it.
    if (spots && *spots >= 1) {
        auto *left
            = courseLine(textFor(courseKey("course_spots_left"), { { QStringLiteral("n"), localizeDigits(*spots) } }),
                12, 700, pal.success);
        left->setObjectName(QStringLiteral("courseCardSpots"));
        facts << left;
    }
    const QString price = coursePriceText(asText(m_course.value(QStringLiteral("price_info"))));
    if (!price.isEmpty()) {
        // The teacher's own words and figures.
        auto *priceLine = courseLine(price, 12, 800, pal.gold);
        kit::markContent(priceLine);
        facts << priceLine;
    }
    col->addWidget(courseFlowRow(facts, 14));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The tap handler holds a guarded pointer instead of this, so a tap delivered after the card
    // is gone does nothing.
    QPointer<CourseCard> self(this);
    lay->addWidget(tappableCard(new AppCard(inner, QMargins(16, 14, 16, 14), 18), [self] {
        if (self)
            self->open();
    }));
}

qint64 CourseCard::courseId() const
{
    return asInt(m_course.value(QStringLiteral("id")));
}

// Creates a new detail page on each call and does not wait for the outcome of pushPage.
void CourseCard::open()
{
    auto run = pushPage(this, new CourseDetailPage(courseId()));
}

// ---------------------------------------------------------------- homework pills

StatPill *homeworkScorePill(const QJsonObject &homework)
{
    // Only a missing or null score means no pill. A best score of 0 is a real result and is shown.
    const QJsonValue best = homework.value(QStringLiteral("my_best_score_percent"));
    if (best.isUndefined() || best.isNull())
        return nullptr;
    // Passed or failed comes from the server's flag, not from comparing the score with a threshold
    // here; a missing flag counts as failed. A score of 72 with my_passed false therefore gives
    // "72% failed".
    const bool passed = homework.value(QStringLiteral("my_passed")).toBool();
    const Palette &pal = appPalette();
    auto *pill = new StatPill(percentText(asInt(best)) + QLatin1Char(' ')
            + textFor(passed ? courseKey("course_hw_passed") : courseKey("course_hw_failed")),
        passed ? pal.success : pal.danger2);
    pill->setObjectName(QStringLiteral("homeworkStatusPill"));
    return pill;
}

// Finds the kind of homework first, in the order exam, quiz, skill, and then either hands over to
// homeworkScorePill or reads a review state into review. For an exam of type "writing" that state
// is my_exam_status; for plain homework with skill "schreiben" it is the status inside
// my_open_submission. The two vocabularies differ: exams say "writing" where skills say
// "schreiben".
StatPill *homeworkStatusPill(const QJsonObject &homework)
{
    // A key holding an explicit null counts as absent, so a row with "exam": null moves on to the
    // quiz and skill checks.
    const auto present = [&homework](const char *k) {
        const QJsonValue v = homework.value(QString::fromLatin1(k));
        return !v.isUndefined() && !v.isNull();
    };
    QString review;
    if (present("exam")) {
        const QString type
            = asText(asJsonMapOrEmpty(homework.value(QStringLiteral("exam"))).value(QStringLiteral("exam_type")));
        if (type == QLatin1String("sprechen") || type == QLatin1String("writing"))
            review = asText(homework.value(QStringLiteral("my_exam_status")));
        else
            return homeworkScorePill(homework);
    } else if (present("quiz")) {
        return homeworkScorePill(homework);
    } else {
        // Without an exam or a quiz, only speaking and writing work has a review state to show.
        const QString skill = asText(homework.value(QStringLiteral("skill")));
        if (skill != QLatin1String("sprechen") && skill != QLatin1String("schreiben"))
            return nullptr;
        review = asText(
            asJsonMapOrEmpty(homework.value(QStringLiteral("my_open_submission"))).value(QStringLiteral("status")));
    }
    const Palette &pal = appPalette();
    // Stays null for any other review state, including an empty one when nothing has been
    // submitted.
    StatPill *pill = nullptr;
    if (review == QLatin1String("reviewed"))
        pill = new StatPill(textFor(courseKey("course_hw_reviewed")), pal.success);
    else if (review == QLatin1String("submitted"))
        pill = new StatPill(textFor(courseKey("course_hw_awaiting")), pal.gold);
    if (pill)
        pill->setObjectName(QStringLiteral("homeworkStatusPill"));
    return pill;
}

// ---------------------------------------------------------------- teachers

QString teacherBio(const QJsonObject &teacher)
{
    QStringList order;
    // There is no default case: a language added to Lang without an order here would leave the
    // list empty and the bio blank.
    switch (uiLang()) {
    case Lang::fa:
        order = { QStringLiteral("bio_fa"), QStringLiteral("bio_en"), QStringLiteral("bio_de") };
        break;
    case Lang::en:
        order = { QStringLiteral("bio_en"), QStringLiteral("bio_de"), QStringLiteral("bio_fa") };
        break;
    case Lang::de:
        order = { QStringLiteral("bio_de"), QStringLiteral("bio_en"), QStringLiteral("bio_fa") };
        break;
    }
    for (const QString &k : std::as_const(order)) {
        // A bio of blanks counts as missing, so the search goes on to the next language.
        const QString bio = asText(teacher.value(k)).trimmed();
        if (!bio.isEmpty())
            return bio;
    }
    return {};
}

qint64 teacherRating(const QJsonValue &rating)
{
    return asInt(rating, 50);
}

// A teacher without a rating still gets a pill, showing the default from teacherRating.
StatPill *ratingPill(const QJsonValue &rating)
{
    auto *pill = new StatPill(localizeDigits(teacherRating(rating)), appPalette().gold, QStringLiteral("star"));
    pill->setObjectName(QStringLiteral("ratingPill"));
    return pill;
}

// Each kind doubles as the key of the teacher's JSON field and as the value socialProfileUrl
// branches on, so it must not be translated or renamed on its own. The list is a function-local
// static, so the returned reference stays valid.
const QList<SocialKind> &socialKinds()
{
    static const QList<SocialKind> kinds {
        { QStringLiteral("telegram"), QStringLiteral("Telegram") },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },
    };
    return kinds;
}

namespace {

// Whether a link goes over the web to one of the service's own hosts (the host itself or a
// subdomain of it), so that a channel's button never opens some other site.
bool isServiceLink(const QString &link, const QStringList &hosts)
{
    // Strict parsing refuses malformed text instead of repairing it. Addresses with user info are
    // refused as well, since the part before the "@" can look like a host while the real one
    // follows it.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host().toLower();
    // The dot in front of the suffix matters: "m.youtube.com" ends in ".youtube.com" and passes,
    // while "notyoutube.com" does not.
    for (const QString &own : hosts)
        if (host == own || host.endsWith(QLatin1Char('.') + own))
            return true;
    return false;
}

// Gives the link back unchanged when its host belongs to the service, otherwise nothing.
std::optional<QString> serviceLink(const QString &link, const QStringList &hosts)
{
    return isServiceLink(link, hosts) ? std::optional<QString>(link) : std::nullopt;
}

} // namespace

// Turns what a teacher typed, such as a handle, a number or a full link, into an address. Built
// addresses go through serviceLink too, because the typed value is appended as it is: a handle
// with a space inside fails the strict parsing and gives none.
std::optional<QString> socialProfileUrl(const QString &kind, const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    // One leading "@" is dropped, so "@kurs" and "kurs" lead to the same channel.
    if (kind == QLatin1String("telegram"))
        return serviceLink(kTelegramBase + QLatin1Char('/') + (v.startsWith(QLatin1Char('@')) ? v.mid(1) : v),
            {QStringLiteral("t.me")});
    if (kind == QLatin1String("whatsapp")) {
        // A number written in Persian or Arabic-Indic digits is the same number.
        QString digits;
        // Keeps the digits and drops everything else, so "+49 30-12" becomes "493012".
        for (const QChar c : toLatinDigits(v))
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits += c;
        if (digits.isEmpty())
            return std::nullopt;
        // Needs no host check: the base is fixed and only ASCII digits follow it.
        return kWhatsappBase + QLatin1Char('/') + digits;
    }
    // From here on every kind that is not "instagram" is handled as YouTube, so a new service
    // needs its own branch above.
    const bool instagram = kind == QLatin1String("instagram");
    const QStringList hosts = instagram ? QStringList {QStringLiteral("instagram.com")}
                                        : QStringList {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")};
    // A value that starts with "http" is taken as a full link and must name one of the hosts;
    // anything else is taken as the path below the service's base address.
    if (v.startsWith(QLatin1String("http")))
        return serviceLink(v, hosts);
    return serviceLink((instagram ? kInstagramBase : kYoutubeBase) + QLatin1Char('/') + v, hosts);
}

// Resolves the value exactly as openSocialLink does, so a kind reported here is one that has an
// address to open.
bool hasSocialLink(const QJsonObject &teacher, const QString &kind)
{
    return socialProfileUrl(kind, asText(teacher.value(kind))).has_value();
}

// Does nothing when the value gives no address.
void openSocialLink(QWidget *context, const QJsonObject &teacher, const QString &kind)
{
    if (const auto url = socialProfileUrl(kind, asText(teacher.value(kind))))
        auto run = openLinkExternally(context, *url);
}

// ---------------------------------------------------------------- page parts

namespace {

// A flat text link; the chevron turns with the reading direction.
class CourseLink : public QAbstractButton {
public:
    // The label is stored as the button's own text, which sizeHint and paintEvent read back.
    // Strong focus lets the link be reached with Tab as well as by a click.
    CourseLink(QString text, bool back, std::function<void()> onTap)
        : m_back(back)
    {
        setText(std::move(text));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
            if (onTap)
                onTap();
        });
    }
    // Must use the same font as paintEvent. The 28 covers the 24 that paintEvent reserves for the
    // chevron plus 4 to spare, and the height leaves room for the 18-pixel icon even with a small
    // font.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(kit::font(13, 700));
        return QSize(fm.horizontalAdvance(text()) + 28, qMax(fm.height(), 20) + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette &pal = appPalette();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // A back chevron points to the start of the line: left in English, right in Persian.
        const bool pointRight = m_back == rtl;
        // The chevron sits at the start of the line: at x = 0 from left to right, and 2 pixels
        // short of the right edge from right to left.
        const QRectF icon(rtl ? width() - 20 : 0, (height() - 18) / 2.0, 18, 18);
        p.save();
        // The icon is drawn pointing right, so pointing left means mirroring it around its own
        // centre. The save and restore around it keep the text from being mirrored too.
        if (!pointRight) {
            p.translate(icon.center());
            p.scale(-1, 1);
            p.translate(-icon.center());
        }
        kit::paintIcon(p, icon, QStringLiteral("chevron_right"), pal.accent);
        p.restore();
        p.setFont(kit::font(13, 700));
        p.setPen(pal.accent);
        const QRect textRect = rtl ? QRect(0, 0, width() - 24, height()) : QRect(24, 0, width() - 24, height());
        p.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
    }

private:
    bool m_back;
};

} // namespace

// Returns a wrapper whose stretch keeps the link, and so its clickable area, at its own width at
// the start of the line. The object name belongs to the inner link, not to the returned widget.
QWidget *courseBackLink(const QString &text, std::function<void()> onTap)
{
    auto *link = new CourseLink(text, true, std::move(onTap));
    link->setObjectName(QStringLiteral("courseBackLink"));
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(link);
    row->addStretch(1);
    return w;
}

QWidget *courseHeading(const QString &icon, const QString &text)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 14, 0, 4);
    row->setSpacing(8);
    // With an empty icon name the heading is text alone, without a gap where the icon would be.
    if (!icon.isEmpty())
        row->addWidget(new IconView(icon, pal.accent, 18));
    row->addWidget(kit::label(text, 14, 800, pal.text), 1);
    return w;
}

QLabel *courseLine(const QString &text, qreal size, int weight, const QColor &color)
{
    QLabel *label = kit::label(text, size, weight, color);
    // QLabel guesses the format by default and would render text that looks like markup; as plain
    // text, it appears exactly as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Server text in another script keeps the UI's side (a German schedule in a Persian card).
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (uiLang() == Lang::fa ? Qt::AlignRight : Qt::AlignLeft));
    return label;
}

// Null children are skipped, so callers can pass optional pills unchecked. The spacing argument
// sets one of the layout's two gaps, the other stays at 6.
QWidget *courseFlowRow(const QList<QWidget *> &children, int spacing)
{
    auto *w = new QWidget;
    auto *flow = new FlowLayout(w, spacing, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : children)
        if (child)
            flow->addWidget(child);
    return w;
}

QWidget *coursePageList(const QList<QWidget *> &items, int spacing, bool offlineBanner)
{
    // The list names its items by position; each item sits in a holder so its own name stays.
    QList<QWidget *> held;
    for (QWidget *item : items) {
        // A null item gets no holder and takes up no position, so the items after it move up.
        if (!item)
            continue;
        auto *holder = new QWidget;
        auto *box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(item);
        held << holder;
    }
    auto *list = new PageList(held, 760, QMargins(16, 8, 16, 32), spacing, offlineBanner);
    // The scroll area fills its content with the widget palette; the page's own background shows instead.
    if (QWidget *content = list->scrollArea()->widget())
        content->setAutoFillBackground(false);
    return list;
}
