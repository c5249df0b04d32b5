#pragma once
#include <QMainWindow>

namespace lanque {

// The main window "岚雀平台用户端", the client's home after sign-in.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    bool event(QEvent* event) override;

private:
    void firstActivation();
    bool m_activated = false;
};

} // namespace lanque
