#include "ui/account/QrRechargePage.h"

#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/base/WindowThread.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

namespace {
QrPageSpec spec(const char* title, const char* caption, const char* amount, const char* button, const char* picture,
                const char* wait, const char* instruction, ServerAddress server)
{
    return {QString::fromUtf8(title),       QString::fromUtf8(caption),
            QString::fromUtf8(amount),      QString::fromUtf8(button),
            QString::fromUtf8(picture),     QString::fromUtf8(wait),
            QString::fromUtf8(instruction), server};
}
} // namespace

const QList<QrPageSpec>& QrRechargePage::pageSpecs()
{
    static const QList<QrPageSpec> specs{
        spec("扫码充值", "透明标签36", "编辑框_二维码充值金额", "按钮_二维码充值", "图片框2", "透明标签2",
             "透明标签103", &ServerTable::addr16899),
        spec("扫码充值2", "透明标签3", "编辑框_二维码充值金额1", "按钮_二维码充值1", "图片框3", "透明标签4",
             "透明标签5", &ServerTable::addr16888),
        spec("扫码充值3", "透明标签6", "编辑框_二维码充值金额2", "按钮_二维码充值2", "图片框4", "透明标签7",
             "透明标签8", &ServerTable::addr16877),
    };
    return specs;
}

QrRechargePage::QrRechargePage(const QrPageSpec& spec, QWidget* parent) : QWidget(parent), m_spec(spec)
{
    setObjectName(spec.title);
    m_amount = platform::named(new QLineEdit(this), spec.amountName);
    m_amount->setMaximumWidth(90);
    m_button = namedButton(this, spec.buttonName, QStringLiteral("充值"));
    m_picture = platform::named(new platform::PictureBox(this), spec.pictureName);
    m_picture->setFixedSize(248, 224);
    m_wait = platform::named(new QLabel(QStringLiteral("正在生成二维码请稍后.."), this), spec.waitName);
    m_wait->hide();
    auto* instruction = platform::named(
        new QLabel(QStringLiteral("输入充值的金额最低10元起，\r\n如无法打开网页请尝试换个支付宝或者让朋友帮忙扫一下。"),
                   this),
        spec.instructionName);
    instruction->setAlignment(Qt::AlignHCenter);

    auto* amountRow = new QHBoxLayout;
    amountRow->addStretch(1);
    amountRow->addWidget(platform::caption(this, spec.captionName, QStringLiteral("支付宝充值金额："), m_amount));
    amountRow->addWidget(m_amount);
    amountRow->addWidget(m_button);
    amountRow->addStretch(1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch(1);
    pictureRow->addWidget(m_picture);
    pictureRow->addWidget(m_wait);
    pictureRow->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(amountRow);
    page->addLayout(pictureRow);
    page->addWidget(instruction);
    page->addStretch(1);

    connect(m_button, &QPushButton::clicked, this, &QrRechargePage::requestCode);
}

QrRechargePage::~QrRechargePage()
{
    stop();
}

void QrRechargePage::stop()
{
    m_stopped = true;
    m_worker.stopAndWait();
}

void QrRechargePage::requestCode()
{
    const QString amount = m_amount->text();
    const QString problem = recharge::qrAmountError(amount);
    if (!problem.isEmpty()) {
        platform::messageBox(window(), problem);
        return;
    }
    m_button->setEnabled(false);
    m_wait->show();
    m_picture->clear();
    const ServiceCall call = calls::qrCode(m_spec.server, amount);
    m_worker.setRoutine([this, call] {
        const QByteArray body = serverGetBytes(this, call);
        if (platform::currentStopRequested())
            return;
        platform::postToWindowThread(this, [this, body] { showReply(body); });
    });
    m_worker.start();
}

void QrRechargePage::showReply(const QByteArray& body)
{
    if (m_stopped)
        return;
    m_button->setEnabled(true);
    m_wait->hide();
    const recharge::QrReply read = recharge::readQrReply(body);
    if (read.isMessage) {
        platform::messageBox(window(), read.message);
        return;
    }
    // An empty body (no reply) leaves the box empty; a picture that cannot be shown is said so.
    if (!read.picture.isEmpty() && !m_picture->showImage(read.picture))
        platform::messageBox(window(), QStringLiteral("二维码图片无法显示，请重新生成"));
}

} // namespace lanque
