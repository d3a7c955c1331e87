#pragma once

#include <QImage>
#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

// The discussion topic of a speaking-partner room: the title, an optional picture, the German
// questions (with their translation on request) and the hints with words and grammar. The room
// hands it each refreshed topic through setTopic(); the two switches stay as the learner left
// them.
class PartnerTopicCard : public QWidget {
    Q_OBJECT
public:
    explicit PartnerTopicCard(QJsonObject topic, QWidget *parent = nullptr);

    void setTopic(const QJsonObject &topic);
    QJsonObject topic() const { return m_topic; }

    bool showTranslation() const { return m_showTranslation; }
    void setShowTranslation(bool on);
    bool hintsOpen() const { return m_hintsOpen; }
    void setHintsOpen(bool open);
    // Whether the hints block has anything to show (at least one word or grammar item).
    static bool hasHints(const QJsonObject &topic);

private:
    void rebuild();
    QWidget *buildPicture(const QString &address);

    QJsonObject m_topic;
    bool m_showTranslation = false;
    bool m_hintsOpen = false;
    QVBoxLayout *m_column = nullptr;
    QString m_pictureAddress;
    QImage m_picture;
};
