#pragma once

#include "lessons/stories/story_player_state.h"
#include "lessons/stories/story_recap_page.h"
#include "ui/kit/overlays.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// The round picture of a story person: the image at the site address plus the person's img
// (through the image cache, http(s) only), else the person's emoji at 0.55 of the size.
class StoryPersonAvatar : public QWidget {
    Q_OBJECT
public:
    StoryPersonAvatar(QJsonObject person, int size, QWidget *parent = nullptr);
    // The address loaded, or none when the emoji shows for good (no img, or one refused).
    std::optional<QUrl> imageUrl() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }
    QString emoji() const { return m_emoji; }
    QSize sizeHint() const override { return QSize(m_size, m_size); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_size;
    QString m_emoji;
    std::optional<QUrl> m_url;
    QImage m_image;
};

// The learned language's formal and informal ways of address for the trait texts.
struct StoryAddressForms {
    QString formal;
    QString informal;
};
StoryAddressForms storyAddressForms(const QString &learnLang);
// The emoji of a trait value ("" for a value without one).
QString storyTraitEmoji(const QString &trait, const QString &value);
// The trait a hint key speaks of: stx_inf* formal, stx_off* foreign, stx_rude* tolerance,
// stx_ok_hurry hurry, stx_ok_unhelpful service, any other mood.
QString storyHintTrait(const QString &hintKey);
// The bar colour and emoji of a satisfaction.
QColor storySatisfactionColour(int satisfaction);
QString storySatisfactionEmoji(int satisfaction);

// The screen of one story: loading, the partner pick, the chat with its choices, and the end card
// with the recap. Closes with true only from the next-story button; false otherwise (the close
// button, Escape, all-stories, every failure).
class StoryPlayerPage : public QWidget, public BackActionPage {
    Q_OBJECT
public:
    StoryPlayerPage(qint64 storyId, bool hasNext, QWidget *parent = nullptr);
    ~StoryPlayerPage() override;
    qint64 storyId() const { return m_state->storyId(); }
    bool hasNext() const { return m_hasNext; }
    StoryPlayerState *state() const { return m_state; }
    StoryRecapPage *recap() const { return m_recap; }
    QScrollArea *chatScroll() const { return m_scroll; }
    void backRequested() override { closeWith(false); }
    void closeWith(bool next);

Q_SIGNALS:
    // The page is closing with this result.
    void closing(bool next);

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void runStart();
    void rebuild();
    void animateToEnd();
    QWidget *buildTopBar();
    QWidget *buildPick();
    QWidget *buildSatisfaction();
    QWidget *buildChat();
    QWidget *buildEntry(int position);
    QWidget *buildChoices();
    QWidget *buildEnd();

    StoryPlayerState *m_state;
    bool m_hasNext;
    bool m_started = false;
    bool m_closing = false;
    QVBoxLayout *m_root;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<StoryRecapPage> m_recap;
    int m_barShown = -1;
    QPointer<QVariantAnimation> m_scrollAnim;
};
