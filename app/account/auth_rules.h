#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the sign-in form that need no screen: the name rule and the mail-provider typo
// suggestion. Pure functions over their arguments.

// Latin letters, combining marks, digits, spaces, full stops, apostrophes, underscores and
// hyphens only.
bool isLatinName(const QString &name);

// The large mail providers a typo is corrected towards, in the order every search takes them,
// each with the ending a suggestion forces on it (none: the typed ending stays).
const QList<QPair<QString, std::optional<QString>>> &knownMailProviders();
// Names that look like a provider but are mail services of their own: never corrected.
const QStringList &providerLikeNames();
// Endings read as a mistyped "com".
const QStringList &comEndingTypos();

// The address the user probably meant, when the domain is a near miss of a known provider, has a
// stray prefix before one, or ends in a mistyped "com"; none otherwise (also for an address that
// is already right). The address is trimmed and lower-cased first.
std::optional<QString> emailTypoFix(const QString &email);

// The optimal string alignment distance: insertions, deletions, substitutions and swaps of two
// neighbouring characters count 1 each, and no character is edited twice.
int editDistance(const QString &a, const QString &b);
