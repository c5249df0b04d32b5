#pragma once
#include <QWidget>

class QComboBox;
class QListWidget;
class QMenu;
class QProgressBar;

namespace lanque {

namespace platform {
class ReportView;
}

// Page "短信明细" of the main window: the SMS records of a channel, chosen with the records-channel
// chooser "通道_下拉列表框" ("通道1" at creation). "通道1" shows its records in the list view; the
// alternative channels send lines of text, shown in the list box that takes the list's place,
// where choosing a line copies it.
class SmsRecordsPage : public QWidget {
    Q_OBJECT
  public:
    explicit SmsRecordsPage(QWidget* parent = nullptr);
    QComboBox* channelChooser() const { return m_channels; }

    // "查询": the records of the chosen channel.
    void refresh();

  private:
    void showChannelLines(const QString& reply);
    void copyCell(int column);
    void lineChosen();

    QComboBox* m_channels = nullptr;
    platform::ReportView* m_list = nullptr;
    QListWidget* m_lines = nullptr;
    QProgressBar* m_progress = nullptr;
    QMenu* m_copyMenu = nullptr;
    // Filling the list box selects nothing the user chose.
    bool m_fillingLines = false;
};

} // namespace lanque
