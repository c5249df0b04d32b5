#pragma once
#include <QByteArray>

#include <vector>

namespace lanque::service {

// Builds a ZIP archive in memory with stored (uncompressed) entries, enough for the update
// packages of the tests: a good package, or one whose entry names try to leave the folder
// ("../x"). Names are taken as given, UTF-8.
class ZipBuilder {
  public:
    // `executable` marks the entry as a Unix file with mode 0755.
    ZipBuilder& add(const QByteArray& name, const QByteArray& data, bool executable = false);
    QByteArray build() const;

  private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        bool executable = false;
    };
    std::vector<Entry> m_entries;
};

} // namespace lanque::service
