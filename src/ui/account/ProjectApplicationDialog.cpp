/*
 * Builds two tab pages of the same layout, one for projects whose codes are received and one for
 * those whose codes are sent, with two radio buttons kept in step with the tabs. buildPage() makes
 * both pages from a list of names and texts, and each page's button passes its own boxes to the
 * shared submit(). That coroutine tests the boxes, picks the request by the receiving flag and
 * shows the reply. The boxes are emptied only when the application is under review, so otherwise
 * the input stays for another try.
 */
#include "ui/account/ProjectApplicationDialog.h"

#include "core/service/RentalCalls.h"
#include "core/service/RentalReplies.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace lanque {

namespace {
const QString NoName = QStringLiteral("请输入项目名称");
const QString NoTemplate = QStringLiteral("请输入短信模板");
const QString NoNumbers = QStringLiteral("请输入发送号码");

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    return platform::named(new QLabel(text, parent), name);
}

// One page: the name row with its button, the detail box, the two hints.
struct PageControls {
    // The widgets belong to the page, not to this struct, which only hands them back so that the
    // caller can keep the boxes and connect the button.
    QLineEdit* name;
    QPlainTextEdit* detail;
    QPushButton* submit;
};

// Filled by position in the two page builders, and each field is a const char*, so two swapped
// texts still compile and show up only as wrong names or captions. A new field needs its value at
// the same place in both lists.
struct PageTexts {
    const char* nameCaption; // caption label name
    const char* nameEdit;
    const char* nameMark;
    const char* button;
    const char* detailCaption;
    const char* detailCaptionText;
    const char* detailEdit;
    const char* detailMark;
    const char* hint1;
    const char* hint1Text;
    const char* hint2;
    const char* hint2Text;
};

// The columns are caption, box, mark and button, with the spare width going to the box. The hints
// span all four columns beneath.
PageControls buildPage(QWidget* page, const PageTexts& t)
{
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    auto* grid = new QGridLayout(page);
    PageControls c{};
    c.name = platform::named(new QLineEdit(page), text(t.nameEdit));
    c.detail = platform::named(new QPlainTextEdit(page), text(t.detailEdit));
    c.submit = namedButton(page, text(t.button), QStringLiteral("确定"));
    grid->addWidget(platform::caption(page, text(t.nameCaption), QStringLiteral("项目名称："), c.name), 0, 0);
    grid->addWidget(c.name, 0, 1);
    grid->addWidget(label(page, text(t.nameMark), QStringLiteral("*")), 0, 2);
    grid->addWidget(c.submit, 0, 3);
    grid->addWidget(platform::caption(page, text(t.detailCaption), text(t.detailCaptionText), c.detail), 1, 0,
                    Qt::AlignTop);
    grid->addWidget(c.detail, 1, 1);
    grid->addWidget(label(page, text(t.detailMark), QStringLiteral("*")), 1, 2, Qt::AlignTop);
    grid->addWidget(label(page, text(t.hint1), text(t.hint1Text)), 2, 0, 1, 4);
    auto* hint = label(page, text(t.hint2), text(t.hint2Text));
    hint->setWordWrap(true);
    grid->addWidget(hint, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    return c;
}
} // namespace

ProjectApplicationDialog::ProjectApplicationDialog(QWidget* parent) : QDialog(parent)
{
    const QString title = QStringLiteral("申请项目");
    setObjectName(title);
    setWindowTitle(title);
    resize(401, 282);

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    m_receivingChoice = platform::named(new QRadioButton(QStringLiteral("收短信"), this), QStringLiteral("单选框1"));
    m_sendingChoice = platform::named(new QRadioButton(QStringLiteral("发短信"), this), QStringLiteral("单选框2"));
    // Matches the first tab, which the tab widget makes current when it is added, so both controls
    // agree from the start.
    m_receivingChoice->setChecked(true);
    choices->addStretch(1);
    choices->addWidget(m_receivingChoice);
    choices->addSpacing(40);
    choices->addWidget(m_sendingChoice);
    choices->addStretch(1);
    layout->addLayout(choices);

    m_pages = platform::named(new QTabWidget(this), QStringLiteral("高级选择夹2"));
    m_pages->addTab(buildReceivingPage(), QStringLiteral("收码短信"));
    m_pages->addTab(buildSendingPage(), QStringLiteral("发码短信 "));
    layout->addWidget(m_pages, 1);

    // clicked comes from a press and not from setChecked(), so the tab handler below doesn't call
    // back here. Pressing the second button sets index 1, and that handler then checks the same
    // button again without effect.
    connect(m_receivingChoice, &QRadioButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    connect(m_sendingChoice, &QRadioButton::clicked, this, [this] { m_pages->setCurrentIndex(1); });
    // A page chosen on its tab shows as chosen in the radio buttons too.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { (index == 0 ? m_receivingChoice : m_sendingChoice)->setChecked(true); });
}

QWidget* ProjectApplicationDialog::buildReceivingPage()
{
    auto* page = new QWidget(this);
    const PageControls c =
        buildPage(page, {"透明标签30", "编辑框_收码项目名", "透明标签98", "按钮_收码添加", "透明标签28", "短信模板：",
                         "编辑框_收码短信模板", "透明标签97", "透明标签94", "    项目名称：例如，火山", "透明标签90",
                         "                  短信模板例如\r\n【火山】验证码：545503，验证码5分钟内有效。\r\n\r\n"
                         "以上短信内容填写真实有效的，就是你要注册接受验证码平台发发给你的\r\n\r\n"});
    m_receivingName = c.name;
    m_smsTemplate = c.detail;
    connect(c.submit, &QPushButton::clicked, this, &ProjectApplicationDialog::applyReceiving);
    return page;
}

QWidget* ProjectApplicationDialog::buildSendingPage()
{
    auto* page = new QWidget(this);
    const PageControls c = buildPage(
        page, {"透明标签36", "编辑框_发码项目名称", "透明标签33", "按钮_发码添加", "透明标签34", "发送号码：",
               "编辑框_发码发送号码", "透明标签31", "透明标签95", "项目名称：项目名称必填如：网易注册-登录",
               "透明标签96", "发送号码：必填如：1064687984\r\n\r\n多个发送号码用,隔开如：1064687984,1064687985\r\n"});
    m_sendingName = c.name;
    m_sendingNumbers = c.detail;
    connect(c.submit, &QPushButton::clicked, this, &ProjectApplicationDialog::applySending);
    return page;
}

void ProjectApplicationDialog::applyReceiving()
{
    // The text for a missing detail and the flag go together: true selects the receiving request
    // and the wording of its reply.
    submit(m_receivingName, m_smsTemplate, NoTemplate, true);
}

void ProjectApplicationDialog::applySending()
{
    submit(m_sendingName, m_sendingNumbers, NoNumbers, false);
}

// noDetail is taken by value because the coroutine can outlive the call that started it; a
// reference to a temporary would dangle after the first wait.
QCoro::Task<> ProjectApplicationDialog::submit(QLineEdit* nameBox, QPlainTextEdit* detailBox, QString noDetail,
                                               bool receiving)
{
    const QString name = nameBox->text();
    const QString detail = detailBox->toPlainText();
    // Only emptiness counts: blanks are text.
    if (name.isEmpty() || detail.isEmpty()) {
        // The name comes first: with both boxes empty only its message appears, and the detail's
        // message needs a filled name. A single blank in each box passes.
        co_await platform::ask(this, name.isEmpty() ? NoName : noDetail);
        co_return;
    }
    const ServiceCall call =
        receiving ? rentalCalls::applyReceivingProject(name, detail) : rentalCalls::applySendingProject(name, detail);
    const std::optional<QString> reply = co_await heldServiceText(this, call);
    if (!reply)
        co_return;
    if (rentalReplies::applicationUnderReview(*reply)) {
        nameBox->clear();
        detailBox->clear();
    }
    // The flag is used a second time here, so the message matches the kind of project applied for.
    co_await platform::ask(this, rentalReplies::applicationMessage(rentalReplies::answerText(*reply), receiving));
}

} // namespace lanque
