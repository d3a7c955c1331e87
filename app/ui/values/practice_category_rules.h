#pragma once

#include "core/ui_language_state.h"
#include "db/practice_category.h"
#include "db/subcategory_stat.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <optional>

// The names, icons and colours every topic view shows. Pure: no database, no widgets.

// A topic given as a JSON map with name_fa, name_en, name_de: fa the Persian name; en the English
// name when not empty, else the German name when present (even empty), else the Persian one; de
// the German name when not empty, else the Persian one.
QString categoryName(const QJsonObject &map, Lang lang);
// A topic's name in the UI language: German for de; English, else German, for en; Persian otherwise.
QString topicName(const PracticeCategory &topic, Lang lang);
// A subtopic's name: its stored name for fa; en / de for those, each falling back to the stored one.
QString subtopicName(const SubcategoryStat &row, Lang lang);
// The icon (of the rounded icon font) of a topic slug; "zh-" and "en-" prefixes are ignored.
QString categoryIcon(const std::optional<QString> &slug);
// An opaque colour from "#rrggbb" or "#rgb" (every "#" dropped, blanks trimmed), else the fallback.
QColor parseHexColor(const std::optional<QString> &text, const QColor &fallback);
// Questions neither right nor wrong: n − ok − wrong within 0 and n.
qint64 openCount(qint64 n, qint64 ok, qint64 wrong);
// The citizenship-test topic, which guests only see locked.
inline bool isNotEinbTopic(const PracticeCategory &topic)
{
    return topic.slug != QLatin1String("einbuergerung");
}
