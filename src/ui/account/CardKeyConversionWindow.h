#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace lanque {

namespace platform {
class PlaceholderEdit;
}

// The window "提现余额转卡密": turns an amount of the withdrawable balance into a card key
// ("生成密钥"), lists the card keys made so far ("生成记录", loaded at each press on its page
// header) and explains itself ("使用说明").
class CardKeyConversionWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CardKeyConversionWindow(QWidget* parent = nullptr);

    // The convertible balance ("/yh_gx/"), asked for when the window opens.
    void loadBalance();
    QTabWidget* pages() const { return m_pages; }

  Q_SIGNALS:
    // The service made a card key: the withdrawable balance has changed.
    void converted();

  private:
    QWidget* buildConversionPage();
    void convert();
    void copyGeneratedKey();
    void loadGeneratedKeys();
    void keyLineChosen();

    QTabWidget* m_pages = nullptr;
    QLabel* m_balance = nullptr;
    QComboBox* m_question = nullptr;
    platform::PlaceholderEdit* m_answer = nullptr;
    platform::PlaceholderEdit* m_amount = nullptr;
    QPlainTextEdit* m_reply = nullptr;
    QListWidget* m_keys = nullptr;
    bool m_fillingKeys = false;
};

} // namespace lanque
