#pragma once
#include "data/JsonDocument.h"
#include "data/JsonPath.h"

#include <QString>

#include <optional>

namespace lanque::json {

// Reads a strict JSON text into a tree; nullopt for a text that does not parse (or nests deeper
// than 512 levels), with `error`, when given, filled: the reader's error id, "JSON", the message,
// the offending line and its 1-based line and column.
std::optional<Value> readJson(const QString& text, ScriptError* error = nullptr);

// Deeper nesting than this is refused, in one text and in the tree built from several: the
// writer and the merge walk the tree recursively.
constexpr int MaxNesting = 512;

// How deeply `value` nests: 0 for a text, number or truth value, 1 for "[]" or "{}", one more
// for each level inside.
int nestingDepth(const Value& value);

// True when `value` may be stored `levels` steps below the root without the tree nesting deeper
// than MaxNesting.
bool fitsBelow(qsizetype levels, const Value& value);

} // namespace lanque::json
