#pragma once
#include <QString>
#include <QStringList>

namespace lanque::service {

// One project of the catalogue: a receiving project ("短信"), whose numbers get an SMS with a
// code, or a sending project ("发短信"), from whose numbers the user sends an SMS to one of its
// send-to numbers.
struct Project {
    static inline const QString ReceivingKind = QStringLiteral("短信");
    static inline const QString SendingKind = QStringLiteral("发短信");

    QString id;   // whole number of at least four digits
    QString name; // may hold inner spaces
    qint64 priceCents = 0;
    int stock = 0; // numbers on hand, shown in the unused fourth field of a record
    QString kind = ReceivingKind;
    // The SMS text, "{code}" standing for a fresh six-digit code. Receiving projects: the SMS with
    // the code; sending projects: an SMS their numbers receive after the take (none when empty).
    QString smsTemplate;
    // Sending projects: the numbers the SMS is sent to, and whether sends to it go through.
    QStringList sendTo;
    bool sendSucceeds = true;

    bool isSending() const { return kind.contains(SendingKind); }
};

} // namespace lanque::service
