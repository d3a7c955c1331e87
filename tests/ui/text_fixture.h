#pragma once

#include "ui/texts/text_tables.h"
#include "ui/ui_language.h"

#include <QHash>
#include <QString>

namespace qvtest {

// Gives the text lookup a small set of tables for one test (name -> TSV text; a name left out is an
// empty table) and puts the compiled-in tables and the start language state back afterwards.
class TextTablesFixture {
public:
    explicit TextTablesFixture(QHash<QString, QString> tables)
    {
        UiLanguageState::instance().resetForTest();
        texttables::setSourceForTest([tables = std::move(tables)](const QString &name) -> std::optional<QByteArray> {
            const auto it = tables.constFind(name);
            return it == tables.cend() ? QByteArray() : it.value().toUtf8();
        });
    }
    ~TextTablesFixture()
    {
        texttables::setSourceForTest({});
        UiLanguageState::instance().resetForTest();
    }
    TextTablesFixture(const TextTablesFixture &) = delete;
    TextTablesFixture &operator=(const TextTablesFixture &) = delete;
};

inline QString withoutZwnj(QString s) { return s.remove(QChar(0x200C)); }

} // namespace qvtest
