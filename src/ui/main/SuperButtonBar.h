#pragma once
#include <QHash>
#include <QWidget>

class QToolButton;

namespace lanque {

// The row of twelve super buttons along the top of the main window, "超级按钮_收短信" to
// "超级按钮_启动服务2".
class SuperButtonBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ButtonWidth = 86;
    static constexpr int ButtonHeight = 73;

    explicit SuperButtonBar(QWidget* parent = nullptr);
    // The button of that name; null for another name.
    QToolButton* button(const QString& name) const { return m_buttons.value(name); }

  private:
    QHash<QString, QToolButton*> m_buttons;
};

} // namespace lanque
