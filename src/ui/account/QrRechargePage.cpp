/*
 * Turns a typed amount into a payment QR picture, with the whole request run as one coroutine. A
 * press goes from the amount check to the fetch, to reading the reply, to decoding away from the
 * window thread, and ends with a pixmap in the picture box. The coroutine and stop() share
 * m_requesting and the lifeline m_request, and both go through requestEnded() to give the page
 * back to the user. One class serves the whole of pageSpecs(), whose entries differ in control
 * names and server address.
 */
#include "ui/account/QrRechargePage.h"

#include "core/Globals.h"
#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/base/ServiceCall.h"
#include "ui/common/ClientWindow.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

namespace {
// Fills QrPageSpec by position, so the arguments must keep the order of its fields: two swapped
// names would still compile and would end up on the wrong controls.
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
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. RechargeWindow adds its QR tabs in this order.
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
    // The fixed size keeps the height of the row while the box is empty, so clearing the picture
    // does not move the instruction below.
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

    // A QCoro task starts at once and runs on when the returned object is dropped, so nothing has
    // to keep it.
    connect(m_button, &QPushButton::clicked, this, [this] { requestCode(); });
}

// A page without a running request is left as it is, so RechargeWindow can call this on all its QR
// pages.
void QrRechargePage::stop()
{
    if (!m_requesting)
        return;
    // The handler ends at once on the cut line without touching the page: the page is made
    // usable here.
    m_request.cut();
    requestEnded();
}

void QrRechargePage::requestEnded()
{
    m_requesting = false;
    m_button->setEnabled(true);
    m_wait->hide();
}

QCoro::Task<> QrRechargePage::requestCode()
{
    // The button is disabled while a request runs, so a second press is dropped; this catches
    // one that reaches the handler all the same.
    if (m_requesting)
        co_return;
    // Taken once, so the amount checked is the amount sent, whatever is typed into the box during
    // the request.
    const QString amount = m_amount->text();
    const QString problem = recharge::qrAmountError(amount);
    if (!problem.isEmpty()) {
        co_await platform::ask(window(), problem);
        co_return;
    }
    // On the accepted path nothing is awaited between the test of this flag and its setting, so
    // two presses cannot both get through. A refused amount returns earlier and leaves nothing to
    // undo.
    m_requesting = true;
    m_button->setEnabled(false);
    m_wait->show();
    m_picture->clear();
    // Its own line, cut when the page goes, its window is closed or stop() is called.
    m_request = platform::lifeline(this);
    // This run waits on its own copy, because m_request is replaced when a later request starts.
    const platform::Lifeline line = m_request;
    const ServiceCall call = calls::qrCode(m_spec.server, amount);
    const CurrentUser& user = currentUser();
    const QString url = call.url(serverTable(), {user.userName, user.password});
    // Without a value the run leaves the page alone; after stop() the button is already usable
    // again.
    const std::optional<QByteArray> body = co_await platform::getBytes(line, url, call.timeoutMs);
    if (!body)
        co_return;
    const recharge::QrReply read = recharge::readQrReply(*body);
    if (read.isMessage) {
        // The page is given back before the message is awaited, since it may be gone once the
        // message is answered.
        requestEnded();
        co_await platform::ask(window(), read.message);
        co_return;
    }
    // An empty body (no reply) leaves the box empty.
    if (read.picture.isEmpty()) {
        requestEnded();
        co_return;
    }
    // Decoding a picture from outside may take a while: off the window thread, which keeps
    // painting and taking input meanwhile.
    auto decode = [bytes = read.picture] { return platform::PictureBox::decodeImage(bytes); };
    // The worker gets its own copy of the bytes and returns a QImage, which may be made on any
    // thread. QPixmap belongs to the window thread, so that conversion waits until the end.
    const std::optional<QImage> image = co_await platform::offWindowThread(line, std::move(decode));
    if (!image)
        co_return;
    requestEnded();
    if (image->isNull()) {
        const QString text = QStringLiteral("二维码图片无法显示，请重新生成");
        co_await platform::ask(window(), text);
        co_return;
    }
    m_picture->showPixmap(QPixmap::fromImage(*image));
}

} // namespace lanque
