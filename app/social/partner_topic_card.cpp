/*
 * Builds a card for one JSON topic: a header, an optional picture, numbered German questions with
 * optional translations, and foldable hints. The card keeps the topic, the two switch states and
 * the last picture as members, and rebuild() throws the column away and makes it again from them.
 * The setters change one member and call rebuild() only if the value differs. A picture that isn't
 * cached is fetched in the background; its arrival stores the image and triggers one more rebuild.
 * User input reaches the setters through the event queue, because a rebuild deletes the very
 * widget that was pressed.
 */
#include "social/partner_topic_card.h"

#include "core/ui_language_state.h"
#include "ui/kit/cards.h"
#include "ui/kit/image_disk_cache.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/press_controls.h"
#include "ui/texts/text_lookup.h"
#include "ui/theme/palette.h"
#include "ui/values/digits.h"
#include "ui/values/json_values.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The result serves as a JSON key: as the suffix of "subcategory_" for the title, and by itself
// for the translation of a question or word.
QString uiCode()
{
    return langName(uiLang());
}

// Requires a host as well as the scheme, so a relative path such as "/img/a.png" or a file:
// address gives false and is never requested.
bool isWebAddress(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// German text always reads left to right, whatever the interface.
QLabel *germanLabel(const QString &text, qreal size, int weight, const QColor &colour)
{
    auto *label = kit::label(text, size, weight, colour);
    label->setWordWrap(true);
    // QLabel mirrors AlignLeft under a right-to-left direction, so the direction has to be fixed
    // here too; the alignment alone would put the text on the right.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With QLabel's default automatic format, topic text that looks like markup would be rendered
    // as rich text instead of being shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The number of a question in a small tinted circle.
class NumberDot : public QWidget {
public:
    explicit NumberDot(QString text) : m_text(std::move(text)) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Palette &pal = appPalette();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit::alpha(pal.textMuted, 0.15));
        p.drawEllipse(QRectF(rect()));
        p.setPen(pal.textMuted);
        p.setFont(kit::font(11, 700));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The topic picture, filling the width (cover) with rounded corners.
class TopicPicture : public QWidget {
public:
    explicit TopicPicture(QImage image) : m_image(std::move(image))
    {
        setObjectName(QStringLiteral("partnerTopicPicture"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(160);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        p.setClipPath(clip);
        // Scales by the larger of the two ratios, so no edge stays empty. An 800x600 image in a
        // 320x160 widget has ratios 0.4 and 0.27; 0.4 gives 320x240, and centring it leaves 40 px
        // above and 40 px below outside the clip.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), scaled);
        target.moveCenter(QRectF(rect()).center());
        p.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// One manager is shared by the cards and created on first use. It outlives them, so a running
// request doesn't depend on the card that started it.
QNetworkAccessManager &topicNetwork()
{
    static QNetworkAccessManager manager;
    return manager;
}

} // namespace

// The outer layout holds just the AppCard and is never touched again; m_column, inside that card,
// is what rebuild() empties and refills.
PartnerTopicCard::PartnerTopicCard(QJsonObject topic, QWidget *parent) : QWidget(parent), m_topic(std::move(topic))
{
    setObjectName(QStringLiteral("partnerTopicCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    outer->addWidget(new AppCard(inner, QMargins(14, 14, 14, 14), 22));
    rebuild();
}

// Compares by content, so a refresh that brings an equal topic leaves the widgets alone. A
// different topic keeps the translation and hints switches as the learner left them.
void PartnerTopicCard::setTopic(const QJsonObject &topic)
{
    if (topic == m_topic)
        return;
    m_topic = topic;
    rebuild();
}

void PartnerTopicCard::setShowTranslation(bool on)
{
    if (on == m_showTranslation)
        return;
    m_showTranslation = on;
    rebuild();
}

void PartnerTopicCard::setHintsOpen(bool open)
{
    if (open == m_hintsOpen)
        return;
    m_hintsOpen = open;
    rebuild();
}

// One filled list is enough. rebuild() then shows both headings once the hints are open, even if
// the other list is empty.
bool PartnerTopicCard::hasHints(const QJsonObject &topic)
{
    const QJsonObject hints = asJsonMapOrEmpty(topic.value(QStringLiteral("hints")));
    return !asMapItems(hints.value(QStringLiteral("words"))).isEmpty()
        || !asMapItems(hints.value(QStringLiteral("grammar"))).isEmpty();
}

// Returns null when there is nothing to show yet, otherwise a new widget for the caller to place.
// The address is remembered before the download starts, so rebuilds during it don't send a second
// request. A failed download isn't tried again until the address changes.
QWidget *PartnerTopicCard::buildPicture(const QString &address)
{
    if (address != m_pictureAddress) {
        m_pictureAddress = address;
        m_picture = QImage();
        if (!isWebAddress(address))
            return nullptr;
        const ImageSource source = cachedImageProvider(address);
        if (source.kind == ImageSource::Kind::file)
            m_picture = QImage(source.file);
        // Reached when the cache has no file, and also when its file can't be decoded; both cases
        // fall back to the network.
        if (m_picture.isNull()) {
            QNetworkRequest request(source.url.isValid() ? source.url : QUrl(address));
            request.setTransferTimeout(15000);
            QNetworkReply *reply = topicNetwork().get(request);
            QPointer<PartnerTopicCard> self(this);
            connect(reply, &QNetworkReply::finished, this, [self, reply, address] {
                reply->deleteLater();
                // If the topic moved from picture A to picture B while A was loading, A's late
                // answer is dropped here instead of replacing B.
                if (!self || self->m_pictureAddress != address)
                    return;
                QImage image;
                // A picture that fails takes no room: nothing is drawn in its place.
                if (reply->error() == QNetworkReply::NoError && image.loadFromData(reply->readAll())) {
                    self->m_picture = image;
                    // This rebuild comes back into buildPicture() with the same address, skips the
                    // fetch and finds the stored image.
                    self->rebuild();
                }
            });
        }
    }
    if (m_picture.isNull())
        return nullptr;
    return new TopicPicture(m_picture);
}

void PartnerTopicCard::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. The spacer
    // before the grammar heading has no widget; deleting null is harmless.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        // The switches hand their changes over through the event queue, so nothing here is
        // still inside one of its own signals.
        delete item->widget();
        delete item;
    }
    const Palette &pal = appPalette();
    const QString code = uiCode();
    const bool german = uiLang() == Lang::de;

    // Header: badge, title and the hint under it.
    auto *header = new QWidget;
    auto *hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(0, 0, 0, 0);
    hrow->setSpacing(10);
    hrow->addWidget(new IconBadge(QStringLiteral("forum"), pal.accent2, 36), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    // With the code "en" the key is "subcategory_en". A missing or blank title falls back to the
    // general topic text.
    QString title = asText(m_topic.value(QStringLiteral("subcategory_") + code)).trimmed();
    if (title.isEmpty())
        title = textFor(QStringLiteral("course_sp_topic"));
    auto *titleLabel = kit::label(title, 15, 700, pal.text);
    titleLabel->setObjectName(QStringLiteral("partnerTopicTitle"));
    titleLabel->setWordWrap(true);
    titles->addWidget(titleLabel);
    auto *hint = kit::label(textFor(QStringLiteral("course_sp_topic_hint")), 12, 400, pal.textMuted);
    hint->setWordWrap(true);
    titles->addWidget(hint);
    hrow->addLayout(titles, 1);
    m_column->addWidget(header);

    if (!german) {
        auto *toggle = new QCheckBox(textFor(QStringLiteral("course_sp_translation")));
        toggle->setObjectName(QStringLiteral("partnerTopicTranslation"));
        // Set before the connect below, so restoring the state doesn't count as a change by the
        // learner.
        toggle->setChecked(m_showTranslation);
        toggle->setFont(kit::font(13, 500));
        toggle->setCursor(Qt::PointingHandCursor);
        connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
            // The rebuild deletes the box that reports this change: let it finish first.
            QMetaObject::invokeMethod(this, [this, on] { setShowTranslation(on); }, Qt::QueuedConnection);
        });
        m_column->addWidget(toggle, 0, Qt::AlignLeading);
    }

    if (QWidget *picture = buildPicture(asText(m_topic.value(QStringLiteral("image_url"))).trimmed()))
        m_column->addWidget(picture);

    const QList<QJsonObject> questions = asMapItems(m_topic.value(QStringLiteral("questions")));
    for (int i = 0; i < questions.size(); ++i) {
        const QJsonObject &q = questions[i];
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("partnerTopicQuestion"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(10);
        auto *dot = new NumberDot(localizeDigits(i + 1));
        dot->setObjectName(QStringLiteral("partnerTopicNumber"));
        // Makes the number readable from outside, as the dot only paints its text.
        dot->setProperty("numberText", localizeDigits(i + 1));
        rl->addWidget(dot, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *de = germanLabel(asText(q.value(QStringLiteral("de"))), 13.5, 500, pal.text);
        de->setObjectName(QStringLiteral("partnerTopicGerman"));
        texts->addWidget(de);
        if (!german && m_showTranslation) {
            auto *tr = kit::label(asText(q.value(code)), 12.5, 400, pal.textMuted);
            tr->setObjectName(QStringLiteral("partnerTopicTranslationText"));
            tr->setWordWrap(true);
            texts->addWidget(tr);
        }
        rl->addLayout(texts, 1);
        m_column->addWidget(row);
    }

    if (!hasHints(m_topic))
        return;
    const QColor gold = pal.gold;
    auto *toggleRow = new QWidget;
    auto *tl = new QHBoxLayout(toggleRow);
    tl->setContentsMargins(0, 4, 0, 4);
    tl->setSpacing(6);
    tl->addWidget(new IconView(QStringLiteral("lightbulb"), gold, 18));
    auto *toggleLabel = kit::label(
        textFor(m_hintsOpen ? QStringLiteral("course_sp_hints_hide") : QStringLiteral("course_sp_hints_show")), 13, 700,
        gold);
    toggleLabel->setObjectName(QStringLiteral("partnerTopicHintsLabel"));
    tl->addWidget(toggleLabel);
    tl->addStretch();
    tl->addWidget(new IconView(m_hintsOpen ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), gold, 20));
    // Queued because setHintsOpen() rebuilds and so deletes this control. The state is read when
    // the queued call runs, not at the press: two quick presses on closed hints open and then
    // close them.
    auto *press = new PressScale(toggleRow, [this] {
        QMetaObject::invokeMethod(this, [this] { setHintsOpen(!m_hintsOpen); }, Qt::QueuedConnection);
    });
    press->setObjectName(QStringLiteral("partnerTopicHintsToggle"));
    press->setCursor(Qt::PointingHandCursor);
    m_column->addWidget(press);
    if (!m_hintsOpen)
        return;

    const QJsonObject hints = asJsonMapOrEmpty(m_topic.value(QStringLiteral("hints")));
    auto *wordsLabel = kit::label(textFor(QStringLiteral("course_sp_hints_words")), 12, 700, pal.textMuted);
    wordsLabel->setObjectName(QStringLiteral("partnerTopicWordsLabel"));
    m_column->addWidget(wordsLabel);
    for (const QJsonObject &w : asMapItems(hints.value(QStringLiteral("words")))) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("partnerTopicWord"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(8);
        rl->addWidget(germanLabel(asText(w.value(QStringLiteral("de"))), 13, 500, pal.text), 1);
        // Word translations depend only on the interface language; the translation switch affects
        // the questions alone.
        if (!german) {
            auto *tr = kit::label(asText(w.value(code)), 12.5, 400, pal.textMuted);
            tr->setWordWrap(true);
            rl->addWidget(tr);
        }
        m_column->addWidget(row);
    }
    auto *grammarLabel = kit::label(textFor(QStringLiteral("course_sp_hints_grammar")), 12, 700, pal.textMuted);
    grammarLabel->setObjectName(QStringLiteral("partnerTopicGrammarLabel"));
    m_column->addSpacing(4);
    m_column->addWidget(grammarLabel);
    const QList<QJsonObject> grammar = asMapItems(hints.value(QStringLiteral("grammar")));
    for (int i = 0; i < grammar.size(); ++i) {
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("partnerTopicGrammar"));
        // Keeps the whole block left to right in a right-to-left interface, so the number stays in
        // front of the title.
        block->setLayoutDirection(Qt::LeftToRight);
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        // Grammar numbers stay Latin: they belong to the German block.
        auto *t = germanLabel(QString::number(i + 1) + QStringLiteral(". ")
                + asText(grammar[i].value(QStringLiteral("title"))), 13, 700, gold);
        t->setObjectName(QStringLiteral("partnerTopicGrammarTitle"));
        bl->addWidget(t);
        bl->addWidget(germanLabel(asText(grammar[i].value(QStringLiteral("example"))), 12.5, 400, pal.textSecondary));
        m_column->addWidget(block);
    }
}
