#include "SmsRecordsPage.h"

#include "core/service/ChannelChoice.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lanque {

SmsRecordsPage::SmsRecordsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("短信明细"));
    m_channels = platform::named(new QComboBox(this), QStringLiteral("通道_下拉列表框"));
    m_channels->setAccessibleName(QStringLiteral("通道"));
    m_channels->addItems(channelChoice::recordsChannelItems());
    m_channels->setCurrentIndex(0);
    auto* row = new QHBoxLayout;
    row->addWidget(m_channels);
    row->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addStretch(1);
}

} // namespace lanque
