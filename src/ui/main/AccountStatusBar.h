#pragma once
#include <QList>
#include <QStatusBar>

#include <array>

class QLabel;

namespace lanque {

// The main window's status bar "状态条1": five parts (user, balance, withdrawable amount,
// version, service QQ), each a text of its own.
class AccountStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    static constexpr std::array<int, 5> PartWidths{180, 150, 180, 100, 420};

    explicit AccountStatusBar(QWidget* parent = nullptr);
    void setPartText(int part, const QString& text);
    // "" for a part the bar does not have.
    QString partText(int part) const;

  private:
    QList<QLabel*> m_parts;
};

} // namespace lanque
