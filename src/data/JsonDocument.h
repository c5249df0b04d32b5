#pragma once
#include <QString>
#include <QStringList>

#include <memory>

namespace lanque {

// The error record parse() fills for a text that does not parse. The field names are those of
// the script engine's error object that the channel code was written against.
struct ScriptError {
    int Number = 0;      // 0 when the text parsed; else the JSON reader's error id (101 syntax error ...)
    QString Source;      // "JSON" for a parse error
    QString Description; // what went wrong, in words
    QString HelpFile;
    int HelpContext = 0;
    QString Text;   // the line of the text where the error lies
    int Line = 0;   // 1-based
    int Column = 0; // 1-based, in characters
};

// One JSON value (the document), read and edited by path. A path is member names joined by
// "." and 0-based element indices in brackets ("list[0].project_id", "[2]"); the empty path is
// the whole document, and a path may start with the root name "da". A service reply is parsed,
// never executed.
//
// Failures are silent: a text result is then "", a number 0, a truth value false, a count 0.
//
// Backslash placeholder: setText() keeps each backslash of a plain text as U+2400, and every
// text result turns U+2400 back into one backslash. So a text set through setText() is written
// with its backslashes single and unescaped ("\u4e2d" stays "\u4e2d"), while parsed texts come out
// with the usual JSON escapes.
//
// Copies are independent documents.
class JsonDocument {
  public:
    // Type codes of typeOf().
    enum TypeCode {
        NoValue = 0,
        BooleanValue = 1,
        NumberValue = 2,
        ObjectValue = 4,
        ArrayValue = 5,
        TextValue = 6,
        OtherValue = -1
    };

    JsonDocument(); // an empty object
    ~JsonDocument();
    JsonDocument(const JsonDocument& other);
    JsonDocument& operator=(const JsonDocument& other);
    JsonDocument(JsonDocument&& other);
    JsonDocument& operator=(JsonDocument&& other);

    QString rootName() const { return QStringLiteral("da"); }

    // Replaces the document by the value of a JSON text (strict JSON; `asCode` is accepted and
    // changes nothing). True when the text parsed to a value that is not null; otherwise the
    // document is null and `error`, when given, describes a text that did not parse.
    bool parse(const QString& text, bool asCode = false, ScriptError* error = nullptr);
    // The document becomes an empty object.
    bool clear();
    // The whole document as JSON text ("" when it is null).
    QString toText() const;

    // Sets the value at the path to a text. With `asCode` the value is JSON text instead (empty
    // counts as "{}"); when the path holds an object, that value is merged into it.
    bool setText(const QString& path, const QString& value, bool asCode = false);
    // Sets the value at the path to the value of a JSON text.
    bool setCode(const QString& path, const QString& jsonText);

    // Rewrites the caller's path into the full path from the root name; true when it names a
    // value that is not null.
    bool resolvePath(QString& path) const;
    bool exists(const QString& path) const;
    int typeOf(const QString& path) const;

    // With `asCode` the value's JSON text, else its plain text form (arrays joined by ",").
    QString getText(const QString& path, bool asCode = false) const;
    // The member names of the object at the path, in order; result is their number.
    int names(QStringList& out, const QString& path) const;
    // The length of the array at the path; 0 for anything else.
    int count(const QString& path) const;
    // An independent document holding a copy of the value at the path.
    JsonDocument getObject(const QString& path) const;

    // Adds the value at the end (or front) of the array at the path; a value there that is no
    // array is first replaced by an empty one. Without `asCode` the value is stored as a text.
    bool append(const QString& value, const QString& path, bool asCode = false, bool atFront = false);
    JsonDocument getItemObject(int index, const QString& path) const;
    // With `asCode` the element's JSON text, else the element itself when it is a text.
    QString getItemText(int index, const QString& path, bool asCode = false) const;
    // Sets element `index` (0 up to the length) of the array at the path.
    bool setItem(int index, const QString& path, const QString& value, bool asCode = false);
    // Removes element `index`, closing the gap.
    bool removeItem(int index, const QString& path);
    // Deletes the member at the path (an array element becomes a null hole).
    bool remove(const QString& path);

    bool setNumber(const QString& path, double number);
    double getNumber(const QString& path) const;
    QString toJson(const QString& path) const;

    // Every text, number and truth value held by the object or array at the path, in order (with
    // `recursive` also those inside nested objects and arrays, depth first); result is their number.
    int allValues(QStringList& out, const QString& path, bool recursive = false) const;

  private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

} // namespace lanque
