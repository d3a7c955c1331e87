#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// How a pet preview is posed.
struct PetAvatarLook {
    QString species = QStringLiteral("panda");
    QString mood = QStringLiteral("happy");
    QString expression = QStringLiteral("happy");
    int stage = 4;
    bool asleep = false;
    bool daytime = true;
    QString weather = QStringLiteral("clear");
    QString learnLang = QStringLiteral("de");
    int moodPercent = 50;
    int tiredness = 0;
    // The colour of the tile the preview sits on.
    QColor tint;
};

// A still preview of a pet. Until the pet's own drawing lands it shows the paw in the tint.
class PetAvatar : public QWidget {
    Q_OBJECT
public:
    explicit PetAvatar(PetAvatarLook look, QWidget *parent = nullptr);
    const PetAvatarLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    PetAvatarLook m_look;
};
