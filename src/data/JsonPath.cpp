/*
 * Turns path texts into lists of key steps and uses those steps to read, store or delete values in
 * an ordered JSON tree. parsePath produces the steps, and walk follows them for both find
 * overloads and for the parent lookup in assign and erase, so nothing is created on the way down.
 * Whether a key names a member or an element is decided by the container met at that step, not by
 * how the step was written. resolvedPath puts the root name in front of a caller's path, and
 * stepsBelowRoot takes it off again before the steps can be used on the tree.
 */
#include "JsonPath.h"

#include <limits>

namespace lanque::json {
namespace {

// Only these three characters end a name; blanks, quotes and everything else belong to it.
bool isNameChar(QChar c)
{
    return c != u'.' && c != u'[' && c != u']';
}

// "[" has been read at `i`; reads up to the matching "]" and moves `i` past it.
std::optional<QString> bracketKey(const QString& path, qsizetype& i)
{
    // `i` moves only on success. A number is rewritten in canonical form, so "[007]" gives the key
    // "7" and "[-1]" gives "-1", which can name an object member but no array element.
    qsizetype p = i + 1;
    while (p < path.size() && path.at(p) == u' ')
        ++p;
    if (p >= path.size())
        return std::nullopt;
    QString key;
    const QChar quote = path.at(p);
    if (quote == u'\'' || quote == u'"') {
        ++p;
        bool closed = false;
        while (p < path.size()) {
            QChar c = path.at(p++);
            if (c == quote) {
                closed = true;
                break;
            }
            // After a backslash the next character is taken as it stands, so a quote can be part
            // of the key without closing it.
            if (c == u'\\' && p < path.size())
                c = path.at(p++);
            key.append(c);
        }
        if (!closed)
            return std::nullopt;
    } else {
        const qsizetype start = p;
        if (p < path.size() && path.at(p) == u'-')
            ++p;
        // isDigit() also accepts the digits of other scripts; the bound keeps the key to ASCII
        // digits.
        while (p < path.size() && path.at(p).isDigit() && path.at(p).unicode() < 0x80)
            ++p;
        bool ok = false;
        // The conversion fails for an empty text, a lone "-" and a number beyond 64 bits.
        const qint64 n = path.mid(start, p - start).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        key = QString::number(n);
    }
    while (p < path.size() && path.at(p) == u' ')
        ++p;
    if (p >= path.size() || path.at(p) != u']')
        return std::nullopt;
    i = p + 1;
    return key;
}

// Walks the first `count` steps; V is Value or const Value.
template <typename V> V* walk(V& root, const QList<PathStep>& steps, qsizetype count)
{
    // Passing one step less than the whole list gives the parent of the target. The result points
    // into the tree and goes stale when its container changes.
    V* v = &root;
    for (qsizetype s = 0; s < count; ++s) {
        const QString& key = steps.at(s).key;
        if (v->is_object()) {
            auto it = v->find(key.toStdString());
            if (it == v->end())
                return nullptr;
            v = &*it;
        } else if (v->is_array()) {
            const qint64 index = arrayIndex(key);
            // The range must be tested before indexing: past the end, the const operator[] is
            // undefined and the mutable one would grow the array.
            if (index < 0 || static_cast<std::size_t>(index) >= v->size())
                return nullptr;
            v = &(*v)[static_cast<std::size_t>(index)];
        } else {
            // A text, number, truth value or null has nothing below it.
            return nullptr;
        }
    }
    return v;
}

} // namespace

// "list[0].price" gives "list", "0" (bracketed) and "price".
std::optional<QList<PathStep>> parsePath(const QString& path)
{
    QList<PathStep> steps;
    qsizetype i = 0;
    bool needName = false; // after a "."
    while (i < path.size()) {
        // A "[" right after a "." goes to the name branch, finds no name characters there and is
        // refused, as in "a.[0]".
        if (path.at(i) == u'[' && !needName) {
            std::optional<QString> key = bracketKey(path, i);
            if (!key)
                return std::nullopt;
            steps.append({*key, true});
        } else {
            const qsizetype start = i;
            while (i < path.size() && isNameChar(path.at(i)))
                ++i;
            // No character taken means an empty name, as in ".a" or "a..b", or a stray "]".
            if (i == start)
                return std::nullopt;
            steps.append({path.mid(start, i - start), false});
        }
        needName = false;
        // A step may be followed by ".", "[" or the end, so "[0]name" is refused while "[0].name"
        // and "[0][1]" pass.
        if (i < path.size() && path.at(i) == u'.') {
            ++i;
            needName = true;
        } else if (i < path.size() && path.at(i) != u'[') {
            return std::nullopt;
        }
    }
    if (needName)
        return std::nullopt;
    return steps;
}

qint64 arrayIndex(const QString& key)
{
    // Ten digits are enough for any 32-bit index and cannot overflow the conversion below. "0"
    // passes, "01" does not.
    if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key.at(0) == u'0'))
        return -1;
    for (QChar c : key)
        if (c < u'0' || c > u'9')
            return -1;
    const qint64 n = key.toLongLong();
    // The largest index is 4294967294; 4294967295 gives -1, as in ECMAScript arrays.
    return n < std::numeric_limits<quint32>::max() ? n : -1;
}

const Value* find(const Value& root, const QList<PathStep>& steps)
{
    return walk(root, steps, steps.size());
}

Value* find(Value& root, const QList<PathStep>& steps)
{
    return walk(root, steps, steps.size());
}

bool assign(Value& root, const QList<PathStep>& steps, Value value)
{
    if (steps.isEmpty()) {
        root = std::move(value);
        return true;
    }
    // Everything above the last step must exist already.
    Value* parent = walk(root, steps, steps.size() - 1);
    if (!parent)
        return false;
    const QString& key = steps.last().key;
    if (parent->is_object()) {
        (*parent)[key.toStdString()] = std::move(value);
        return true;
    }
    if (parent->is_array()) {
        const qint64 index = arrayIndex(key);
        // Up to one past the end: a far index would make the array grow without bound.
        if (index < 0 || static_cast<std::size_t>(index) > parent->size())
            return false;
        // With three elements, index 3 appends and index 4 has been refused above.
        if (static_cast<std::size_t>(index) == parent->size())
            parent->push_back(std::move(value));
        else
            (*parent)[static_cast<std::size_t>(index)] = std::move(value);
        return true;
    }
    return false;
}

bool erase(Value& root, const QList<PathStep>& steps)
{
    if (steps.isEmpty())
        return false;
    Value* parent = walk(root, steps, steps.size() - 1);
    if (!parent)
        return false;
    const QString& key = steps.last().key;
    if (parent->is_object())
        return parent->erase(key.toStdString()) > 0;
    // The array keeps its length, so the indices of later elements do not shift.
    if (parent->is_array()) {
        const qint64 index = arrayIndex(key);
        if (index < 0 || static_cast<std::size_t>(index) >= parent->size())
            return false;
        (*parent)[static_cast<std::size_t>(index)] = nullptr;
        return true;
    }
    return false;
}

QString resolvedPath(const Value& root, const QString& rootName, const QString& path)
{
    // A cheap first test only: with the root name "data", "database" passes it and is turned down
    // by the key comparison below.
    if (path.startsWith(rootName)) {
        const std::optional<QList<PathStep>> steps = parsePath(path);
        if (steps && !steps->isEmpty() && !steps->first().bracketed && steps->first().key == rootName) {
            const Value* v = find(root, steps->mid(1));
            // A null counts as no value here, so such a path gets the root name put in front like
            // any other.
            if (v && !v->is_null())
                return path;
        }
    }
    if (path.isEmpty())
        return rootName;
    if (path.startsWith(u'['))
        return rootName + path;
    return rootName + u'.' + path;
}

std::optional<QList<PathStep>> stepsBelowRoot(const QString& resolved, const QString& rootName)
{
    std::optional<QList<PathStep>> steps = parsePath(resolved);
    if (!steps || steps->isEmpty() || steps->first().bracketed || steps->first().key != rootName)
        return std::nullopt;
    // "data[0]" leaves the step "0"; "data" alone leaves no steps, which stands for the root
    // itself.
    steps->removeFirst();
    return steps;
}

} // namespace lanque::json
