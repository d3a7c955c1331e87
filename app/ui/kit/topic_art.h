#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

// Topic illustrations: assets/topic_art/index.json maps topic keys ("12|Familie": the category
// id, a bar, the trimmed subcategory name, empty for none) to file stems, and each stem is drawn
// from assets/topic_art/<stem>.svg.
using TopicArtIndex = QHash<QString, QString>;

// The index, read once per run on a worker thread and shared by every caller; callers while the
// read runs wait for the same read. A missing or malformed index, or a value that is not text,
// fails the read, and every later call fails the same way until the app restarts. Throws
// std::runtime_error on that failure.
QCoro::Task<TopicArtIndex> topicArtIndex();
// The key of a topic.
QString topicArtKey(int categoryId, const QString &subcategory);
// The stem for a topic; none while the index is not loaded (or failed) or has no entry.
std::optional<QString> topicArtStem(int categoryId, const QString &subcategory);

// For tests: forget the loaded index or the failure, and count the reads of the index file.
void resetTopicArtForTest();
int topicArtReadsForTest();

// A topic's picture in a 5 : 3 box with corners of radius 16, the SVG fitted inside without
// cropping and centred; nothing at all (no size) while the index loads, when it failed, when the
// topic has no entry or its picture cannot be read.
class TopicArt : public QWidget {
    Q_OBJECT
public:
    TopicArt(int categoryId, QString subcategory = {}, QWidget *parent = nullptr);
    ~TopicArt() override;
    bool hasPicture() const;
    // The index has answered (with or without a picture for this topic).
    bool isSettled() const { return m_settled; }
    std::optional<QString> stem() const { return m_stem; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

Q_SIGNALS:
    void settled();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void apply();
    int m_categoryId;
    QString m_subcategory;
    std::optional<QString> m_stem;
    std::unique_ptr<QSvgRenderer> m_svg;
    bool m_settled = false;
};
