/*
 * Keeps one JSON value in a Tree and lets callers read and edit it by path. Each path is first
 * resolved against the current root into steps; readers then go through lookup(), which treats
 * null as absent, while most editors hand the steps to json::assign or json::erase. New JSON text
 * is parsed before the tree is touched, so a text that does not parse spoils an edit but not the
 * document; parse() is the exception and leaves a null root. Sub-documents are made by writing a
 * value as JSON text and parsing it again, so they share nothing with their source.
 */
#include "JsonDocument.h"

#include "data/JsonPath.h"
#include "data/JsonReader.h"
#include "data/JsonWriter.h"

#include <optional>

namespace lanque {

using json::PathStep;
using json::readJson;
using json::Value;

namespace {

// The backslash placeholder of texts set through setText().
constexpr QChar kBackslashPlaceholder(0x2400);

// Must run after the JSON text has been produced; a real backslash put in earlier would be escaped
// and come out doubled. A U+2400 that arrived in a parsed text is turned into a backslash as well.
QString withBackslashes(QString text)
{
    return text.replace(kBackslashPlaceholder, u'\\');
}

// Merges `source` into `target`: an array target gets the elements of an array source appended;
// an object target takes each member of an object source, merging into members that are objects
// or arrays and replacing the others.
void extend(Value& target, const Value& source)
{
    // Merging [2, 3] into [1] gives [1, 2, 3]; duplicates are not looked for.
    if (target.is_array()) {
        if (source.is_array())
            for (const Value& element : source)
                target.push_back(element);
        return;
    }
    // Values of different kinds do not mix: merging 5 or [1] into {"a":1} changes nothing.
    if (!target.is_object() || !source.is_object())
        return;
    // Merging {"a":{"y":3},"b":4} into {"a":{"x":1},"b":2} gives {"a":{"x":1,"y":3},"b":4}: "a" is
    // structured and is merged, "b" is plain and is replaced.
    for (auto it = source.begin(); it != source.end(); ++it) {
        auto existing = target.find(it.key());
        if (existing != target.end() && existing->is_structured())
            extend(*existing, it.value());
        else
            target[it.key()] = it.value();
    }
}

// Only appends, so the caller clears the list first. Nulls are skipped, and without recursion
// nested containers are too, which means positions in the list need not match element indices.
void collect(QStringList& out, const Value& container, bool recursive)
{
    for (const Value& v : container) {
        if (v.is_string())
            out.append(withBackslashes(json::textOf(v)));
        else if (v.is_number() || v.is_boolean())
            out.append(json::plainText(v));
        else if (recursive && v.is_structured())
            collect(out, v, recursive);
    }
}

} // namespace

// The whole state of a document. It starts as an empty object so that members can be set without a
// parse() first.
struct JsonDocument::Tree {
    Value root = Value::object();

    // Resolving needs the current root, so steps belong to the tree as it is now. No result means
    // the path cannot be used, and callers then fail without changing anything.
    std::optional<QList<PathStep>> steps(const QString& path, const QString& rootName) const
    {
        return json::stepsBelowRoot(json::resolvedPath(root, rootName, path), rootName);
    }

    // The value at the path, or nullptr when the path names nothing or null.
    const Value* lookup(const QString& path, const QString& rootName) const
    {
        const std::optional<QList<PathStep>> s = steps(path, rootName);
        if (!s)
            return nullptr;
        const Value* v = json::find(root, *s);
        return v && !v->is_null() ? v : nullptr;
    }

    // Gives write access to the array itself. The pointer holds only until the tree is next
    // changed.
    Value* lookupArray(const QString& path, const QString& rootName)
    {
        const std::optional<QList<PathStep>> s = steps(path, rootName);
        Value* v = s ? json::find(root, *s) : nullptr;
        return v && v->is_array() ? v : nullptr;
    }
};

JsonDocument::JsonDocument() : m_tree(std::make_unique<Tree>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(const JsonDocument& other) : m_tree(std::make_unique<Tree>(*other.m_tree)) {}
// The source receives the fresh tree, not a null pointer, because the other methods use m_tree
// without checking it. A moved-from document is therefore an empty object and can still be used.
JsonDocument::JsonDocument(JsonDocument&& other) : m_tree(std::make_unique<Tree>())
{
    m_tree.swap(other.m_tree);
}

JsonDocument& JsonDocument::operator=(const JsonDocument& other)
{
    if (this != &other)
        *m_tree = *other.m_tree;
    return *this;
}

JsonDocument& JsonDocument::operator=(JsonDocument&& other)
{
    // The source ends up with this document's former content rather than becoming empty.
    m_tree.swap(other.m_tree);
    return *this;
}

bool JsonDocument::parse(const QString& text, bool asCode, ScriptError* error)
{
    Q_UNUSED(asCode) // both forms read the text as a value; nothing is ever executed
    if (error)
        *error = ScriptError{};
    // The text "null" parses, so it leaves the error record at its defaults and still makes the
    // result false.
    std::optional<Value> value = readJson(text, error);
    m_tree->root = value ? std::move(*value) : Value();
    return !m_tree->root.is_null();
}

bool JsonDocument::clear()
{
    m_tree->root = Value::object();
    return true;
}

QString JsonDocument::toText() const
{
    return toJson(QString());
}

bool JsonDocument::setText(const QString& path, const QString& value, bool asCode)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    if (!steps)
        return false;
    if (!asCode) {
        // Hides backslashes from the JSON writer. The three characters a\n set here are written
        // with one backslash, and a later parse of that text reads them as "a" and a line break.
        QString stored = value;
        stored.replace(u'\\', kBackslashPlaceholder);
        return json::assign(m_tree->root, *steps, Value(stored.toStdString()));
    }
    std::optional<Value> parsed = readJson(value.isEmpty() ? QStringLiteral("{}") : value);
    if (!parsed || !json::fitsBelow(steps->size(), *parsed))
        return false;
    // An object already at the path is extended in place, so its other members survive; anything
    // else is overwritten, or created when missing.
    Value* target = json::find(m_tree->root, *steps);
    if (target && target->is_object()) {
        extend(*target, *parsed);
        return true;
    }
    return json::assign(m_tree->root, *steps, std::move(*parsed));
}

// Unlike setText() with asCode, this replaces an object instead of merging into it, and an empty
// text fails instead of counting as "{}".
bool JsonDocument::setCode(const QString& path, const QString& jsonText)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    std::optional<Value> parsed = readJson(jsonText);
    return steps && parsed && json::fitsBelow(steps->size(), *parsed) &&
           json::assign(m_tree->root, *steps, std::move(*parsed));
}

bool JsonDocument::resolvePath(QString& path) const
{
    // The caller's path is rewritten even when the result is false.
    path = json::resolvedPath(m_tree->root, rootName(), path);
    return m_tree->lookup(path, rootName()) != nullptr;
}

bool JsonDocument::exists(const QString& path) const
{
    return m_tree->lookup(path, rootName()) != nullptr;
}

int JsonDocument::typeOf(const QString& path) const
{
    const Value* v = m_tree->lookup(path, rootName());
    if (!v)
        return NoValue;
    switch (v->type()) {
    case Value::value_t::boolean:
        return BooleanValue;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
        return NumberValue;
    case Value::value_t::object:
        return ObjectValue;
    case Value::value_t::array:
        return ArrayValue;
    case Value::value_t::string:
        return TextValue;
    // Null does not get here, since lookup() has already turned it into NoValue.
    default:
        return OtherValue;
    }
}

QString JsonDocument::getText(const QString& path, bool asCode) const
{
    const Value* v = m_tree->lookup(path, rootName());
    if (!v)
        return {};
    return withBackslashes(asCode ? json::stringify(*v) : json::plainText(*v));
}

int JsonDocument::names(QStringList& out, const QString& path) const
{
    out.clear();
    const Value* v = m_tree->lookup(path, rootName());
    if (!v || !v->is_object())
        return 0;
    for (auto it = v->begin(); it != v->end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return static_cast<int>(out.size());
}

int JsonDocument::count(const QString& path) const
{
    const Value* v = m_tree->lookup(path, rootName());
    return v && v->is_array() ? static_cast<int>(v->size()) : 0;
}

JsonDocument JsonDocument::getObject(const QString& path) const
{
    // The copy goes through the JSON text, so a text set with backslashes is read back with
    // them taken as escapes.
    JsonDocument copy;
    // A path that names nothing gives an empty text, which does not parse, so the copy is then a
    // null document and not an empty object.
    copy.parse(toJson(path));
    return copy;
}

bool JsonDocument::append(const QString& value, const QString& path, bool asCode, bool atFront)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    if (!steps)
        return false;
    // A plain text is stored with its real backslashes here, without the placeholder setText()
    // uses, so they are escaped in the JSON output.
    std::optional<Value> element = asCode ? readJson(value) : Value(value.toStdString());
    // The element sits one level below the array, hence the + 1. Checking it before the path is
    // touched keeps an existing value from being replaced by an empty array for an element that is
    // then refused.
    if (!element || !json::fitsBelow(steps->size() + 1, *element))
        return false;
    Value* target = json::find(m_tree->root, *steps);
    if (!target || !target->is_array()) {
        if (!json::assign(m_tree->root, *steps, Value::array()))
            return false;
        // Looked up again because the assignment has put a new array at the path, and the earlier
        // pointer is null or refers to the value it replaced.
        target = json::find(m_tree->root, *steps);
    }
    if (atFront)
        target->insert(target->begin(), std::move(*element));
    else
        target->push_back(std::move(*element));
    return true;
}

JsonDocument JsonDocument::getItemObject(int index, const QString& path) const
{
    JsonDocument copy;
    // An index outside the array gives an empty text and so a null document, on which counts are 0
    // and texts empty.
    copy.parse(getItemText(index, path, true));
    return copy;
}

QString JsonDocument::getItemText(int index, const QString& path, bool asCode) const
{
    const Value* array = m_tree->lookup(path, rootName());
    if (!array || !array->is_array() || index < 0 || static_cast<std::size_t>(index) >= array->size())
        return {};
    const Value& element = (*array)[static_cast<std::size_t>(index)];
    if (asCode)
        return withBackslashes(json::stringify(element));
    // Numbers, truth values and containers give "" in this form; asCode is needed to read them.
    return element.is_string() ? withBackslashes(json::textOf(element)) : QString();
}

bool JsonDocument::setItem(int index, const QString& path, const QString& value, bool asCode)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    // The array must already exist, whereas append() creates one. The upper limit of the index is
    // not checked here but left to json::assign.
    if (!steps || index < 0 || !m_tree->lookupArray(path, rootName()))
        return false;
    std::optional<Value> element = asCode ? readJson(value) : Value(value.toStdString());
    if (!element)
        return false;
    QList<PathStep> itemSteps = *steps;
    itemSteps.append({QString::number(index), true});
    if (!json::fitsBelow(itemSteps.size(), *element))
        return false;
    return json::assign(m_tree->root, itemSteps, std::move(*element));
}

bool JsonDocument::removeItem(int index, const QString& path)
{
    Value* array = m_tree->lookupArray(path, rootName());
    if (!array || index < 0 || static_cast<std::size_t>(index) >= array->size())
        return false;
    // Later elements move down by one: removing index 1 from [a, b, c] puts c at index 1. A loop
    // that removes several should run from the highest index down.
    array->erase(static_cast<std::size_t>(index));
    return true;
}

bool JsonDocument::remove(const QString& path)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    return steps && json::erase(m_tree->root, *steps);
}

bool JsonDocument::setNumber(const QString& path, double number)
{
    const std::optional<QList<PathStep>> steps = m_tree->steps(path, rootName());
    return steps && json::assign(m_tree->root, *steps, Value(number));
}

double JsonDocument::getNumber(const QString& path) const
{
    const Value* v = m_tree->lookup(path, rootName());
    if (!v)
        return 0;
    if (v->is_number())
        return json::numberOf(*v);
    if (v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        bool ok = false;
        // The whole text must be a number: " 12.5 " gives 12.5, but "12ab" gives 0, where
        // wholeNumber() would return 12.
        const double d = json::textOf(*v).trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

QString JsonDocument::toJson(const QString& path) const
{
    const Value* v = m_tree->lookup(path, rootName());
    return v ? withBackslashes(json::stringify(*v)) : QString();
}

int JsonDocument::allValues(QStringList& out, const QString& path, bool recursive) const
{
    out.clear();
    const Value* v = m_tree->lookup(path, rootName());
    // A plain value at the path is not listed itself; the list stays empty and the result is 0.
    if (v && v->is_structured())
        collect(out, *v, recursive);
    return static_cast<int>(out.size());
}

} // namespace lanque
