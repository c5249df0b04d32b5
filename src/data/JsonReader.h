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

} // namespace lanque::json
