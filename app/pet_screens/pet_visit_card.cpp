#include "pet_screens/pet_visit_card.h"

#include "core/detached_task.h"
#include "pet_screens/pet_visit_card_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/round_icon_button.h"
#include "ui/learning/pet_drawing/pet_avatar.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kBoxMaxHeight = 192;

// The guest book's entries: as tall as they are, up to the box's limit, then scrolling.
class GuestbookBox : public QScrollArea {
public:
    GuestbookBox()
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        if (!widget())
            return 0;
        const int inner = widget()->hasHeightForWidth() ? widget()->heightForWidth(w) : widget()->sizeHint().height();
        return qMin(inner, kBoxMaxHeight);
    }
    QSize sizeHint() const override
    {
        const int w = widget() ? widget()->sizeHint().width() : 0;
        return QSize(w, heightForWidth(w > 0 ? w : 300));
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    void resizeEvent(QResizeEvent *e) override
    {
        QScrollArea::resizeEvent(e);
        // A narrower box wraps more lines: ask for the height again.
        updateGeometry();
    }
};

// Outside text (names, entries) drawn as plain text, wrapped, in its own direction and aligned to
// the page's start.
ClampedText *plainText(const QString &text, qreal size, int weight, const QColor &colour, int maxLines = 0)
{
    return new ClampedText(text, kit::font(size, weight), colour, maxLines);
}

QWidget *entryBox(const PetGuestbookEntry &entry)
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto *author = plainText(entry.author, 12, 800, pal.text);
    author->setObjectName(QStringLiteral("petGuestbookAuthor"));
    auto *text = plainText(entry.text, 12.5, 500, pal.textSecondary);
    text->setObjectName(QStringLiteral("petGuestbookText"));
    col->addWidget(author);
    col->addWidget(text);
    auto *box = new AppCard(inner, QMargins(12, 8, 12, 8), 12);
    box->setColor(pal.surfaceAlt).setBorderColor(pal.border);
    box->setObjectName(QStringLiteral("petGuestbookEntry"));
    return box;
}

} // namespace

PetVisitCard::PetVisitCard(int userId, QWidget *parent)
    : QWidget(parent), m_userId(userId), m_state(new PetVisitCardState(userId, this))
{
    setObjectName(QStringLiteral("petVisitCard"));
    build();
    // Nothing to show before the first answer: no space taken.
    hide();
    connect(m_state, &PetVisitCardState::changed, this, &PetVisitCard::refresh);
    connect(m_state, &PetVisitCardState::inputChanged, this, [this] {
        if (m_field->text() != m_state->input())
            m_field->setText(m_state->input());
    });
    startDetached(m_state->load());
}

QAbstractButton *PetVisitCard::sendButton() const
{
    return m_send;
}

void PetVisitCard::build()
{
    const Palette &pal = appPalette();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    m_title = plainText(QString(), 15, 900, pal.text, 2);
    m_title->setObjectName(QStringLiteral("petVisitTitle"));
    col->addWidget(m_title);

    auto *row = new QWidget;
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(14);
    m_avatar = new PetAvatar(petvisit::avatarLook({}, m_state->reaction()));
    m_avatar->setObjectName(QStringLiteral("petVisitAvatar"));
    m_avatar->setFixedSize(130, 130);
    rl->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *facts = new QWidget;
    auto *fl = new QVBoxLayout(facts);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(4);
    fl->addStretch();
    m_name = plainText(QString(), 18, 900, pal.text, 1);
    m_name->setObjectName(QStringLiteral("petVisitName"));
    fl->addWidget(m_name);
    // Digits and the heart alone have no direction: these lines take the page's.
    m_stage = plainText(QString(), 12.5, 600, pal.accent, 1);
    m_stage->setObjectName(QStringLiteral("petVisitStage"));
    fl->addWidget(m_stage);
    m_mood = plainText(QString(), 12.5, 600, pal.textSecondary, 1);
    m_mood->setObjectName(QStringLiteral("petVisitMood"));
    fl->addWidget(m_mood);
    fl->addStretch();
    rl->addWidget(facts, 1);
    col->addWidget(row);

    auto *heading = kit::label(textFor(QStringLiteral("pet_guestbook")), 13.5, 800, pal.text);
    heading->setObjectName(QStringLiteral("petGuestbookHeading"));
    col->addWidget(heading);

    auto *entries = new QWidget;
    entries->setAutoFillBackground(false);
    m_entries = new QVBoxLayout(entries);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(6);
    m_entriesBox = new GuestbookBox;
    m_entriesBox->setObjectName(QStringLiteral("petGuestbookBox"));
    m_entriesBox->setWidget(entries);
    col->addWidget(m_entriesBox);

    auto *inputRow = new QWidget;
    auto *il = new QHBoxLayout(inputRow);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(8);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("petGuestbookField"));
    m_field->setPlaceholderText(textFor(QStringLiteral("pet_guestbook_ph")));
    m_field->setMaxLength(petvisit::entryLimit);
    m_field->setFont(kit::font(13, 500));
    QColor hint = pal.textMuted;
    QPalette fp = m_field->palette();
    fp.setColor(QPalette::PlaceholderText, hint);
    m_field->setPalette(fp);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
                                          "padding: 8px 12px; }")
                               .arg(pal.surfaceAlt.name(), pal.text.name(), pal.border.name()));
    connect(m_field, &QLineEdit::textChanged, m_state, &PetVisitCardState::setInput);
    connect(m_field, &QLineEdit::returnPressed, m_state, [s = m_state] { startDetached(s->send()); });
    il->addWidget(m_field, 1);
    m_send = new RoundIconButton(QStringLiteral("send"), pal.onAccent, true, textFor(QStringLiteral("pet_guestbook_send")),
                                 [s = m_state] { startDetached(s->send()); }, nullptr, 40);
    m_send->setObjectName(QStringLiteral("petGuestbookSend"));
    il->addWidget(m_send, 0, Qt::AlignVCenter);
    col->addWidget(inputRow);

    auto *card = new AppCard(body, QMargins(16, 14, 16, 14), 20);
    card->setObjectName(QStringLiteral("petVisitInner"));
    outer->addWidget(card);
}

void PetVisitCard::refresh()
{
    const std::optional<QJsonObject> &visit = m_state->visit();
    m_send->setEnabled(!m_state->isPosting());
    // Each answer raises the reaction counter: the rest changes only with a new answer.
    if (!visit || m_state->reaction().counter == m_shownAnswer)
        return;
    m_shownAnswer = m_state->reaction().counter;
    // The owner's name may be in another script than the title around it.
    const QString owner = petvisit::ownerName(*visit);
    m_title->setText(textFor(QStringLiteral("pet_visit_title"),
                             { { QStringLiteral("name"), owner.isEmpty() ? owner : QChar(0x2068) + owner + QChar(0x2069) } }));
    m_name->setText(petvisit::petName(*visit));
    m_stage->setText(textFor(QStringLiteral("pet_stage_") + QString::number(petvisit::stage(*visit))));
    const std::optional<QString> mood = petvisit::moodLine(*visit);
    m_mood->setText(mood.value_or(QString()));
    m_mood->setVisible(mood.has_value());
    m_avatar->setLook(petvisit::avatarLook(*visit, m_state->reaction()));
    fillEntries();
    setVisible(true);
    updateGeometry();
}

void PetVisitCard::fillEntries()
{
    while (QLayoutItem *item = m_entries->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PetGuestbookEntry> entries = petvisit::entries(*m_state->visit());
    if (entries.isEmpty()) {
        auto *empty = kit::label(textFor(QStringLiteral("pet_guestbook_empty")), 12.5, 500, appPalette().textMuted);
        empty->setObjectName(QStringLiteral("petGuestbookEmpty"));
        empty->setWordWrap(true);
        m_entries->addWidget(empty);
    }
    for (const PetGuestbookEntry &entry : entries)
        m_entries->addWidget(entryBox(entry));
    m_entries->addStretch();
    m_entriesBox->verticalScrollBar()->setValue(0);
    m_entriesBox->updateGeometry();
}
