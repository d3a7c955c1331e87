/*
 * Shows one Duo game and lets the user play it. The page's DuoGamePageState supplies the record
 * and carries out the moves; its changed signal runs rebuild() and its clockTicked signal runs
 * refreshClocks(). rebuild() lists the parts the record calls for, each with a name, its data as
 * bytes and a build function, and keeps the widgets whose data is the same. Most build functions
 * read the state themselves, so what they show must be in that data or be refreshed afterwards.
 * The two line edits belong to the page and are lent to the parts that show them.
 */
#include "duels/duo_game_page.h"

#include "duels/duo_game_parts.h"
#include "duels/duo_game_state.h"
#include "duels/duo_rules.h"
#include "duels/duo_scroll_body.h"
#include "duels/duo_tutorial_page.h"

#include "api/api_client.h"
#include "core/detached_task.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_views.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/overlays.h"
#include "ui/kit/round_icon_button.h"
#include "ui/kit/small_controls.h"
#include "ui/kit/spinner.h"
#include "ui/learning/quiz_controls/word_game_look.h"
#include "ui/learning/word_views/word_popup.h"
#include "ui/painters/arcade.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kDuoPageAmber(0xFBBF24);

QColor duoPageAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

// Hands back the label it was given, so that a label can be made, named and added to a layout in
// one expression.
QLabel *duoNamed(QLabel *l, const QString &name)
{
    l->setObjectName(name);
    return l;
}

QLabel *duoWrapped(const QString &text, qreal size, int weight, const QColor &colour, Qt::Alignment align = Qt::AlignCenter)
{
    QLabel *l = kit::label(text, size, weight, colour);
    l->setWordWrap(true);
    l->setAlignment(align);
    return l;
}

QLabel *duoPageHeading(const QString &text)
{
    QLabel *l = kit::label(text.toUpper(), 11.5, 900, appPalette().textMuted);
    return l;
}

// A rounded box filled and outlined in a colour.
class DuoTintBox : public QWidget {
public:
    // fill and border are opacities from 0 to 1 applied to the same colour, not widths. A border
    // of 0 draws no outline, and a fill of 0 with a border of 1 gives an empty ring, as the
    // score's open dots use.
    DuoTintBox(QColor colour, qreal fill, qreal border, qreal radius = 16)
        : m_colour(colour)
        , m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border > 0 ? QPen(duoPageAlpha(m_colour, m_border), 1.2) : Qt::NoPen);
        p.setBrush(duoPageAlpha(m_colour, m_fill));
        // The inset of 0.6 is half the 1.2 pen width, which keeps the whole outline inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), m_radius, m_radius);
    }

private:
    QColor m_colour;
    qreal m_fill, m_border, m_radius;
};

// Installs the column on the box itself, so widgets added to it become the box's children and go
// with it. Call it once per widget: Qt does not replace a layout that is already set.
QVBoxLayout *duoBoxColumn(QWidget *box, int margin = 12, int spacing = 6)
{
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(margin, margin, margin, margin);
    col->setSpacing(spacing);
    return col;
}

// A small pill with a text, filled in a colour (painted: style sheets are slow by the hundred).
class DuoPillLabel : public QLabel {
public:
    DuoPillLabel(const QString &text, const QColor &fill)
        : QLabel(text)
        , m_fill(fill)
    { }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            // This painter sits in its own block because it must have ended before
            // QLabel::paintEvent() opens another one on the same widget. The order also puts the
            // text over the fill.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_fill);
            p.drawRoundedRect(QRectF(rect()), 9, 9);
        }
        QLabel::paintEvent(e);
    }

private:
    QColor m_fill;
};

QLabel *duoPagePill(const QString &text, const QColor &fill, const QColor &ink, const QString &name = QString())
{
    auto *l = new DuoPillLabel(text, fill);
    QFont f = l->font();
    f.setPointSizeF(11.5);
    f.setWeight(QFont::ExtraBold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ink);
    l->setPalette(pal);
    // QLabel's default is to guess rich text from the content. Game words pass through here, so a
    // word holding markup characters has to be shown letter by letter.
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(name);
    l->setContentsMargins(8, 3, 8, 3);
    return l;
}

// A tappable row header.
class DuoTapRow : public QWidget {
public:
    explicit DuoTapRow(std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The tap counts on release and only while the pointer is still over the row, so sliding
        // off before letting go cancels it. An empty handler is allowed and does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

DuoGamePage::DuoGamePage(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
    , m_state(new DuoGamePageState(gameId, this))
{
    setObjectName(QStringLiteral("duoGamePage"));
    m_state->setContext(this);
    auto *backdrop = new ArcadeBackground(QColor(0xA855F7), this);
    backdrop->lower();
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new AppBar(QString());
    m_bar->setTransparent(true);
    m_bar->addBeforeTitle(new ArcadeTitle(QStringLiteral("Quori Duo"), 20));
    m_layout->addWidget(m_bar);

    // The two editors outlive the rebuilds, so typing survives every poll.
    m_clueField = new QLineEdit(this);
    m_clueField->setObjectName(QStringLiteral("duoClueField"));
    m_clueField->setPlaceholderText(textFor(QStringLiteral("duo_clue_ph")));
    m_clueField->setMaxLength(30);
    // The pattern keeps white space out, so a clue stays one word. It also accepts an empty text,
    // which means the field can be cleared and that Return on an empty field still reaches
    // sendClue().
    m_clueField->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\S*")), m_clueField));
    m_clueField->setLayoutDirection(Qt::LeftToRight);
    m_clueField->setMinimumHeight(40);
    // Hidden until buildClueEntry() takes it into its box. Until then it is a child of the page
    // outside any layout and would lie over the page's top corner.
    m_clueField->hide();
    // The state holds a copy of the typed text, which sendClue() can work from and
    // buildClueEntry() compares with the field. With m_state as the context object, the connection
    // ends together with the state.
    connect(m_clueField, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->clueText = t; });
    connect(m_clueField, &QLineEdit::returnPressed, m_state, [this] { startDetached(m_state->sendClue()); });
    m_chatField = new QLineEdit(this);
    m_chatField->setObjectName(QStringLiteral("duoChatField"));
    m_chatField->setPlaceholderText(textFor(QStringLiteral("duo_chat_ph")));
    m_chatField->setMaxLength(300);
    m_chatField->setMinimumHeight(40);
    m_chatField->hide();
    connect(m_chatField, &QLineEdit::textChanged, m_state, [this](const QString &t) { m_state->chatText = t; });
    connect(m_chatField, &QLineEdit::returnPressed, m_state, [this] { startDetached(m_state->sendChat()); });
    // Clearing the field emits textChanged, so the handler above empties the state's copy as well
    // and the two stay equal.
    connect(m_state, &DuoGamePageState::clueCleared, m_clueField, &QLineEdit::clear);
    connect(m_state, &DuoGamePageState::chatCleared, m_chatField, &QLineEdit::clear);

    connect(m_state, &DuoGamePageState::changed, this, &DuoGamePage::rebuild);
    connect(m_state, &DuoGamePageState::clockTicked, this, &DuoGamePage::refreshClocks);
    // PageStack::of() gives null when the page is in no stack; the request is then dropped.
    connect(m_state, &DuoGamePageState::closeRequested, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
    connect(m_state, &DuoGamePageState::replaceRequested, this, [this](int next) {
        if (PageStack *stack = PageStack::of(this))
            stack->replacePage(this, new DuoGamePage(next));
    });
    // The first rebuild runs before the state is opened and shows the loading view when there is
    // no record yet. open() comes last, so that whatever it emits finds the signals connected and
    // the page set up.
    rebuild();
    m_state->open();
}

DuoGamePage::~DuoGamePage()
{
    // The state is a child of this page and is deleted only after this body, so it can still be
    // closed here. The popup is closed by its owner, which tapCell() sets to m_state.
    m_state->close();
    closeWordPopupIfOwner(m_state);
}

void DuoGamePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_tutorialChecked)
        return;
    // Qt sends a show event each time the page comes back into view. The flag is set before the
    // check, so one page looks at the tutorial setting once.
    m_tutorialChecked = true;
    if (!readDuoTutorialSeen()) {
        QPointer<DuoGamePage> self(this);
        // Waits for the next turn of the event loop, so the tutorial does not open in the middle
        // of the show event. By then the page may have been hidden or deleted, hence the guard and
        // the visibility test.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                startDetached(showDuoTutorial(self));
        });
    }
}

// Brings the whole page in line with the state and runs on every changed signal, so a call with
// nothing new should build nothing. It goes from the bar buttons to the loading view and then the
// parts of the column, and ends by refreshing cells and clocks, which kept parts do not do
// themselves.
void DuoGamePage::rebuild()
{
    ++m_builds;
    const bool loaded = m_state->hasState();
    const QJsonObject s = m_state->record();
    const DuoPhase phase = duoPhase(s);
    // What every part also depends on: a change of theme or language builds them all again.
    const QJsonValue house = QJsonArray {int(themeBrightness()), int(uiLang())};
    // Writes the values a part depends on as compact JSON; equal bytes mean the widget can stay.
    // QJsonObject sorts its keys, so a record that arrives with its keys in another order still
    // compares equal.
    const auto dataOf = [&house](QJsonArray values) {
        values.prepend(house);
        return QJsonDocument(values).toJson(QJsonDocument::Compact);
    };

    // While loading or waiting for a partner no board is shown, so there is nothing to translate
    // and the bar holds the help button alone.
    const bool translatable = loaded && phase != DuoPhase::waiting;
    const QByteArray barData = dataOf({translatable, m_state->showTranslations});
    if (barData != m_barData || m_barActions.isEmpty()) {
        m_barData = barData;
        for (QWidget *w : std::as_const(m_barActions))
            delete w;
        m_barActions.clear();
        if (translatable) {
            auto *tr = new IconButton(QStringLiteral("translate"), textFor(QStringLiteral("duo_show_tr")), [this] { m_state->toggleTranslations(); });
            tr->setObjectName(QStringLiteral("duoTranslateToggle"));
            tr->setCheckable(true);
            tr->setChecked(m_state->showTranslations);
            if (m_state->showTranslations)
                tr->setIconColor(QColor(0x4F8CFF));
            m_bar->addAction(tr);
            m_barActions << tr;
        }
        auto *help = new IconButton(QStringLiteral("help_circle"), textFor(QStringLiteral("duo_tut_open")), [this] {
            startDetached(showDuoTutorial(this));
        });
        help->setObjectName(QStringLiteral("duoHelp"));
        m_bar->addAction(help);
        m_barActions << help;
    }

    // Before the first record there is only the loading view, made once however often this runs.
    // The return matters: everything below reads the record.
    if (!loaded) {
        if (!m_loading) {
            m_loading = new LoadingView;
            m_layout->addWidget(m_loading, 1);
        }
        return;
    }
    if (m_loading) {
        delete m_loading;
        m_loading = nullptr;
    }
    // The scroll area and its column are made once and then kept. Only the parts inside are
    // exchanged, so the reader's scroll position is not reset by a new area at each poll.
    if (!m_scroll) {
        m_scroll = makeDuoScroll(QStringLiteral("duoScroll"));
        m_layout->addWidget(m_scroll, 1);
        QWidget *host = makeDuoColumnHost(m_column, QStringLiteral("duoBody"), 14);
        m_columnLayout = new QVBoxLayout(m_column);
        m_columnLayout->setContentsMargins(0, 0, 0, 0);
        m_columnLayout->setSpacing(12);
        m_scroll->setWidget(host);
    }

    const qint64 me = asInt(s.value(QStringLiteral("me")));
    const QJsonObject partner = asJsonMapOrEmpty(s.value(QStringLiteral("partner")));
    const std::optional<int> active = duoActivePlayer(s);
    const bool ended = duoEnded(s);
    const bool busy = m_state->busy;
    // The record without what changes at every poll without changing these parts (the clocks,
    // the chat and the moves, which have parts of their own).
    QJsonObject core = s;
    // This strips the copy only; s keeps these keys for the parts further down. When a poll
    // changes just elapsed, say from 41 to 46, core stays the same and the status, clue and end
    // cards are not built again.
    for (const char *volatileKey : {"chat", "log", "elapsed", "deadline_in"})
        core.remove(QLatin1String(volatileKey));

    // One part the page should show now. The name is its key in m_parts and must be unique, data
    // is compared with the data of the last build, and build runs only when the two differ. The
    // order of the list is the order on screen.
    struct Wanted {
        QString name;
        QByteArray data;
        std::function<QWidget *()> build;
        Qt::Alignment align = {};
    };
    QList<Wanted> wanted;
    const QJsonValue coreData = QJsonValue(core);
    // 1. Both players.
    wanted.append({QStringLiteral("players"), dataOf({partner, me, active.value_or(0)}), [this, partner, me, active] {
                       auto *row = new QWidget;
                       row->setObjectName(QStringLiteral("duoPlayers"));
                       auto *players = new QHBoxLayout(row);
                       players->setContentsMargins(0, 0, 0, 0);
                       players->setSpacing(10);
                       for (int n : {1, 2}) {
                           // active is empty when no player is on turn. An empty optional equals
                           // neither 1 nor 2, so then no card is marked; the part's data writes 0
                           // for that case.
                           auto *card = new DuoPlayerCard(n, partner, me == n, active == n);
                           // The card is a new widget and has no earlier look of its own.
                           // m_cardChanges outlives it and takes the look under the same name each
                           // time, which ties the new card to the one it replaces.
                           card->setChange(m_cardChanges.note(QStringLiteral("player%1").arg(n), card->look()), m_cardChanges);
                           players->addWidget(card, 1);
                       }
                       return row;
                   }});
    // 2. This user's colour.
    wanted.append({QStringLiteral("youAre"), dataOf({me}), [me] {
                       return duoNamed(duoWrapped(textFor(QStringLiteral("duo_you_are"), {{QStringLiteral("color"), textFor(duoColorNameKey(me))}}), 13, 800,
                                           readableInk(duoPlayerColor(me), themeBrightness())),
                           QStringLiteral("duoYouAre"));
                   }});
    // 3-4.
    const std::optional<qint64> countdown = m_state->countdown;
    // The countdown enters the data by its colour alone and the running time only by whether there
    // is one. The digits are written by refreshClocks(), so a tick costs no build, but the card is
    // built again when the colour changes or a clock appears or goes.
    wanted.append({QStringLiteral("score"),
        dataOf({coreData, countdown ? duoCountdownColor(*countdown).name() : QString(), m_state->runningTime.has_value()}),
        [this] { return buildScore(); }});
    wanted.append({QStringLiteral("status"), dataOf({coreData}), [this] { return buildStatus(); }});
    // 5.
    if (s.value(QStringLiteral("clue")).isObject() && phase == DuoPhase::guess)
        wanted.append({QStringLiteral("clueCard"), dataOf({coreData}), [this] { return buildClueCard(); }});
    // 6-7.
    if (phase != DuoPhase::waiting)
        wanted.append({QStringLiteral("board"), dataOf({s.value(QStringLiteral("words")), me, m_state->showTranslations}), [this] { return buildBoard(); }});
    else
        wanted.append({QStringLiteral("waiting"), dataOf({}), [this] { return buildWaiting(); }});
    // 8.
    if (duoIsTrue(s.value(QStringLiteral("my_turn_to_clue"))))
        wanted.append({QStringLiteral("clueEntry"), dataOf({coreData, busy, m_state->clueValue(), m_state->clueMax()}), [this] { return buildClueEntry(); }});
    // 9.
    if (duoIsTrue(s.value(QStringLiteral("my_turn_to_guess"))) && asInt(s.value(QStringLiteral("guessed_now"))) > 0)
        wanted.append({QStringLiteral("endTurn"), dataOf({busy}), [this, busy]() -> QWidget * {
                           // While a request is running the button has an empty handler, so a
                           // second tap cannot end the turn twice. busy is part of the data, which
                           // makes the next rebuild after the request give it a working handler
                           // again.
                           auto *end = new AppButton(textFor(QStringLiteral("duo_end_turn")), busy ? std::function<void()>() : [this] {
                               startDetached(m_state->endTurn());
                           }, BtnKind::secondary);
                           end->setObjectName(QStringLiteral("duoEndTurn"));
                           end->setExpand(true);
                           return end;
                       }});
    // 10.
    if (ended) {
        wanted.append({QStringLiteral("endCard"), dataOf({coreData, busy}), [this] { return buildEndCard(); }});
        // The review compares both keys, so it appears only once the record holds the partner's
        // key as a string.
        if (s.value(QStringLiteral("partner_key")).isString())
            wanted.append({QStringLiteral("review"), dataOf({coreData}), [this] { return buildReview(); }});
    }
    // 11.
    if (phase != DuoPhase::waiting) {
        const std::optional<qint64> myId = m_state->myUserId();
        // Each value buildChat() draws from is listed here. The window's width is among them
        // because the bubbles' greatest width is worked out at build time, so the first rebuild
        // after a resize makes them anew. An unknown user id is written as null.
        wanted.append({QStringLiteral("chat"),
            dataOf({s.value(QStringLiteral("chat")), s.value(QStringLiteral("chat_locked")), me, m_state->chatOpen, m_state->newMessageCount(),
                myId ? QJsonValue(*myId) : QJsonValue(), window()->width()}),
            [this] { return buildChat(); }});
    }
    // 12.
    if (!duoMapList(s.value(QStringLiteral("log"))).isEmpty())
        wanted.append({QStringLiteral("history"), dataOf({s.value(QStringLiteral("log")), s.value(QStringLiteral("words"))}), [this] { return buildHistory(); }});
    // 13.
    if (!partner.isEmpty() && !m_state->reported)
        wanted.append({QStringLiteral("report"), dataOf({}), [this]() -> QWidget * {
                           // Offered while there is a partner to report and no report has been
                           // made. It depends on nothing in the record, so only a new theme or
                           // language makes it again.
                           auto *report = new AppButton(textFor(QStringLiteral("duo_report")), [this] { startDetached(m_state->openReportSheet()); }, BtnKind::ghost);
                           report->setObjectName(QStringLiteral("duoReport"));
                           report->setIconName(QStringLiteral("flag"));
                           report->setSmall(true);
                           return report;
                       },
            Qt::AlignHCenter});
    // 14.
    if (!ended)
        wanted.append({QStringLiteral("leave"), dataOf({busy}), [this, busy]() -> QWidget * {
                           auto *leave = new AppButton(textFor(QStringLiteral("duo_leave")), busy ? std::function<void()>() : [this] {
                               startDetached(m_state->confirmLeave());
                           }, BtnKind::ghost);
                           leave->setObjectName(QStringLiteral("duoLeave"));
                           leave->setSmall(true);
                           return leave;
                       },
            Qt::AlignHCenter});

    // Keep the parts whose data is unchanged, build the others, and let the rest go.
    QHash<QString, Part> next;
    // Old widgets are collected first and retired after the new parts exist. By then a rebuilt
    // clue entry or open chat has already taken its editor over, and retirePart() puts away only
    // an editor that no new part wanted.
    QList<QWidget *> retired;
    for (const Wanted &w : std::as_const(wanted)) {
        // Taking the part out of m_parts, and not just reading it, is what leaves only the
        // unwanted parts in there for the loop further down.
        const Part old = m_parts.take(w.name);
        if (old.widget && old.data == w.data) {
            next.insert(w.name, old);
            continue;
        }
        if (old.widget)
            retired << old.widget;
        ++m_partBuilds[w.name];
        // The new data is stored next to the widget it was built from, so the next rebuild has
        // something to compare with.
        next.insert(w.name, Part {w.data, w.build()});
    }
    for (const Part &gone : std::as_const(m_parts))
        if (gone.widget)
            retired << gone.widget;
    m_parts = next;
    for (QWidget *w : std::as_const(retired))
        retirePart(w);
    // Deleting a layout item does not delete its widget. The layout is emptied and filled again in
    // the order of the list, because a new part may belong between two kept ones: the clue card,
    // for example, goes between the status and the board.
    while (QLayoutItem *item = m_columnLayout->takeAt(0))
        delete item;
    for (const Wanted &w : std::as_const(wanted))
        m_columnLayout->addWidget(m_parts.value(w.name).widget, 0, w.align);
    m_columnLayout->addStretch(1);
    // The board's data holds only the words, the player and the translation switch. What a guess
    // changed in a cell is therefore put in here, on new and kept boards alike.
    placeCellLooks();
    // A kept score card still shows the digits of its last tick, while the record may have brought
    // new times.
    refreshClocks();
}

void DuoGamePage::retirePart(QWidget *widget)
{
    // The editors outlive their parts.
    for (QLineEdit *field : {m_clueField, m_chatField}) {
        // An editor still inside this widget would be deleted along with it, and the page would be
        // left with a dangling pointer. It is hidden as well, since it has no place in the page's
        // own layout.
        if (widget->isAncestorOf(field)) {
            field->hide();
            field->setParent(this);
        }
    }
    // Later, not now: a part may go from inside its own tap handler.
    widget->hide();
    // Leaving the column at once, ahead of the deletion, also keeps tapCell() from finding a cell
    // of an old board when it searches the column by name.
    widget->setParent(nullptr);
    widget->deleteLater();
}

// Gives each cell its facts from the current record without building the board again. The cells
// belong to the board part, so the guarded pointers turn null when it is deleted and are skipped
// here.
void DuoGamePage::placeCellLooks()
{
    const QJsonObject s = m_state->record();
    for (const QPointer<DuoBoardCell> &cell : std::as_const(m_cells)) {
        if (!cell)
            continue;
        cell->setFacts(duoCellFacts(s, cell->index()));
        // The change store is kept by the page under a name per cell index, so a cell of a rebuilt
        // board is still compared with what its square showed before.
        cell->setChange(m_cellChanges.note(QStringLiteral("cell%1").arg(cell->index()), cell->look()), m_cellChanges);
    }
}

void DuoGamePage::refreshClocks()
{
    const QJsonObject s = m_state->record();
    // The label exists only if the score card was built with a countdown, and the countdown may
    // have ended since, so both are tested.
    if (m_countdownLabel && m_state->countdown) {
        m_countdownLabel->setText(formatDuoCountdown(*m_state->countdown));
        m_countdownLabel->setStyleSheet(
            QStringLiteral("color: %1;").arg(readableInk(duoCountdownColor(*m_state->countdown), themeBrightness()).name()));
    }
    // When the record carries duration_sec, buildScore() has written the time from it, and the
    // running clock must not overwrite that.
    if (m_elapsedLabel && !s.contains(QStringLiteral("duration_sec")))
        m_elapsedLabel->setText(textFor(QStringLiteral("duo_elapsed")) + QStringLiteral("  ") + formatDuoClock(m_state->runningTime.value_or(0)));
}

QWidget *DuoGamePage::buildScore()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    auto *inner = new QWidget;
    auto *col = duoBoxColumn(inner, 0, 8);
    // The dots: found agents in their finders' colours in board order, then empty outlines.
    QList<QColor> foundColours;
    // A missing letter or '0' is a cell with nothing found. '1' gives player 1's colour and any
    // other letter player 2's. With 0, 1 and 2 in the first three cells, the first dot is in
    // player 1's colour and the second in player 2's.
    for (int i = 0; i < 25; ++i) {
        const QChar f = duoLetterAt(s, QStringLiteral("found"), i);
        if (!f.isNull() && f != QLatin1Char('0'))
            foundColours << (f == QLatin1Char('1') ? duoPlayerColor(1) : duoPlayerColor(2));
    }
    // The number comes from the record and decides how many widgets are made, so it is held within
    // the 25 cells of a board. With a total of 15 and 4 found, 4 dots are filled and 11 stay open.
    const int total = int(std::clamp<qint64>(asInt(s.value(QStringLiteral("agents_total"))), 0, 25));
    auto *dotsHost = new QWidget;
    dotsHost->setObjectName(QStringLiteral("duoScoreDots"));
    auto *dots = new FlowLayout(dotsHost, 5, 5);
    dots->setCentered(true);
    for (int i = 0; i < total; ++i) {
        auto *dot = new DuoTintBox(i < foundColours.size() ? foundColours[i] : pal.textMuted, i < foundColours.size() ? 1.0 : 0.0, 1.0, 6);
        dot->setFixedSize(12, 12);
        dot->setProperty("filled", i < foundColours.size());
        dots->addWidget(dot);
    }
    col->addWidget(dotsHost);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(duoNamed(kit::label(localizeDigits(asInt(s.value(QStringLiteral("agents_found")))) + QStringLiteral("/")
                                        + localizeDigits(asInt(s.value(QStringLiteral("agents_total")))) + QLatin1Char(' ')
                                        + textFor(QStringLiteral("duo_agents_found")),
                             12.5, 800, pal.text),
        QStringLiteral("duoAgents")));
    row->addWidget(duoNamed(kit::label(localizeDigits(asInt(s.value(QStringLiteral("tokens_left")))) + QLatin1Char(' ') + textFor(QStringLiteral("duo_turns_left")),
                             12.5, 800, readableInk(kDuoPageAmber, themeBrightness())),
        QStringLiteral("duoTurns")));
    // The previous label belongs to the card being replaced. It is cleared before the test, so
    // that a card without a countdown leaves refreshClocks() nothing to write to.
    m_countdownLabel = nullptr;
    if (m_state->countdown) {
        const QColor c = readableInk(duoCountdownColor(*m_state->countdown), themeBrightness());
        auto *icon = new IconView(QStringLiteral("timer"), c, 16);
        row->addWidget(icon);
        m_countdownLabel = duoNamed(kit::label(formatDuoCountdown(*m_state->countdown), 12.5, 900, c), QStringLiteral("duoCountdown"));
        m_countdownLabel->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
        row->addWidget(m_countdownLabel);
    }
    row->addStretch();
    col->addLayout(row);
    const QJsonValue duration = s.value(QStringLiteral("duration_sec"));
    // A duration in the record wins unless it is null. Otherwise the running time is used, or 0
    // when there is no clock at all.
    const qint64 seconds = s.contains(QStringLiteral("duration_sec")) && !duration.isNull() ? asInt(duration) : m_state->runningTime.value_or(0);
    m_elapsedLabel = duoNamed(duoWrapped(textFor(QStringLiteral("duo_elapsed")) + QStringLiteral("  ") + formatDuoClock(seconds), 12, 700, pal.textSecondary),
        QStringLiteral("duoElapsed"));
    col->addWidget(m_elapsedLabel);
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("duoScore"));
    return card;
}

QWidget *DuoGamePage::buildStatus()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const DuoPhase phase = duoPhase(s);
    // The colour is chosen in order: the result of a finished game, then the player whose turn it
    // is, and this neutral one when neither applies.
    QColor colour = pal.textSecondary;
    if (phase == DuoPhase::won)
        colour = pal.success;
    else if (phase == DuoPhase::lost)
        colour = pal.wrong;
    else if (const auto active = duoActivePlayer(s))
        colour = duoPlayerColor(*active);
    auto *box = new DuoTintBox(colour, 0.14, 0.35);
    box->setObjectName(QStringLiteral("duoStatusBox"));
    auto *col = duoBoxColumn(box, 12, 4);
    const bool ended = duoEnded(s);
    // Once the game has ended the sentence itself takes the result's colour, adjusted to stay
    // readable in the theme. During play only the box is tinted and the text keeps the normal
    // colour.
    col->addWidget(duoNamed(duoWrapped(textFor(duoStatusKey(s)), 14.5, 800, ended ? readableInk(colour, themeBrightness()) : pal.text), QStringLiteral("duoStatus")));
    if (phase == DuoPhase::lost)
        col->addWidget(duoNamed(duoWrapped(textFor(duoLostReasonKey(s)), 12.5, 600, pal.text), QStringLiteral("duoLostReason")));
    // An empty key means there is no hint for this state, and no empty line is added.
    const QString hint = duoHintKey(s);
    if (!hint.isEmpty())
        col->addWidget(duoNamed(duoWrapped(textFor(hint), 11.5, 500, pal.textMuted), QStringLiteral("duoHint")));
    return box;
}

QWidget *DuoGamePage::buildClueCard()
{
    const QJsonObject s = m_state->record();
    // rebuild() asks for this card only when the clue is an object and the phase is guessing, so
    // there is no case for a missing clue here.
    const QJsonObject clue = s.value(QStringLiteral("clue")).toObject();
    const qint64 giver = asInt(s.value(QStringLiteral("giver")));
    auto *box = new DuoTintBox(duoPlayerColor(giver), 0.16, 0.5);
    box->setObjectName(QStringLiteral("duoClueCard"));
    auto *col = duoBoxColumn(box, 12, 4);
    col->addWidget(duoWrapped((textFor(QStringLiteral("duo_clue_label")) + QStringLiteral(" · ") + textFor(duoColorNameKey(giver))).toUpper(), 11, 900,
        readableInk(duoPlayerColor(giver), themeBrightness())));
    // The clue is a word of the learned language and its number: left to right.
    QLabel *word = duoNamed(kit::label(asText(clue.value(QStringLiteral("word"))) + QStringLiteral("  ") + localizeDigits(asInt(clue.value(QStringLiteral("num")))),
                             24, 900, wgAccentColor(themeBrightness())),
        QStringLiteral("duoClueWord"));
    // The word was typed by a player, so it must not be read as markup.
    word->setTextFormat(Qt::PlainText);
    word->setLayoutDirection(Qt::LeftToRight);
    word->setAlignment(Qt::AlignCenter);
    col->addWidget(word);
    // Only the player who is guessing gets the number of guesses left; the one who gave the clue
    // sees the card without it.
    if (duoIsTrue(s.value(QStringLiteral("my_turn_to_guess"))))
        col->addWidget(duoNamed(duoWrapped(textFor(QStringLiteral("duo_guesses_left"), {{QStringLiteral("n"), localizeDigits(asInt(s.value(QStringLiteral("guesses_left"))))}}), 12, 700,
                                 appPalette().textSecondary),
            QStringLiteral("duoGuessesLeft")));
    return box;
}

QWidget *DuoGamePage::buildBoard()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const qint64 me = asInt(s.value(QStringLiteral("me")));
    // Players are numbered 1 and 2, so the partner is whichever number this user does not have.
    const QColor mine = duoPlayerColor(me), theirs = duoPlayerColor(me == 1 ? 2 : 1);
    const bool persian = uiLang() == Lang::fa;
    auto *wrap = new QWidget;
    auto *col = duoBoxColumn(wrap, 0, 8);
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("duoBoard"));
    // The board reads left to right in every UI language.
    grid->setLayoutDirection(Qt::LeftToRight);
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(6);
    const QList<QJsonObject> words = duoMapList(s.value(QStringLiteral("words")));
    // The old cells belong to the board being replaced. Left in the list, placeCellLooks() would
    // go on feeding them and note the same cell names twice.
    m_cells.clear();
    // The list index is the cell's number throughout the page. Row and column follow from it: cell
    // 7 lies in row 7 / 5 = 1 and column 7 % 5 = 2. More than 25 words are cut off, and fewer
    // leave the grid short.
    for (int i = 0; i < words.size() && i < 25; ++i) {
        auto *cell = new DuoBoardCell(i, words[i], duoCellFacts(s, i), mine, theirs, m_state->showTranslations, persian,
            [this](int index) { tapCell(index); });
        g->addWidget(cell, i / 5, i % 5);
        m_cells << cell;
    }
    // Equal stretch lets the five columns share spare width evenly, whatever the length of their
    // words.
    for (int c = 0; c < 5; ++c)
        g->setColumnStretch(c, 1);
    col->addWidget(grid);
    col->addWidget(duoWrapped(textFor(QStringLiteral("duo_tap_details")), 11, 500, pal.textMuted));
    auto *legendHost = new QWidget;
    auto *legend = new FlowLayout(legendHost, 12, 6);
    legend->setCentered(true);
    // Puts a mark and its caption into one widget, so the flow layout wraps them to the next line
    // together. It captures by reference and is called only while this function runs.
    auto item = [&](QWidget *mark, const QString &key) {
        auto *w = new QWidget;
        auto *r = new QHBoxLayout(w);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(4);
        r->addWidget(mark);
        r->addWidget(kit::label(textFor(key), 11, 600, pal.textSecondary));
        legend->addWidget(w);
    };
    auto *dot = new DuoTintBox(mine, 1, 0, 5);
    dot->setFixedSize(10, 10);
    item(dot, QStringLiteral("duo_legend_mine"));
    item(new IconView(QStringLiteral("warning"), QColor(0xF59E0B), 14), QStringLiteral("duo_legend_trap"));
    auto *used = new DuoTintBox(QColor(0x12131B), 1, 0, 2);
    used->setFixedSize(10, 10);
    item(used, QStringLiteral("duo_legend_used"));
    auto *bar = new DuoTintBox(QColor(0x7C6CFB), 1, 0, 2);
    bar->setFixedSize(16, 6);
    item(bar, QStringLiteral("duo_legend_found"));
    col->addWidget(legendHost);
    return wrap;
}

// Decides from the record as it is at the moment of the tap, not as it was when the board was
// built. A kept board therefore follows a change of turn without new handlers.
void DuoGamePage::tapCell(int index)
{
    const QJsonObject s = m_state->record();
    switch (duoCellTapOutcome(s, index, m_state->busy)) {
    case DuoTapOutcome::guess:
        startDetached(m_state->guess(index));
        break;
    case DuoTapOutcome::lookUp: {
        const QList<QJsonObject> words = duoMapList(s.value(QStringLiteral("words")));
        // The words are read again from the current record, so the index is checked against this
        // list before it is used.
        if (index < 0 || index >= words.size())
            return;
        WordPopupRequest request;
        // The owner is the state, which is also what the page's destructor names when it closes
        // the popup.
        request.owner = m_state;
        // The popup is placed by the cell's rectangle in page coordinates, hence the mapping from
        // the cell to the page. Without a cell of that name it opens with no anchor.
        std::optional<QRect> anchor;
        if (m_column)
            if (auto *cell = m_column->findChild<QWidget *>(QStringLiteral("duoCell%1").arg(index)))
                anchor = QRect(cell->mapTo(this, QPoint(0, 0)), cell->size());
        showWordPopup(this, asText(words[index].value(QStringLiteral("w"))), request, anchor);
        break;
    }
    case DuoTapOutcome::nothing:
        break;
    }
}

QWidget *DuoGamePage::buildWaiting()
{
    const Palette &pal = appPalette();
    auto *inner = new QWidget;
    auto *col = duoBoxColumn(inner, 0, 10);
    auto *spinner = new Spinner(QColor(0xA855F7), 26, 3);
    spinner->setObjectName(QStringLiteral("duoWaitingSpinner"));
    col->addWidget(spinner, 0, Qt::AlignHCenter);
    col->addWidget(duoWrapped(textFor(QStringLiteral("duo_waiting_hint")), 13, 600, pal.textSecondary));
    // The link is put together on the tap, not here. That is why this part depends on nothing in
    // the record and the spinner runs on undisturbed through the polls.
    auto *copy = new AppButton(textFor(QStringLiteral("duo_copy_link")), [this] { copyShareLink(); });
    copy->setObjectName(QStringLiteral("duoCopyLink"));
    copy->setIconName(QStringLiteral("link"));
    copy->setExpand(true);
    col->addWidget(copy);
    auto *card = new AppCard(inner, QMargins(16, 16, 16, 16));
    card->setObjectName(QStringLiteral("duoWaiting"));
    return card;
}

void DuoGamePage::copyShareLink()
{
    // Falls back to the id the page was opened with when the record has none.
    const qint64 id = asInt(m_state->record().value(QStringLiteral("id")), m_gameId);
    QGuiApplication::clipboard()->setText(duoShareLink(ApiClient::instance().duoLinkBase(), id));
    showToast(this, textFor(QStringLiteral("duo_link_copied")));
}

QWidget *DuoGamePage::buildClueEntry()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const QColor mine = duoPlayerColor(asInt(s.value(QStringLiteral("me"))));
    auto *box = new DuoTintBox(mine, 0.06, 0.8);
    box->setObjectName(QStringLiteral("duoClueEntry"));
    auto *col = duoBoxColumn(box, 14, 10);
    col->addWidget(duoWrapped(textFor(QStringLiteral("duo_clue_help")), 12.5, 600, pal.textSecondary));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Moves the page's own editor into this box instead of making a new one. setParent() hides a
    // widget, so it has to be shown again further down.
    m_clueField->setParent(box);
    // setText() would move the cursor to the end, so it is called only when the texts really
    // differ.
    if (m_clueField->text() != m_state->clueText)
        m_clueField->setText(m_state->clueText);
    m_clueField->show();
    row->addWidget(m_clueField, 1);
    // The number lives in the state and not in the stepper. Its value and upper limit are both in
    // the part's data, so a change of either builds the entry again with the new number.
    row->addWidget(new ClueNumberStepper(m_state->clueValue(), m_state->clueMax(), [this](int n) { m_state->setClueNumber(n); }));
    col->addLayout(row);
    AppButton *send = nullptr;
    if (m_state->busy) {
        // No label while busy: the face holds a small white spinner instead.
        send = new AppButton(QString(), {});
        // The face has no text while busy, so assistive tools get the button's meaning from this
        // name.
        send->setAccessibleName(textFor(QStringLiteral("duo_clue_send")));
        Spinner::centredOn(send, Qt::white, 20, 2.5)->setObjectName(QStringLiteral("duoClueSendSpinner"));
    } else {
        send = new AppButton(textFor(QStringLiteral("duo_clue_send")), [this] { startDetached(m_state->sendClue()); });
        send->setIconName(QStringLiteral("send"));
    }
    send->setObjectName(QStringLiteral("duoClueSend"));
    send->setExpand(true);
    send->setStyleSheet(QString());
    col->addWidget(send);
    return box;
}

QWidget *DuoGamePage::buildEndCard()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    auto *inner = new QWidget;
    auto *col = duoBoxColumn(inner, 0, 10);
    QLabel *sign = duoNamed(kit::label(duoEndSign(s), 44, 400, pal.text), QStringLiteral("duoEndSign"));
    sign->setAlignment(Qt::AlignCenter);
    col->addWidget(sign);
    const QJsonObject rematch = s.value(QStringLiteral("rematch")).toObject();
    // The offer decides the upper button: go to a rematch that already has an id, ask for or join
    // one, or none at all. The way back below is there in each case.
    switch (duoRematchOffer(s)) {
    case DuoRematchOffer::waitForPartner: {
        col->addWidget(duoNamed(duoWrapped(textFor(QStringLiteral("duo_rematch_wait")), 13, 600, pal.textSecondary), QStringLiteral("duoRematchWait")));
        const int next = int(asInt(rematch.value(QStringLiteral("id"))));
        // The new game takes this page's place in the stack, so leaving it does not lead back to
        // the finished one. Only the id is captured, as the record may have changed by the time of
        // the tap.
        auto *go = new AppButton(textFor(QStringLiteral("duo_continue")), [this, next] {
            if (PageStack *stack = PageStack::of(this))
                stack->replacePage(this, new DuoGamePage(next));
        });
        go->setObjectName(QStringLiteral("duoContinue"));
        go->setExpand(true);
        col->addWidget(go);
        break;
    }
    case DuoRematchOffer::join:
    case DuoRematchOffer::ask: {
        // Asking and joining run the same requestRematch(); only the label differs. While busy the
        // button shows that it is loading and has no handler, so the request is not sent twice.
        const bool join = duoRematchOffer(s) == DuoRematchOffer::join;
        auto *again = new AppButton(textFor(join ? QStringLiteral("duo_rematch_join") : QStringLiteral("duo_rematch")),
            m_state->busy ? std::function<void()>() : [this] { startDetached(m_state->requestRematch()); });
        again->setObjectName(QStringLiteral("duoRematch"));
        again->setIconName(QStringLiteral("replay"));
        again->setLoading(m_state->busy);
        again->setExpand(true);
        col->addWidget(again);
        break;
    }
    case DuoRematchOffer::none:
        break;
    }
    auto *back = new AppButton(textFor(QStringLiteral("duo_back")), [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->closePage(this);
    });
    back->setObjectName(QStringLiteral("duoBack"));
    back->setExpand(true);
    col->addWidget(back);
    auto *card = new AppCard(inner, QMargins(16, 14, 16, 16));
    card->setObjectName(QStringLiteral("duoEndCard"));
    return card;
}

QWidget *DuoGamePage::buildReview()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const QList<QJsonObject> words = duoMapList(s.value(QStringLiteral("words")));
    const bool persian = uiLang() == Lang::fa;
    const DuoReview review = duoReview(s);
    auto *inner = new QWidget;
    auto *col = duoBoxColumn(inner, 0, 8);
    col->addWidget(kit::label(textFor(QStringLiteral("duo_review_title")), 15, 900, pal.text));
    // name goes into the object names and also picks the colour rule for the chips below, while
    // key is the heading's text. Renaming the first group would change how its chips are coloured.
    struct Group {
        QString name, key;
        QColor colour;
        QList<int> cells;
    };
    const Group groups[] = {
        {QStringLiteral("found"), QStringLiteral("duo_review_found"), QColor(0x34D399), review.found},
        {QStringLiteral("missed"), QStringLiteral("duo_review_missed"), QColor(0xFB923C), review.missed},
        {QStringLiteral("trap"), QStringLiteral("duo_review_trap"), QColor(0xFBBF24), review.trap},
    };
    for (const Group &g : groups) {
        // A group without cells gets neither a heading nor an empty row.
        if (g.cells.isEmpty())
            continue;
        col->addWidget(duoNamed(kit::label(textFor(g.key).toUpper() + QStringLiteral(" · ") + localizeDigits(g.cells.size()), 11.5, 900,
                                 readableInk(g.colour, themeBrightness())),
            QStringLiteral("duoReviewHead_") + g.name));
        auto *chipsHost = new QWidget;
        chipsHost->setObjectName(QStringLiteral("duoReview_") + g.name);
        auto *chips = new FlowLayout(chipsHost, 6, 6);
        for (int i : g.cells) {
            // A cell number past the end of the word list gives an empty object, and so a chip
            // without text instead of a read out of range.
            const QJsonObject w = i < words.size() ? words[i] : QJsonObject();
            // Found words are coloured by the letter in the found string, and the chips of the
            // other groups share the group's colour.
            const QColor tint = g.name == QLatin1String("found") ? duoFoundChipColor(duoLetterAt(s, QStringLiteral("found"), i)) : g.colour;
            auto *chip = new DuoTintBox(tint, 0.18, 0.6, 10);
            chip->setProperty("tint", tint);
            chip->setProperty("cell", i);
            auto *cc = duoBoxColumn(chip, 8, 1);
            const QString article = asText(w.value(QStringLiteral("a")));
            // The space belongs to the article: "der" and "Hund" give "der Hund", and a word
            // without one starts at the edge with no gap.
            QLabel *wl = kit::label((article.isEmpty() ? QString() : article + QLatin1Char(' ')) + asText(w.value(QStringLiteral("w"))), 12.5, 800, pal.text);
            wl->setTextFormat(Qt::PlainText);
            cc->addWidget(wl);
            const QString tr = duoTranslation(w, persian);
            if (!tr.isEmpty()) {
                QLabel *tl = kit::label(tr, 10.5, 500, pal.textSecondary);
                tl->setTextFormat(Qt::PlainText);
                cc->addWidget(tl);
            }
            chips->addWidget(chip);
        }
        col->addWidget(chipsHost);
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 14));
    card->setObjectName(QStringLiteral("duoReview"));
    return card;
}

QWidget *DuoGamePage::buildChat()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const qint64 me = asInt(s.value(QStringLiteral("me")));
    const QColor mine = duoPlayerColor(me), theirs = duoPlayerColor(me == 1 ? 2 : 1);
    auto *inner = new QWidget;
    auto *col = duoBoxColumn(inner, 0, 8);
    auto *header = new DuoTapRow([this] { m_state->toggleChat(); });
    header->setObjectName(QStringLiteral("duoChatHeader"));
    auto *hr = new QHBoxLayout(header);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->setSpacing(8);
    hr->addWidget(new IconView(QStringLiteral("chat"), pal.accent, 18));
    hr->addWidget(kit::label(textFor(QStringLiteral("duo_chat")), 13.5, 800, pal.text));
    const int unseen = m_state->newMessageCount();
    // The badge appears from one unseen message on, so there is no pill with a 0.
    if (unseen >= 1)
        hr->addWidget(duoPagePill(localizeDigits(unseen), QColor(0xA855F7), Qt::white, QStringLiteral("duoChatBadge")));
    hr->addStretch(1);
    hr->addWidget(new IconView(m_state->chatOpen ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"), pal.textMuted, 20));
    col->addWidget(header);
    // A closed chat consists of its header alone. The input field is then not taken over, and
    // retirePart() returns it to the page with its text intact.
    if (m_state->chatOpen) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(pal.border.name()));
        col->addWidget(line);
        const QList<QJsonObject> chat = duoMapList(s.value(QStringLiteral("chat")));
        if (chat.isEmpty()) {
            col->addWidget(duoNamed(duoWrapped(textFor(QStringLiteral("duo_chat_empty")), 12, 500, pal.textMuted), QStringLiteral("duoChatEmpty")));
        } else {
            auto *list = new QScrollArea;
            list->setObjectName(QStringLiteral("duoChatList"));
            list->setWidgetResizable(true);
            list->setFrameShape(QFrame::NoFrame);
            list->setMaximumHeight(220);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *msgs = new QWidget;
            auto *mc = new QVBoxLayout(msgs);
            mc->setContentsMargins(0, 0, 0, 0);
            mc->setSpacing(6);
            // The stretch at the top pushes a few messages down to the lower edge when they do not
            // fill the list.
            mc->addStretch(1);
            const std::optional<qint64> myId = m_state->myUserId();
            // A bubble may take 62 percent of the window but is never limited to less than 120
            // pixels: a window 1000 wide gives 620, one 150 wide gives 120 and not 93.
            const int maxBubble = int(qMax(120.0, window()->width() * 0.62));
            // The first message lies lowest: later ones stack above it.
            for (qsizetype i = chat.size() - 1; i >= 0; --i) {
                const bool own = duoIsOwnMessage(chat[i], myId);
                const QColor c = own ? mine : theirs;
                auto *bubble = new DuoTintBox(c, 0.2, 0.5, 12);
                bubble->setObjectName(own ? QStringLiteral("duoChatOwn") : QStringLiteral("duoChatOther"));
                bubble->setMaximumWidth(maxBubble);
                auto *bc = duoBoxColumn(bubble, 9, 0);
                QLabel *body = kit::label(asText(chat[i].value(QStringLiteral("body"))), 12.5, 500, pal.text);
                // Messages are typed by people, so markup in them has to appear as plain
                // characters.
                body->setTextFormat(Qt::PlainText);
                body->setWordWrap(true);
                body->setObjectName(QStringLiteral("duoChatBody"));
                bc->addWidget(body);
                auto *r = new QHBoxLayout;
                r->setContentsMargins(0, 0, 0, 0);
                // The stretch takes up the free room on one side: before the bubble for the user's
                // own messages, after it for the partner's.
                if (own)
                    r->addStretch(1);
                r->addWidget(bubble);
                if (!own)
                    r->addStretch(1);
                mc->addLayout(r);
            }
            list->setWidget(msgs);
            // Asks for 44 pixels a message up to the list's greatest height of 220. Three messages
            // give 132, and from five on the height stays the same and the list scrolls.
            list->setMinimumHeight(qMin(220, int(chat.size()) * 44));
            QPointer<QScrollArea> guard(list);
            // The scroll range is known only after the new list has been laid out, so the jump to
            // the lower end waits for the event loop. Done at once, the maximum would still be
            // that of an unlaid list.
            QTimer::singleShot(0, list, [guard] {
                if (guard)
                    guard->verticalScrollBar()->setValue(guard->verticalScrollBar()->maximum());
            });
            col->addWidget(list);
        }
        // A locked chat stays readable but gets a notice in place of the rule, the field and the
        // send button.
        if (duoIsTrue(s.value(QStringLiteral("chat_locked")))) {
            col->addWidget(duoNamed(duoWrapped(textFor(QStringLiteral("duo_chat_locked")), 12, 600, pal.textMuted), QStringLiteral("duoChatLocked")));
        } else {
            auto *rule = new DuoTintBox(kDuoPageAmber, 0.10, 0, 10);
            auto *rc = duoBoxColumn(rule, 8, 0);
            rc->addWidget(duoWrapped(textFor(QStringLiteral("duo_chat_rule")), 11.5, 600, wgAccentColor(themeBrightness())));
            col->addWidget(rule);
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            // The page's editor is lent to this card in the same way as the clue field, with its
            // text written only when it differs and shown again after the move.
            m_chatField->setParent(inner);
            if (m_chatField->text() != m_state->chatText)
                m_chatField->setText(m_state->chatText);
            m_chatField->show();
            row->addWidget(m_chatField, 1);
            auto *send = new RoundIconButton(QStringLiteral("send"), mine, true, textFor(QStringLiteral("duo_chat")), [this] {
                startDetached(m_state->sendChat());
            }, nullptr, 44);
            send->setObjectName(QStringLiteral("duoChatSend"));
            row->addWidget(send);
            col->addLayout(row);
        }
    }
    auto *card = new AppCard(inner, QMargins(14, 12, 14, 12));
    card->setObjectName(QStringLiteral("duoChat"));
    return card;
}

QWidget *DuoGamePage::buildHistory()
{
    const Palette &pal = appPalette();
    const QJsonObject s = m_state->record();
    const QList<QJsonObject> words = duoMapList(s.value(QStringLiteral("words")));
    auto *wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("duoHistory"));
    auto *col = duoBoxColumn(wrap, 0, 8);
    col->addWidget(duoPageHeading(textFor(QStringLiteral("duo_history"))));
    // The moves are shown in the order of the log, each as one box in the colour of the player who
    // gave the clue.
    for (const QJsonObject &move : duoMapList(s.value(QStringLiteral("log")))) {
        const qint64 by = asInt(move.value(QStringLiteral("by")));
        const QColor giver = duoPlayerColor(by);
        auto *card = new DuoTintBox(giver, 0.12, 0.4, 12);
        card->setObjectName(QStringLiteral("duoMove"));
        auto *flowHost = new QWidget(card);
        // Clue, arrow and picks read left to right in every UI language.
        flowHost->setLayoutDirection(Qt::LeftToRight);
        auto *cc = duoBoxColumn(card, 10, 0);
        cc->addWidget(flowHost);
        auto *flow = new FlowLayout(flowHost, 6, 6);
        QLabel *clue = kit::label(asText(move.value(QStringLiteral("clue"))) + QLatin1Char(' ') + localizeDigits(asInt(move.value(QStringLiteral("num")))), 13, 900,
            wgAccentColor(themeBrightness()));
        clue->setTextFormat(Qt::PlainText);
        clue->setObjectName(QStringLiteral("duoMoveClue"));
        flow->addWidget(clue);
        flow->addWidget(kit::label(QStringLiteral("→"), 13, 700, pal.textMuted));
        for (const QJsonObject &pick : duoMapList(move.value(QStringLiteral("picks")))) {
            const qint64 cell = asInt(pick.value(QStringLiteral("cell")));
            // A pick names its word by cell number. A number outside the list gives an empty pill,
            // so the count of picks stays right.
            const QString w = cell >= 0 && cell < words.size() ? asText(words[cell].value(QStringLiteral("w"))) : QString();
            const QString r = asText(pick.value(QStringLiteral("r")));
            QLabel *p = nullptr;
            // The result letter sets the look: "g" fills the pill with the giver's colour, "x"
            // adds a skull on a light tint of the wrong colour, and whatever else comes is drawn
            // muted. An unknown letter therefore still shows its word.
            if (r == QLatin1String("g"))
                p = duoPagePill(w, giver, Qt::white);
            else if (r == QLatin1String("x"))
                p = duoPagePill(w + QStringLiteral(" ☠"), duoPageAlpha(pal.wrong, 0.22), pal.wrong);
            else
                p = duoPagePill(w, duoPageAlpha(pal.textMuted, 0.18), pal.textMuted);
            p->setObjectName(QStringLiteral("duoPick"));
            flow->addWidget(p);
        }
        col->addWidget(card);
    }
    return wrap;
}
