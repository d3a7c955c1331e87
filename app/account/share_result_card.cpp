#include "account/share_result_card.h"

#include "core/platform/share_sheet.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QPointer>
#include <QVBoxLayout>

ShareResultCard::ShareResultCard(const QString &title, int correct, int total, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_correct(correct)
    , m_total(total)
{
    setObjectName(QStringLiteral("shareResultCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_button = new AppButton(textFor(QStringLiteral("share_result")), {}, BtnKind::ghost, this);
    m_button->setObjectName(QStringLiteral("shareResult"));
    m_button->setIconName(QStringLiteral("share"));
    m_button->setOnPressed([this] {
        if (m_sharing)
            return;
        auto run = [](QPointer<ShareResultCard> self, QString text) -> QCoro::Task<void> {
            self->m_sharing = true;
            self->m_button->setLoading(true);
            try {
                co_await ShareSheet::share(text, self->m_title);
            } catch (...) {
                // Nothing could be shared; the button is simply ready again.
            }
            if (!self)
                co_return;
            self->m_sharing = false;
            self->m_button->setLoading(false);
        };
        auto task = run(this, shareText());
    });
    col->addWidget(m_button);
}

QString ShareResultCard::shareText() const
{
    QString percent = QStringLiteral("\u2014");
    if (m_total > 0) {
        const qint64 c = qMax(0, m_correct);
        const int p = int((c * 200 + m_total) / (qint64(m_total) * 2));
        percent = localizeDigits(p) + (uiLang() == Lang::fa ? QStringLiteral("\u066A") : QStringLiteral("%"));
    }
    QStringList lines;
    if (!m_title.trimmed().isEmpty())
        lines << m_title;
    lines << percent;
    lines << textFor(
        QStringLiteral("share_card_result"), { { QStringLiteral("c"), m_correct }, { QStringLiteral("t"), m_total } });
    return lines.join(QLatin1Char('\n'));
}
