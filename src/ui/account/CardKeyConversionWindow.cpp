/*
 * Shows a modal dialog that turns withdrawable balance into a card key, with tabs for converting,
 * for the keys generated so far and for usage notes. Presses start coroutines that wait for the
 * service: convert() checks the input, sends the request, shows the answer and refreshes the
 * balance through loadBalance(). loadGeneratedKeys() fills the list from which keyLineChosen()
 * copies a key. The dialog may be gone after a wait, so the coroutines return without touching a
 * member when no reply came.
 */
#include "ui/account/CardKeyConversionWindow.h"

#include "core/service/AccountSettings.h"
#include "core/service/MoneyCalls.h"
#include "core/service/MoneyReplies.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "ui/account/MoneyOutcomes.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lanque {

namespace {
// Follows the order of the addTab() calls in the constructor (0 converting, 1 generated keys, 2
// usage) and must change with it.
constexpr int GeneratedKeysPage = 1;
// Holds the line as the service sent it, since the visible text has passed through shownText().
constexpr int WholeLineRole = Qt::UserRole + 1;

QPlainTextEdit* textBox(QWidget* parent, const char* name, const QString& text = {})
{
    auto* box = platform::named(new QPlainTextEdit(text, parent), QString::fromUtf8(name));
    box->setReadOnly(true);
    return box;
}

QPushButton* wideButton(QWidget* parent, const char* name, const char* text)
{
    return namedButton(parent, QString::fromUtf8(name), QString::fromUtf8(text));
}

platform::PlaceholderEdit* placeholderEdit(QWidget* parent, const char* name, const char* placeholder)
{
    auto* edit = platform::named(new platform::PlaceholderEdit(parent), QString::fromUtf8(name));
    edit->setPlaceholder(QString::fromUtf8(placeholder));
    return edit;
}
} // namespace

// Only builds the widgets and asks the service for nothing; the balance label reads 0.00 until
// loadBalance() has an answer.
CardKeyConversionWindow::CardKeyConversionWindow(QWidget* parent) : QDialog(parent)
{
    prepareModalWindow(this, QStringLiteral("提现余额转卡密"), QSize(560, 511));

    m_pages = platform::named(new QTabWidget(this), QStringLiteral("高级选择夹1"));
    m_pages->addTab(buildConversionPage(), QStringLiteral("生成密钥"));
    auto* keysPage = new QWidget(m_pages);
    m_keys = platform::named(new QListWidget(keysPage), QStringLiteral("列表框1"));
    // Keeps the lines in the order generatedKeyLines() returns them.
    m_keys->setSortingEnabled(false);
    (new QVBoxLayout(keysPage))->addWidget(m_keys);
    m_pages->addTab(keysPage, QStringLiteral("生成记录"));
    auto* usagePage = new QWidget(m_pages);
    (new QVBoxLayout(usagePage))
        ->addWidget(textBox(
            usagePage, "编辑框3",
            QStringLiteral("\r\n卡密生成；谨慎操作。\r\n\r\n用户提现余额；可生成卡密，密钥可充值为余额使用。")));
    m_pages->addTab(usagePage, QStringLiteral("使用说明"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 5);
    layout->addWidget(m_pages);

    // A press on the header of "生成记录" loads the list, also when that page is shown already.
    connect(m_pages, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == GeneratedKeysPage)
            loadGeneratedKeys();
    });
    // Also fires when the list is emptied with a line selected, which m_fillingKeys makes
    // keyLineChosen() ignore.
    connect(m_keys, &QListWidget::itemSelectionChanged, this, [this] { keyLineChosen(); });
}

// Needs m_pages to exist, as the page is created as its child.
QWidget* CardKeyConversionWindow::buildConversionPage()
{
    auto* page = new QWidget(m_pages);
    m_balance = platform::named(new QLabel(QStringLiteral("可生成卡密的余额:0.00元"), page), QStringLiteral("标签1"));
    m_balance->setTextFormat(Qt::PlainText);
    m_question = platform::named(new QComboBox(page), QStringLiteral("组合框_安全问题"));
    m_question->addItems(accountSettings::securityQuestions());
    m_question->setAccessibleName(QStringLiteral("安全问题"));
    m_answer = placeholderEdit(page, "编辑框5", "输入安全答案");
    m_amount = placeholderEdit(page, "编辑框1", "输入需要转换为密钥的金额");
    QPushButton* convertButton = wideButton(page, "按钮1", "确认转换");
    auto* replyCaption = platform::named(new QLabel(QStringLiteral("生成的密钥:"), page), QStringLiteral("标签2"));
    m_reply = textBox(page, "编辑框2");
    replyCaption->setBuddy(m_reply);
    QPlainTextEdit* notice = textBox(
        page, "编辑框4",
        QStringLiteral("\r\n卡密生成；谨慎操作。\r\n\r\n提现余额；可生成卡密密钥，卡密密钥可作为充值余额使用。"));
    QPushButton* copyButton = wideButton(page, "按钮3", "复制密钥");
    QPushButton* clearButton = wideButton(page, "按钮4", "清空信息");

    auto* column = new QVBoxLayout(page);
    for (QWidget* w : std::initializer_list<QWidget*>{m_balance, m_question, m_answer, m_amount, convertButton,
                                                      replyCaption, m_reply, notice, copyButton, clearButton})
        column->addWidget(w);
    // The answer box alone has a stretch factor, so it takes the spare height when the window
    // grows.
    column->setStretchFactor(m_reply, 1);

    connect(convertButton, &QPushButton::clicked, this, [this] { convert(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copyGeneratedKey(); });
    connect(clearButton, &QPushButton::clicked, m_reply, &QPlainTextEdit::clear);
    return page;
}

QCoro::Task<> CardKeyConversionWindow::loadBalance()
{
    const std::optional<QString> reply = co_await heldServiceText(this, calls::accountRefresh());
    if (!reply)
        co_return;
    // A reply without a balance line leaves the amount shown before.
    if (const auto line = withdrawal::convertibleBalanceLine(*reply))
        m_balance->setText(shownText(*line));
}

QCoro::Task<> CardKeyConversionWindow::convert()
{
    // The window is held while the service has the request, so a second press is dropped; this
    // catches one that reaches the handler all the same.
    if (m_converting)
        co_return;
    // Runs before m_converting is set, so input that is refused does not block the next press.
    const QString problem = withdrawal::conversionError(m_answer->value(), m_amount->value());
    if (!problem.isEmpty()) {
        co_await platform::ask(this, problem);
        co_return;
    }
    m_converting = true;
    // With nothing selected the index is -1, and an empty question is sent.
    const QString question = m_question->currentIndex() < 0 ? QString() : m_question->currentText();
    // Fetched before the wait, because `this` may not outlive it. The late handler captures only
    // this pointer, which turns null if the object is destroyed.
    const QPointer<MoneyOutcomes> outcomes = MoneyOutcomes::of(this);
    // A card key the service makes after the window closed still shows in the balance.
    const LateText late = [outcomes](const QString& reply) {
        if (outcomes && replySucceeded(reply))
            Q_EMIT outcomes->converted();
    };
    const std::optional<QString> reply = co_await heldServiceTextBeyond(
        this, calls::convertToCardKey(m_amount->text(), question, m_answer->text()), late);
    if (!reply)
        co_return;
    m_converting = false;
    // Success and refusal are both shown here; copyGeneratedKey() later looks for the key in this
    // text.
    m_reply->setPlainText(*reply);
    if (!replySucceeded(*reply))
        co_return;
    // Slots connected to converted() may run at once and could destroy this window, so it is
    // checked again before loadBalance() uses it.
    const QPointer<CardKeyConversionWindow> self(this);
    if (outcomes)
        Q_EMIT outcomes->converted();
    if (self)
        co_await loadBalance();
}

QCoro::Task<> CardKeyConversionWindow::copyGeneratedKey()
{
    // "复制密钥" copies the card key the last conversion made, marked in its answer as in the
    // generated-keys list; a refusal in the box holds no key and copies nothing.
    const QString generated = withdrawal::cardKeyOfLine(m_reply->toPlainText());
    if (generated.isEmpty())
        co_return;
    // Copied before the message opens, so the key can be pasted while the message is still
    // showing.
    platform::setClipboardText(generated);
    // As named locals, the strings live in the coroutine's frame until the message has been
    // answered.
    const QString text = QStringLiteral("复制成功");
    const QString title;
    co_await platform::ask(this, text, title, platform::MessageIcon::None);
}

QCoro::Task<> CardKeyConversionWindow::loadGeneratedKeys()
{
    const std::optional<QString> reply = co_await heldServiceText(this, calls::generatedCardKeys());
    if (!reply)
        co_return;
    // Clearing and filling can change the selection, which would otherwise copy a key nobody
    // chose. There is no wait until the flag is reset, so no other handler finds it left set.
    m_fillingKeys = true;
    m_keys->clear();
    for (const QString& line : withdrawal::generatedKeyLines(*reply)) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(shownText(line), m_keys);
        item->setData(WholeLineRole, line);
    }
    m_fillingKeys = false;
}

QCoro::Task<> CardKeyConversionWindow::keyLineChosen()
{
    if (m_fillingKeys)
        co_return;
    // Deselecting a line also ends up here, with nothing chosen.
    const QList<QListWidgetItem*> chosen = m_keys->selectedItems();
    if (chosen.isEmpty())
        co_return;
    // A line without a card key (a message of the service) copies nothing.
    const QString key = withdrawal::cardKeyOfLine(chosen.first()->data(WholeLineRole).toString());
    if (key.isEmpty())
        co_return;
    platform::setClipboardText(key);
    const QString text = QStringLiteral("复制成功");
    const QString title;
    co_await platform::ask(this, text, title, platform::MessageIcon::None);
}

} // namespace lanque
