#pragma once
#include "core/numbers/TakeOptions.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanque {

namespace platform {
class PlaceholderEdit;
}

// The take options of the take page: operator, region, card type, excluded prefixes and count,
// with "获取手机号" and "释放号码" at the end of the row, and below it the loop check box
// "不过滤已做号码". Reports the buttons with signals. Window thread only.
class TakeOptionsBar : public QWidget {
    Q_OBJECT
  public:
    // The count box never holds more than this while typing.
    static constexpr int MaxTypedCount = 5;

    explicit TakeOptionsBar(QWidget* parent = nullptr);

    // The options as a take reads them now; the project is the caller's to add.
    TakeOptions read() const;
    // The count box read as a whole number.
    int count() const;

    // The "&loop=" value of a take: "1" (set at the main window's first activation) or "2" while
    // the check box was last ticked.
    QString loopValue() const { return m_loopValue; }
    void setLoopValue(const QString& value) { m_loopValue = value; }

    void fillRegions();
    void setButtonsEnabled(bool enabled);

  Q_SIGNALS:
    void takeRequested();
    void releaseAllRequested();

  private:
    void capCount();
    QCoro::Task<> warnCount();

    QComboBox* m_operators = nullptr;
    QComboBox* m_region = nullptr;
    QComboBox* m_cards = nullptr;
    platform::PlaceholderEdit* m_filter = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_loop = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_releaseAll = nullptr;
    QString m_loopValue;
};

// The designated take of the take page, at the right end of the project row: "指定号码" with its
// box, "指定取号" and "号码加黑".
class DesignatedTakeBar : public QWidget {
    Q_OBJECT
  public:
    explicit DesignatedTakeBar(QWidget* parent = nullptr);

    QString number() const;
    void clearNumber();
    void setButtonsEnabled(bool enabled);

  Q_SIGNALS:
    void designatedTakeRequested();
    void blacklistAllRequested();

  private:
    QLineEdit* m_number = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_blacklistAll = nullptr;
};

} // namespace lanque
