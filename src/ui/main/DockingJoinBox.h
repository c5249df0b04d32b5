#pragma once
#include <QGroupBox>

class QLineEdit;

namespace lanque {

// The join box "分组框_加入对接" of page "专属对接": the docking code a card merchant gave the user,
// "确定" and "取消", and the three lines that explain a docking. Hidden until opened; reports the
// code typed with `joinRequested` and leaves the request to its page.
class DockingJoinBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit DockingJoinBox(QWidget* parent = nullptr);

    // "加入对接(A)": an empty code box, shown over the list.
    void open();
    QLineEdit* codeEdit() const { return m_code; }

  Q_SIGNALS:
    // "确定", with the code as typed.
    void joinRequested(const QString& code);

  private:
    QLineEdit* m_code = nullptr;
};

} // namespace lanque
