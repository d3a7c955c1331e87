#pragma once

#include <QString>

// The noun after a count ("1 active course", "3 active courses"): the key's own text, which is
// written for several, or for exactly one in English and German the singular given here. Persian
// keeps one form after any number, and an overlay language its own text.
QString nounForCount(qint64 n, const QString &key, const char *oneEn, const char *oneDe);
