#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace lanque::cli {

// One number the command line holds, kept across invocations so that `wait`, `release` and
// `reuse` can find it. Never a password.
struct HeldNumber {
    QString order;
    QString number;
    QString project;
    QString takenAt;  // the client's date-time text of the take
    QString code;     // "" until the code came
    QString sms;      // the whole SMS
    QString received; // when the code came, ISO 8601
};

// The state file of held numbers: $XDG_STATE_HOME/lanque/numbers.json (else
// ~/.local/state/lanque/). Every change is written at once and atomically (a temporary file in
// the same folder renamed over the old one, like the record store), so an invocation killed at any
// moment leaves either the old or the new list.
class HeldNumbers {
  public:
    // Reads the file; a missing or unreadable file is an empty list.
    HeldNumbers();

    static QString filePath();

    const QList<HeldNumber>& all() const { return m_numbers; }
    std::optional<HeldNumber> find(const QString& number) const;
    // Adds or replaces the entry of that number, then writes.
    bool put(const HeldNumber& held);
    bool remove(const QString& number);

  private:
    bool write() const;

    QList<HeldNumber> m_numbers;
};

} // namespace lanque::cli
