#include "teacher/open_review_button.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_style.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

OpenReviewButton::OpenReviewButton(qint64 homeworkId, QWidget *parent) : QWidget(parent), m_homeworkId(homeworkId)
{
    setObjectName(QStringLiteral("openReviewButton"));
    const Palette &pal = appPalette();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addSpacing(10);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:%1;").arg(pal.border.name()));
    col->addWidget(line);
    col->addSpacing(10);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new IconView(QStringLiteral("rate_review"), pal.accent, 16);
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    auto *label = kit::label(textFor(QStringLiteral("w_teacher_dash_hw_review_button")), 12.5, 800, pal.accent);
    label->setObjectName(QStringLiteral("openReviewLabel"));
    row->addWidget(label, 1);
    auto *chevron = new IconView(QStringLiteral("expand_more"), pal.textMuted, 18);
    chevron->setFixedSize(18, 18);
    row->addWidget(chevron);
    col->addLayout(row);
}
