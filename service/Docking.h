#pragma once
#include <QString>
#include <QStringList>

namespace lanque::service {

// An exclusive docking a merchant made: its code joins a user to the merchant's numbers for the
// project at the agreed price. Public dockings are offered to every user.
struct Docking {
    static inline const QString Normal = QStringLiteral("正常");
    static inline const QString Paused = QStringLiteral("暂停");

    QString code;
    QString projectName; // a sending project's name holds "(发送短信)"
    QString price;
    QString merchant;
    int cards = 0;
    QString created;
    QString projectId;
    QString remark;
    bool isPublic = false;

    // The record of the docking lists, fields separated by "#c-": state, code, project name,
    // price, merchant, cards supplied, created, project id, remark.
    QString record(const QString& state) const
    {
        return QStringList{state,   code,      projectName, price, merchant, QString::number(cards),
                           created, projectId, remark}
            .join(QStringLiteral("#c-"));
    }
};

// A docking a user has joined, with its state ("正常", or "暂停" when the merchant paused it).
struct JoinedDocking {
    QString code;
    QString state = Docking::Normal;
};

} // namespace lanque::service
