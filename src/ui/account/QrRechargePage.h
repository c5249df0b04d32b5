#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/base/Async.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanque {

namespace platform {
class PictureBox;
}

// One QR page of the recharge window: its title, the names of its controls and its QR server.
struct QrPageSpec {
    QString title;
    QString captionName;
    QString amountName;
    QString buttonName;
    QString pictureName;
    QString waitName;
    QString instructionName;
    ServerAddress server = nullptr;
};

// A QR page "扫码充值": the amount, "充值", and the payment QR code the service draws for it. The
// page's button is disabled and its wait label shown while the request and the decoding of the
// picture run; the picture of an earlier request is taken away when a new one starts, so that a
// code for another amount is never left to pay. Closing the window ends the request.
class QrRechargePage : public QWidget {
    Q_OBJECT
  public:
    static const QList<QrPageSpec>& pageSpecs();

    QrRechargePage(const QrPageSpec& spec, QWidget* parent = nullptr);

    // Ends a request under way; its outcome is dropped.
    void stop();
    bool requestRunning() const { return m_requesting; }

  private:
    QCoro::Task<> requestCode();
    // The button usable again and the wait label gone.
    void requestEnded();

    QrPageSpec m_spec;
    QLineEdit* m_amount = nullptr;
    QPushButton* m_button = nullptr;
    platform::PictureBox* m_picture = nullptr;
    QLabel* m_wait = nullptr;
    // The line of the request under way, cut by stop().
    platform::Lifeline m_request;
    bool m_requesting = false;
};

} // namespace lanque
