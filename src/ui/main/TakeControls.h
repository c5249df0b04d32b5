#pragma once
#include "core/numbers/TakeOptions.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lanque {

class TakePage;

namespace platform {
class PlaceholderEdit;
}

// The take controls of the take page: the designated number with "指定取号" and "号码加黑" at the
// end of the project row, the operator, card type, filter, count, "获取手机号" and "释放号码" in the
// options row around the region chooser, and the loop check box. Window thread only.
class TakeControls : public QObject {
    Q_OBJECT
  public:
    // The count box never holds more than this while typing.
    static constexpr int maxTypedCount = 5;

    // The loop check box goes on top of the number list's area.
    TakeControls(TakePage* page, QHBoxLayout* projectRow, QHBoxLayout* optionsRow, QComboBox* region,
                 QVBoxLayout* listArea);

    // The options as a take reads them now.
    TakeOptions read() const;
    // The count box read as a whole number.
    int count() const;

    QLineEdit* designatedBox() const { return m_designated; }
    QPushButton* takeButton() const { return m_take; }
    QPushButton* designatedButton() const { return m_designatedTake; }
    QPushButton* blacklistAllButton() const { return m_blacklistAll; }
    QPushButton* releaseAllButton() const { return m_releaseAll; }

    // The four buttons are disabled together while a take or a list-wide release runs.
    void setButtonsEnabled(bool enabled);

  private:
    void buildProjectRow(QHBoxLayout* row);
    void buildOptionsRow(QHBoxLayout* row, QComboBox* region);
    void capCount();

    TakePage* m_page;
    QComboBox* m_region;
    QComboBox* m_operators = nullptr;
    QComboBox* m_cards = nullptr;
    platform::PlaceholderEdit* m_filter = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_loop = nullptr;
    QLineEdit* m_designated = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_designatedTake = nullptr;
    QPushButton* m_blacklistAll = nullptr;
    QPushButton* m_releaseAll = nullptr;
};

} // namespace lanque
