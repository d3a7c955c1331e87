/*
 * Builds the screen for a failed start, with a technical report that stays hidden at first. The
 * constructor makes all the widgets and fills the report once; from then on the details button
 * only shows or hides the text view. That view holds the open or closed state itself, so no
 * separate flag can drift from it. The report is put together by static functions that need no
 * widget: textFor joins the parts and has firstStackLines shorten the stack.
 */
#include "shell/start_failure_screen.h"

#include "ui/app_fonts.h"
#include "ui/kit/app_button.h"
#include "ui/kit/cards.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

// The stage and error are moved into the members, so the body must read m_stage and m_error, not
// the emptied parameters. The stack is used once for the report and not kept.
StartFailureScreen::StartFailureScreen(QString stage, QString error, QString stack, QWidget *parent)
    : QWidget(parent), m_stage(std::move(stage)), m_error(std::move(error))
{
    setObjectName(QStringLiteral("startFailureScreen"));
    setWindowTitle(QString());
    // The text tables may be what failed to load: the screen carries its own words.
    const Palette &theme = appPalette();
    // Inside a parent, a widget does not paint its Window colour by itself; auto-fill does that.
    // Base and Text are set for the report view, which gets the same palette below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.background);
    pal.setColor(QPalette::WindowText, theme.text);
    pal.setColor(QPalette::Base, theme.surface);
    pal.setColor(QPalette::Text, theme.text);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 40, 28, 24);
    layout->setSpacing(14);
    QLabel *title = kit::label(uiText("برنامه‌ی Quorivelta باز نشد", "Quorivelta could not start", "Quorivelta konnte nicht starten"),
        20, 800, theme.text, this);
    title->setObjectName(QStringLiteral("startFailureTitle"));
    layout->addWidget(title);
    QLabel *advice = kit::label(uiText("برنامه را ببند و دوباره باز کن. اگر باز هم این صفحه آمد، «جزئیات» را باز کن و از "
                                       "آن برای پشتیبانی تصویر بفرست.",
                                    "Close the app and open it again. If this screen comes back, open “Details” and "
                                    "send a screenshot of it to support.",
                                    "Schließe die App und öffne sie erneut. Erscheint diese Seite wieder, öffne "
                                    "„Details“ und schicke ein Bildschirmfoto davon an den Support."),
        14.5, 400, theme.textSecondary, this);
    advice->setObjectName(QStringLiteral("startFailureAdvice"));
    advice->setWordWrap(true);
    layout->addWidget(advice);

    // The handler works on m_text, which is created further down, so it must not run before the
    // constructor is through.
    m_details = new AppButton(uiText("جزئیات", "Details", "Details"), [this] { setDetailsOpen(!detailsOpen()); }, BtnKind::secondary, this);
    m_details->setObjectName(QStringLiteral("startFailureDetails"));
    m_details->setIconName(QStringLiteral("info"));
    layout->addWidget(m_details, 0, Qt::AlignLeading);

    // A read-only text view: it scrolls and lets the user select and copy, and never reads the
    // error as markup. The report is English and technical: always left to right.
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("startFailureReport"));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setOpenLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(AppFonts::font(12));
    m_text->setPalette(pal);
    m_text->setLayoutDirection(Qt::LeftToRight);
    m_text->setPlainText(textFor(m_stage, m_error, stack));
    // The layout direction above covers the widget, while paragraphs follow the document's option.
    // The getter returns a copy, so the changed option has to be set back.
    QTextOption option = m_text->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_text->document()->setDefaultTextOption(option);
    m_text->setVisible(false);
    layout->addWidget(m_text, 1);
    layout->addStretch(0);
}

QString StartFailureScreen::shownText() const { return m_text->toPlainText(); }

// Asks isHidden, not isVisible: the latter is also false while the screen itself is not shown,
// even with the details open.
bool StartFailureScreen::detailsOpen() const { return !m_text->isHidden(); }

void StartFailureScreen::setDetailsOpen(bool open)
{
    m_text->setVisible(open);
}

Qt::LayoutDirection StartFailureScreen::detailsDirection() const { return m_text->layoutDirection(); }

QString StartFailureScreen::firstStackLines(const QString &stack)
{
    // A stack of 40 lines keeps its first 12, one of 3 lines comes back unchanged, and an empty
    // one stays empty.
    return stack.split(QLatin1Char('\n')).mid(0, kStackLines).join(QLatin1Char('\n'));
}

QString StartFailureScreen::textFor(const QString &stage, const QString &error, const QString &stack)
{
    // Joined with + and not with arg(), so a "%1" inside an error text stays as it is.
    return QStringLiteral("Quorivelta could not start.\nPlease send a screenshot of this screen to support.\n\nStep: ")
        + stage + QStringLiteral("\n\nError: ") + error + QStringLiteral("\n\n") + firstStackLines(stack);
}
