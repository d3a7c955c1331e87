/*
 * Downloads, updates and removes the mock exams and shows how that stands.
 * OfflineExamsSectionState holds the facts to show and the two actions; the widget holds no facts
 * of its own and redraws all of them in rebuild() whenever changed() fires. A button press runs
 * download() or remove() on the state, which calls the OfflineExams singleton, copies its figures
 * back through reload() and emits changed(). The busy flag ties it together: it blocks a second
 * download and a removal meanwhile, and tells rebuild() to disarm both buttons.
 */
#include "offline/offline_exams_section.h"

#include "api/api_error.h"
#include "state/client_error.h"
#include "state/offline_exams.h"
#include "ui/kit/app_button.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/ui_language.h"
#include "ui/values/digits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The section's own texts: Persian, English, German; the overlay languages read the English.
QString pick(const QString &fa, const QString &en, const QString &de)
{
    switch (uiLang()) {
    case Lang::fa:
        return fa;
    case Lang::de:
        return de;
    default:
        return en;
    }
}

} // namespace

OfflineExamsSectionState::OfflineExamsSectionState(QObject *parent) : QObject(parent) { reload(); }

// Emits changed() even when both values are the same as before, because download() and remove()
// rely on it to publish their other changes too. The call from the constructor reaches no listener
// yet, so the widget draws itself once on its own.
void OfflineExamsSectionState::reload()
{
    m_at = OfflineExams::instance().lastDownloadAt();
    m_count = OfflineExams::instance().examCount();
    Q_EMIT changed();
}

QCoro::Task<void> OfflineExamsSectionState::download()
{
    // A call during a running download ends here without touching its counters or status.
    if (m_busy)
        co_return;
    // The old outcome and counters are cleared and published before the first suspension, so the
    // section shows an empty, busy state at once.
    m_busy = true;
    m_status.reset();
    m_done = 0;
    m_total = 0;
    Q_EMIT changed();
    // The section can be destroyed while the download is suspended. The coroutine keeps running
    // then, so from here on the members are reached only after checking this pointer.
    QPointer<OfflineExamsSectionState> self(this);
    // The outcome is collected in a local, since a member could not be written before the check
    // after the try block. It stays empty on success, which hides the status line.
    std::optional<QString> status;
    try {
        // Named, not a temporary inside the co_await (GCC 12 destroys that one's captures twice).
        std::function<void(int, int)> progress = [self](int done, int total) {
            if (!self)
                return;
            self->m_done = done;
            self->m_total = total;
            Q_EMIT self->changed();
        };
        co_await OfflineExams::instance().download(std::move(progress));
    } catch (const ApiError &e) {
        // An ApiError brings its own message in the interface language. Other exceptions are
        // reported and shown as a generic text, so their raw wording does not reach the learner.
        status = e.messageFor(uiLanguageCode());
    } catch (const std::exception &e) {
        reportClientError(QStringLiteral("offline exams: ") + QString::fromUtf8(e.what()));
        status = textFor(QStringLiteral("error_generic"));
    } catch (...) {
        reportClientError(QStringLiteral("offline exams: unknown error"));
        status = textFor(QStringLiteral("error_generic"));
    }
    if (!self)
        co_return;
    // Busy and status are set before reload(), whose changed() then shows the end of the download,
    // its outcome and the new count in a single redraw.
    m_busy = false;
    m_status = status;
    reload();
}

void OfflineExamsSectionState::remove()
{
    if (m_busy)
        return;
    OfflineExams::instance().clear();
    reload();
}

OfflineExamsSection::OfflineExamsSection(QWidget *parent)
    : QWidget(parent), m_state(new OfflineExamsSectionState(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(15);
    titleFont.setWeight(QFont::Black);
    m_title->setFont(titleFont);
    m_ready = new QLabel(this);
    m_ready->setStyleSheet(QStringLiteral("QLabel { background: #2e7d32; color: white; border-radius: 9px; padding: 2px 10px; }"));
    header->addWidget(m_title, 1);
    header->addWidget(m_ready);
    column->addLayout(header);
    m_summary = new QLabel(this);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    m_download = new AppButton(QString(), {}, BtnKind::primary, this);
    m_remove = new AppButton(textFor(QStringLiteral("remove")), {}, BtnKind::danger, this);
    buttons->addWidget(m_download, 1);
    buttons->addWidget(m_remove);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(m_state, &OfflineExamsSectionState::changed, this, [this] { rebuild(); });
    rebuild();
}

QString OfflineExamsSection::titleText() const
{
    return pick(QStringLiteral("آزمون‌های آزمایشی"), QStringLiteral("Mock exams"), QStringLiteral("Modellprüfungen"));
}

QString OfflineExamsSection::summaryText() const
{
    if (!m_state->downloaded())
        return pick(QStringLiteral("خواندن، شنیدن، نوشتن و صحبت؛ پاسخ‌ها بعداً تصحیح می‌شوند"),
                    QStringLiteral("Reading, listening, writing, speaking; graded once you are online"),
                    QStringLiteral("Lesen, Hören, Schreiben, Sprechen; bewertet, sobald du online bist"));
    const int exams = m_state->examCount();
    // The audio count is read from the store at drawing time, while the exam count is the copy
    // taken by the last reload().
    const int audio = OfflineExams::instance().audioCount();
    if (uiLang() == Lang::fa)
        return localizeDigits(exams) + QStringLiteral(" آزمون · ") + localizeDigits(audio) + QStringLiteral(" فایل صوتی");
    if (uiLang() == Lang::de)
        return QString::number(exams) + QStringLiteral(" Prüfungen · ") + QString::number(audio) + QStringLiteral(" Audiodateien");
    return QString::number(exams) + QStringLiteral(" exams · ") + QString::number(audio) + QStringLiteral(" audio files");
}

void OfflineExamsSection::rebuild()
{
    const bool busy = m_state->busy();
    const bool downloaded = m_state->downloaded();
    setLayoutDirection(uiLang() == Lang::fa ? Qt::RightToLeft : Qt::LeftToRight);
    m_title->setText(titleText());
    m_ready->setText(textFor(QStringLiteral("od_ready")));
    m_ready->setVisible(downloaded);
    m_summary->setText(summaryText());
    m_progress->setVisible(busy);
    // A range of 0 to 0 makes QProgressBar show an endless animation, used until the first
    // progress call brings a total.
    if (m_state->total() < 1) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, m_state->total());
        m_progress->setValue(m_state->done());
    }
    m_status->setVisible(m_state->status().has_value());
    m_status->setText(m_state->status().value_or(QString()));
    m_download->setLoading(busy);
    // An empty function takes the action away while busy. Dropping the returned task does not
    // cancel the download, since a QCoro task starts at once and runs on detached.
    m_download->setOnPressed(busy ? std::function<void()>() : [this] { auto run = m_state->download(); });
    // AppButton takes its label at construction; a new one replaces it when the label changes.
    const QString label = textFor(downloaded ? QStringLiteral("update") : QStringLiteral("download"));
    // While busy the old button stays, as it carries the loading look; a changed label waits for
    // the rebuild after the download.
    if (m_download->shownText() != label && !busy) {
        auto *replacement = new AppButton(label, [this] { auto run = m_state->download(); }, BtnKind::primary, this);
        // replaceWidget also searches nested layouts, so it finds the button in its row and keeps
        // its place there. The old button may be the one whose click led here, hence deleteLater.
        layout()->replaceWidget(m_download, replacement);
        m_download->hide();
        m_download->setParent(nullptr);
        m_download->deleteLater();
        m_download = replacement;
    }
    m_remove->setVisible(downloaded);
    m_remove->setOnPressed(busy ? std::function<void()>() : [this] { m_state->remove(); });
}
