/*
 * Fills two combo boxes with server ports and writes the user's choice back into the shared
 * ServerTable. Filling reads the table and marks the entry of the current server; activating an
 * entry goes the other way, turning its port and the table's host into a new server address. Both
 * directions share the table, so a later fill shows what was chosen before.
 */
#include "ServerChoosers.h"

#include "core/service/ServerChoice.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QFormLayout>

namespace lanque {

namespace {
void fillChooser(QComboBox* chooser, const QStringList& ports, const QString& server)
{
    chooser->clear();
    const QList<ServerChoice> choices = serverChoices(ports);
    // The port is stored as the item's value beside its text, since the activated handler reads
    // the value back.
    for (const ServerChoice& choice : choices)
        platform::addItem(chooser, choice.text, choice.port);
    chooser->setCurrentIndex(selectedServerChoice(choices, server));
}

void connectChooser(QComboBox* chooser, ServerAddress server)
{
    // activated: only a choice of the user; filling and selecting in code change nothing.
    QObject::connect(chooser, &QComboBox::activated, chooser, [chooser, server](int index) {
        ServerTable& table = serverTable();
        // The member pointer decides which field is written, so one handler serves both the number
        // and the code server.
        table.*server = chosenServer(table.host, platform::itemValue(chooser, index));
    });
}
} // namespace

ServerChoosers::ServerChoosers(QWidget* parent) : QWidget(parent)
{
    m_number = platform::named(new QComboBox(this), QStringLiteral("组合框1"));
    m_code = platform::named(new QComboBox(this), QStringLiteral("组合框2"));
    auto* layout = new QFormLayout(this);
    layout->addRow(platform::caption(this, QStringLiteral("透明标签3"), QStringLiteral("取号服务器："), m_number),
                   m_number);
    layout->addRow(platform::caption(this, QStringLiteral("透明标签5"), QStringLiteral("取码服务器："), m_code),
                   m_code);
    connectChooser(m_number, &ServerTable::numberServer);
    connectChooser(m_code, &ServerTable::codeServer);
    hide();
}

void ServerChoosers::fill()
{
    const ServerTable& table = serverTable();
    fillChooser(m_number, table.numberPorts, table.numberServer);
    fillChooser(m_code, table.codePorts, table.codeServer);
}

} // namespace lanque
