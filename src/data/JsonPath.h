#pragma once
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace lanque::json {

// The document tree: an ordered tree, so members keep the order in which they were written.
using Value = nlohmann::ordered_json;

// One step of a path. The script language keys every property by its text, elements of arrays
// included, so a step is a key text; `bracketed` tells "[2]" from ".name".
struct PathStep {
    QString key;
    bool bracketed = false;
};

// Splits a path of member names joined by "." and bracketed element indices ("list[0].price",
// "[2]", also "['a.b']" for a member whose name holds a dot). nullopt for a text that is not
// such a path. The empty path gives no steps. Paths are evaluated here, never executed.
std::optional<QList<PathStep>> parsePath(const QString& path);

// The array element a key stands for (a canonical decimal index), or -1.
qint64 arrayIndex(const QString& key);

// The value the steps name below `root`; nullptr when they name nothing.
const Value* find(const Value& root, const QList<PathStep>& steps);
Value* find(Value& root, const QList<PathStep>& steps);

// Stores `value` where the steps point. The value holding the last step must exist and be an
// object (the member is replaced in place or added at the end) or an array (an element from 0 up
// to one past the last). The empty path replaces the root.
bool assign(Value& root, const QList<PathStep>& steps, Value value);

// Deletes the member the steps name. An element of an array is left as a hole (null), as the
// script language's delete does. False when nothing was there or for the root.
bool erase(Value& root, const QList<PathStep>& steps);

// The caller's path rewritten into a full path from the root variable `rootName`: a path that
// already starts with that name and names a value stays; otherwise the empty path becomes the
// name, "[..." is appended to it, and any other path follows it after a ".".
QString resolvedPath(const Value& root, const QString& rootName, const QString& path);

// The steps below the root of a path made by resolvedPath; nullopt when it is no valid path.
std::optional<QList<PathStep>> stepsBelowRoot(const QString& resolved, const QString& rootName);

} // namespace lanque::json
