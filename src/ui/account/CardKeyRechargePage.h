#pragma once
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QGridLayout;
class QLineEdit;

namespace lanque {

// Page "卡密充值" of the recharge window: redeeming a card key, the card-key shops the service
// names and the usage text behind the help icon.
class CardKeyRechargePage : public QWidget {
    Q_OBJECT
  public:
    explicit CardKeyRechargePage(QWidget* parent = nullptr);

    // The shop addresses ("/kamidizhi/"), then the fixed address ("/kamigudingdizhi/"). False
    // when the page went (or its window was closed) meanwhile.
    QCoro::Task<bool> loadShops();

  private:
    QLineEdit* addShopRow(QGridLayout* grid, int row, const char* editName, const char* buttonName);
    QCoro::Task<> redeem();
    void openShop(const QLineEdit* address);

    QLineEdit* m_cardKey = nullptr;
    QList<QLineEdit*> m_shops; // 编辑框1 to 编辑框3
    QLineEdit* m_fixedShop = nullptr;
    // A card key is with the service: a second press sends nothing.
    bool m_redeeming = false;
};

} // namespace lanque
