#pragma once
#include "ui/common/ServerGet.h"

#include <QWidget>

class QComboBox;

namespace lanque {

// The number-server chooser "组合框1" and the code-server chooser "组合框2" of the take page, with
// their captions. Nothing of the client shows them; choosing an item points later takes (or code
// polls) at the host with the item's port.
class ServerChoosers : public QWidget {
    Q_OBJECT
  public:
    explicit ServerChoosers(QWidget* parent = nullptr);
    // Fills both from the port lists of ServerTable and selects the current servers' ports.
    void fill();

  private:
    QComboBox* m_number = nullptr;
    QComboBox* m_code = nullptr;
};

} // namespace lanque
