#include "shell/start_failure_screen.h"

#include "ui/app_fonts.h"

#include <QTextBrowser>
#include <QVBoxLayout>

StartFailureScreen::StartFailureScreen(QString stage, QString error, QString stack, QWidget *parent)
    : QWidget(parent), m_stage(std::move(stage)), m_error(std::move(error))
{
    setObjectName(QStringLiteral("startFailureScreen"));
    setWindowTitle(QString());
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // A read-only text view: it scrolls and lets the user select and copy, and never reads the
    // error as markup.
    m_text = new QTextBrowser(this);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setOpenLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(AppFonts::font(13));
    m_text->setPalette(pal);
    m_text->setLayoutDirection(Qt::LeftToRight);
    m_text->setPlainText(textFor(m_stage, m_error, stack));
    QTextOption option = m_text->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_text->document()->setDefaultTextOption(option);
    layout->addWidget(m_text);
}

QString StartFailureScreen::shownText() const { return m_text->toPlainText(); }

QString StartFailureScreen::firstStackLines(const QString &stack)
{
    return stack.split(QLatin1Char('\n')).mid(0, kStackLines).join(QLatin1Char('\n'));
}

QString StartFailureScreen::textFor(const QString &stage, const QString &error, const QString &stack)
{
    return QStringLiteral("Quorivelta could not start.\nPlease send a screenshot of this screen to support.\n\nStep: ")
        + stage + QStringLiteral("\n\nError: ") + error + QStringLiteral("\n\n") + firstStackLines(stack);
}
