#pragma once
#include <QWidget>

class QComboBox;

namespace lanque {

// Page "短信明细" of the main window: the SMS records of a channel, chosen with the records-channel
// chooser "通道_下拉列表框" ("通道1" at creation).
class SmsRecordsPage : public QWidget {
    Q_OBJECT
  public:
    explicit SmsRecordsPage(QWidget* parent = nullptr);
    QComboBox* channelChooser() const { return m_channels; }

  private:
    QComboBox* m_channels = nullptr;
};

} // namespace lanque
