#include "vocab/verb_list_page.h"

#include "db/content_repository.h"
#include "state/pack_manager.h"
#include "quiz/quiz_pages.h"
#include "ui/app_state_scope.h"
#include "ui/kit/drop_widget.h"
#include "ui/kit/cards.h"
#include "ui/kit/elements.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kVerbListColumn = 760;

QString verbListText(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool verbListMatches(const QVariantMap &row, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    return verbListText(row, "word_de").toLower().contains(q) || verbListText(row, "tr_en").toLower().contains(q)
        || verbListText(row, "tr_fa").contains(q) || verbListText(row, "expl_de").toLower().contains(q);
}

QString verbListMeaning(const QVariantMap &row, Lang ui)
{
    const QString fa = verbListText(row, "tr_fa");
    const QString en = verbListText(row, "tr_en");
    if (ui == Lang::en)
        return !en.isEmpty() ? en : fa;
    return !fa.isEmpty() ? fa : en;
}

void VerbListPageState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT changed();
}

VerbListPage::VerbListPage(QWidget *parent)
    : TitledPage(textFor(QStringLiteral("words_verbs_lang")), new QWidget, parent)
    , m_state(new VerbListPageState(this))
{
    setObjectName(QStringLiteral("verbListPage"));
    m_box = new QVBoxLayout(body());
    m_box->setContentsMargins(0, 0, 0, 0);
    // Typing changes the list only: the field keeps its focus.
    connect(m_state, &VerbListPageState::changed, this, [this] {
        m_listOnly = m_search != nullptr;
        scheduleRebuild();
    });
    appStateOf(this, [this] {
        m_listOnly = false;
        scheduleRebuild();
    });
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, [this] {
        m_listOnly = false;
        scheduleRebuild();
    });
    rebuild();
}

void VerbListPage::scheduleRebuild()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_queued)
            return;
        m_queued = false;
        if (m_listOnly && m_listBox)
            rebuildList();
        else
            rebuild();
    });
}

void VerbListPage::rebuild()
{
    m_queued = false;
    appBar()->setTitle(textFor(QStringLiteral("words_verbs_lang")));
    kit::dropWidget(m_content);
    m_content = nullptr;
    m_search = nullptr;
    m_listBox = nullptr;
    m_list = nullptr;
    m_rows.clear();
    const bool anyPack = m_reads.read(
        this, [] { return PackManager::instance().hasAnyPack(); }, false);
    if (!anyPack) {
        QPointer<VerbListPage> self(this);
        m_content = new NoPackPrompt([self] {
            if (self)
                self->scheduleRebuild();
        });
        m_box->addWidget(m_content);
        m_content->show();
        return;
    }
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    m_search = new SearchField(
        textFor(QStringLiteral("words_dictionary")), [this](const QString &text) { m_state->setQuery(text); });
    m_search->setObjectName(QStringLiteral("verbListSearch"));
    m_search->edit()->setText(m_state->query());
    col->addWidget(m_search);
    auto *listHost = new QWidget;
    m_listBox = new QVBoxLayout(listHost);
    m_listBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(listHost);
    col->addStretch(1);
    column->setMaximumWidth(kVerbListColumn);
    QScrollArea *scroll = centredScrollColumn(column, 16, 12, 16, 24);
    m_content = scroll;
    m_box->addWidget(m_content);
    rebuildList();
    m_content->show();
}

void VerbListPage::rebuildList()
{
    if (!m_listBox)
        return;
    kit::dropWidget(m_list);
    m_rows.clear();
    const QList<QVariantMap> all = m_reads.read(
        this, [] { return ContentRepository::instance().verbs(); }, QList<QVariantMap>());
    for (const QVariantMap &row : all)
        if (verbListMatches(row, m_state->query()))
            m_rows << row;
    const Palette &pal = appPalette();
    m_list = new QWidget;
    auto *col = new QVBoxLayout(m_list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (m_rows.isEmpty()) {
        QLabel *none = kit::label(textFor(QStringLiteral("words_verbs_lang_sub")), 13, 500, pal.textMuted);
        none->setObjectName(QStringLiteral("verbListEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(0, 24, 0, 0);
        col->addWidget(none);
    } else {
        auto *rows = new QWidget;
        auto *rowsCol = new QVBoxLayout(rows);
        rowsCol->setContentsMargins(0, 0, 0, 0);
        rowsCol->setSpacing(0);
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (i > 0) {
                auto *line = new QWidget;
                line->setFixedHeight(1);
                line->setAutoFillBackground(true);
                QPalette lp = line->palette();
                lp.setColor(QPalette::Window, pal.border);
                line->setPalette(lp);
                rowsCol->addWidget(line);
            }
            rowsCol->addWidget(buildRow(m_rows.at(i)));
        }
        col->addWidget(new AppCard(rows, QMargins(14, 4, 14, 4), 18));
    }
    m_listBox->addWidget(m_list);
    m_list->show();
}

QWidget *VerbListPage::buildRow(const QVariantMap &row)
{
    const Palette &pal = appPalette();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("verbListRow"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto *texts = new QWidget;
    auto *col = new QVBoxLayout(texts);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(3);
    // Left to right inside, at the reading start of the row.
    const bool rtl = uiLang() == Lang::fa;
    auto *titleLine = new QWidget;
    titleLine->setLayoutDirection(Qt::LeftToRight);
    auto *title = new QHBoxLayout(titleLine);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(8);
    if (rtl)
        title->addStretch(1);
    QLabel *word = kit::label(verbListText(row, "word_de"), 17, 800, pal.text);
    word->setObjectName(QStringLiteral("verbListWord"));
    title->addWidget(word);
    const QString pron = verbListText(row, "pron");
    const QString second = !pron.isEmpty() ? pron : verbListText(row, "expl_de");
    if (!second.isEmpty()) {
        QLabel *extra = kit::label(second, 13, 500, pal.textMuted);
        extra->setObjectName(QStringLiteral("verbListSecond"));
        title->addWidget(extra);
    }
    if (!rtl)
        title->addStretch(1);
    col->addWidget(titleLine);
    QLabel *meaning = kit::label(verbListMeaning(row, uiLang()), 13, 500, pal.textSecondary);
    meaning->setObjectName(QStringLiteral("verbListMeaning"));
    meaning->setWordWrap(true);
    col->addWidget(meaning);
    const QString example = verbListText(row, "ex_de");
    if (!example.isEmpty()) {
        QLabel *ex = kit::label(example, 12, 400, pal.textMuted);
        ex->setObjectName(QStringLiteral("verbListExample"));
        QFont f = ex->font();
        f.setItalic(true);
        ex->setFont(f);
        ex->setWordWrap(true);
        ex->setLayoutDirection(Qt::LeftToRight);
        ex->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        col->addWidget(ex);
    }
    line->addWidget(texts, 1);
    QLabel *level = kit::label(verbListText(row, "level"), 13, 800, pal.accent);
    level->setObjectName(QStringLiteral("verbListLevel"));
    line->addWidget(level, 0, Qt::AlignVCenter);
    return w;
}
