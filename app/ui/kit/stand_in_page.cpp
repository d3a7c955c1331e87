/*
 * Builds a centred column of icon, title, notice and optional detail, and keeps its texts in step
 * with the UI language. The constructor creates the labels empty, and retranslate fills them then
 * and again on each language change. setDetail keeps the unlocalised string for that purpose,
 * while showEvent settles whether the page shows its own bar.
 */
#include "ui/kit/stand_in_page.h"

#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QLabel>
#include <QVBoxLayout>

// The three title pointers are stored without copying the text, so they must outlive the page, as
// string literals do.
StandInPage::StandInPage(const char *fa, const char *en, const char *de, QWidget *parent)
    : TitledPage(QString(), new QWidget, parent), m_fa(fa), m_en(en), m_de(de)
{
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(body());
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(10);
    // Stretches of 2 above and 3 below share the free height, so the column sits a little above
    // the middle.
    col->addStretch(2);
    auto *icon = new IconView(QStringLiteral("construction"), pal.accent, 56, false, body());
    col->addWidget(icon, 0, Qt::AlignHCenter);
    m_title = kit::label(QString(), 20, 900, pal.text, body());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("standInTitle"));
    col->addWidget(m_title);
    m_notice = kit::label(QString(), 14, 500, pal.textSecondary, body());
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setObjectName(QStringLiteral("standInNotice"));
    col->addWidget(m_notice);
    m_detail = kit::label(QString(), 12.5, 500, pal.textMuted, body());
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setObjectName(QStringLiteral("standInDetail"));
    m_detail->hide();
    col->addWidget(m_detail);
    col->addStretch(3);
    connect(&UiLanguageState::instance(), &UiLanguageState::changed, this, &StandInPage::retranslate);
    retranslate();
}

QString StandInPage::titleText() const { return uiText(m_fa, m_en, m_de); }

void StandInPage::retranslate()
{
    appBar()->setTitle(titleText());
    m_title->setText(titleText());
    m_notice->setText(uiText("این بخش در نسخه‌های بعدی می‌آید.", "This part comes in a later version.",
                             "Dieser Bereich kommt in einer späteren Version."));
    // Starts again from the raw detail, so a switch of language converts the original digits and
    // not ones already converted.
    m_detail->setText(localizeDigits(m_rawDetail));
}

void StandInPage::setDetail(const QString &detail)
{
    m_rawDetail = detail;
    m_detail->setText(localizeDigits(detail));
    m_detail->setVisible(!detail.isEmpty());
}

void StandInPage::showEvent(QShowEvent *e)
{
    // One bar on screen: the shell's top bar for a tab, the outer bar when a titled page wraps this one.
    bool wrapped = false;
    for (QWidget *w = parentWidget(); w && !wrapped; w = w->parentWidget())
        wrapped = qobject_cast<TitledPage *>(w) != nullptr;
    // Decided on each show and not in the constructor, because the page may be put into another
    // parent after it is built. A TitledPage anywhere up the parent chain is enough to hide this
    // bar.
    setAppBarVisible(!wrapped && !kit::insideBarScope(this));
    TitledPage::showEvent(e);
}
