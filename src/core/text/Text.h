#pragma once
#include <QString>
#include <QStringList>

namespace lanque {

// The text between the first start marker and the first end marker after it; empty when either
// is missing. "#引号" in a marker stands for a double quote. Case-sensitive.
QString textBetween(const QString& text, const QString& startMarker, const QString& endMarker);

// Replies split at "|" into fields counted from 1.
class Fields {
  public:
    explicit Fields(const QString& text, const QString& separator = QStringLiteral("|"));
    int count() const { return static_cast<int>(m_parts.size()); }
    // Field n (1-based); empty for a field the reply does not have.
    QString at(int n) const;
    const QStringList& all() const { return m_parts; }

  private:
    QStringList m_parts;
};

// Splits a multi-record reply at the given marker ("</br>", "<br/>", "#c+", ...), keeping empty
// pieces so that record numbers stay as the service counts them.
QStringList splitRecords(const QString& text, const QString& marker);

// Every blank (" ") removed.
QString removeBlanks(const QString& text);

// A refusal of the service arrives as "0|" followed by its message; the user sees the message
// with every "0|" removed.
QString refusalText(const QString& reply);

// The service's usual success test: the reply contains "成功" anywhere.
bool replySucceeded(const QString& reply);

// Leading and trailing blanks, tabs and line breaks removed.
QString trimmedText(const QString& text);

// A service text as a list cell or a label shows it: at most `limit` characters, "…" marking a
// cut. A reply of any size must not make every repaint measure it; where the user copies the
// text, the whole text is kept.
constexpr int ShownTextLimit = 200;
QString shownText(const QString& text, int limit = ShownTextLimit);

} // namespace lanque
