#include "pet_screens/pet_visit_card_state.h"

#include "api/api_errors.h"
#include "pet/pet_pages.h"
#include "state/app_state.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QJsonObject visitPet(const QJsonObject &visit)
{
    return asJsonMapOrEmpty(visit.value(QStringLiteral("pet")));
}

} // namespace

namespace petvisit {

QString ownerName(const QJsonObject &visit)
{
    return asText(asJsonMapOrEmpty(visit.value(QStringLiteral("owner"))).value(QStringLiteral("name")));
}

QString petName(const QJsonObject &visit)
{
    const QString name = PetState(visitPet(visit)).name();
    return name.isEmpty() ? QStringLiteral("Quori") : name;
}

int stage(const QJsonObject &visit)
{
    return PetState(visitPet(visit)).stage();
}

std::optional<QString> moodLine(const QJsonObject &visit)
{
    const QJsonValue value = visitPet(visit).value(QStringLiteral("mood_pct"));
    const double pct = petNum(value, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(pct))
        return std::nullopt;
    const qint64 whole = std::clamp<qint64>(std::llround(std::clamp(pct, 0.0, 100.0)), 0, 100);
    return QStringLiteral("💗 ") + percentText(whole);
}

QList<PetGuestbookEntry> entries(const QJsonObject &visit)
{
    QList<PetGuestbookEntry> out;
    for (const QJsonObject &e : asMapItems(visit.value(QStringLiteral("guestbook"))))
        out << PetGuestbookEntry { asText(e.value(QStringLiteral("author_name"))), asText(e.value(QStringLiteral("text"))) };
    return out;
}

PetAvatarLook avatarLook(const QJsonObject &visit, const PetReaction &reaction, double size)
{
    const QJsonObject map = visitPet(visit);
    const PetState pet(map);
    PetAvatarLook l;
    l.size = size;
    l.stage = pet.stage();
    l.mood = pet.mood().isEmpty() ? QStringLiteral("ok") : pet.mood();
    l.asleep = pet.isAsleep();
    l.hat = pet.hat();
    l.face = pet.face();
    l.neck = pet.neck();
    // The look's species first; older pets carry it at the top level only.
    if (const QJsonValue own = pet.look().value(QStringLiteral("species")); own.isString())
        l.species = own.toString();
    else if (const QJsonValue top = map.value(QStringLiteral("species")); top.isString())
        l.species = top.toString();
    l.skin = pet.skin();
    l.name = petName(visit);
    l.timeOfDay = QStringLiteral("day");
    l.weather = QStringLiteral("clear");
    l.want = QStringLiteral("happy");
    l.language = QStringLiteral("de");
    l.reaction = reaction;
    l.silent = true;
    // The profile scrolls; a pet out of sight costs no frames.
    l.pauseOffscreen = true;
    return l;
}

} // namespace petvisit

PetVisitCardState::PetVisitCardState(int userId, QWidget *card)
    : QObject(card), m_userId(userId), m_card(card), m_generation(AppState::instance().generation())
{
}

bool PetVisitCardState::shown() const
{
    return m_card && AppState::instance().isCurrent(m_generation);
}

void PetVisitCardState::setInput(const QString &text)
{
    // One line: a pasted line break becomes a space.
    QString line = text;
    for (QChar &c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    line.truncate(petvisit::entryLimit);
    const bool altered = line != text;
    if (line == m_input && !altered)
        return;
    m_input = line;
    if (altered)
        Q_EMIT inputChanged();
}

void PetVisitCardState::react(const QString &clip)
{
    m_reaction = PetReaction { m_reaction.counter + 1, clip };
}

QCoro::Task<void> PetVisitCardState::load()
{
    QPointer<PetVisitCardState> self(this);
    try {
        const QJsonObject answer = co_await PetService::visit(m_userId);
        if (!self || !self->shown())
            co_return;
        self->m_visit = answer;
        self->react(QStringLiteral("wave"));
        Q_EMIT self->changed();
    } catch (...) {
        // A card that cannot load stays out of the way: no message, no space.
    }
}

QCoro::Task<void> PetVisitCardState::send()
{
    const QString text = m_input.trimmed();
    if (text.isEmpty() || m_posting)
        co_return;
    QPointer<PetVisitCardState> self(this);
    m_posting = true;
    Q_EMIT changed();
    try {
        const QJsonObject answer = co_await PetService::visit(m_userId, text);
        if (!self || !self->shown())
            co_return;
        self->m_input.clear();
        Q_EMIT self->inputChanged();
        // The answer carries the guest book with the new entry.
        self->m_visit = answer;
        self->react(QStringLiteral("blowKiss"));
    } catch (...) {
        if (self && self->shown())
            showApiError(self->m_card, std::current_exception());
    }
    if (!self || !self->shown())
        co_return;
    self->m_posting = false;
    Q_EMIT self->changed();
}
