#pragma once
#include <QCoro/QCoroTask>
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
// header) and explains itself ("使用说明"). A card key made is reported through MoneyOutcomes,
// also when the reply came after the window closed.
class CardKeyConversionWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CardKeyConversionWindow(QWidget* parent = nullptr);

    // The convertible balance ("/yh_gx/"), asked for when the window opens.
    QCoro::Task<> loadBalance();
    QTabWidget* pages() const { return m_pages; }

  private:
    QWidget* buildConversionPage();
    QCoro::Task<> convert();
    QCoro::Task<> copyGeneratedKey();
    QCoro::Task<> loadGeneratedKeys();
    QCoro::Task<> keyLineChosen();

    QTabWidget* m_pages = nullptr;
    QLabel* m_balance = nullptr;
    QComboBox* m_question = nullptr;
    platform::PlaceholderEdit* m_answer = nullptr;
    platform::PlaceholderEdit* m_amount = nullptr;
    QPlainTextEdit* m_reply = nullptr;
    QListWidget* m_keys = nullptr;
    bool m_fillingKeys = false;
    // A conversion is with the service: a second press sends nothing.
    bool m_converting = false;
};

} // namespace lanque
