#pragma once
#include <QList>
#include <QString>

#include <utility>

namespace lanque::cli {

// What `lanque` writes. Results go to stdout, one line each: plain text, or with --json one JSON
// object per line. Messages go to stderr. Service texts are shown as they come, but never a
// control character: a reply cannot move the cursor, clear the screen or retitle the terminal.
QString withoutControls(const QString& text);

// A JSON object on one line, its members in the order given, every value a string.
using JsonMembers = QList<std::pair<QString, QString>>;
QString jsonLine(const JsonMembers& members);

class Output {
  public:
    explicit Output(bool json) : m_json(json) {}
    bool json() const { return m_json; }

    // One result: the plain fields joined by tabs, or the JSON object.
    void result(const QStringList& plain, const JsonMembers& members) const;
    // A message on stderr.
    static void message(const QString& text);

  private:
    bool m_json;
};

} // namespace lanque::cli
