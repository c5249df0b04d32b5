#include "cli/CliOptions.h"

#include <QMap>

namespace lanque::cli {

namespace {
constexpr int MaxCount = 10; // as the take page: at most ten numbers at once

// How many arguments each command takes: at least, at most.
struct Arity {
    int least;
    int most;
};
const QMap<QString, Arity>& commands()
{
    static const QMap<QString, Arity> table{
        {QStringLiteral("sign-in"), {1, 1}}, {QStringLiteral("sign-out"), {0, 0}},
        {QStringLiteral("balance"), {0, 0}}, {QStringLiteral("projects"), {0, 0}},
        {QStringLiteral("take"), {1, 1}},    {QStringLiteral("wait"), {1, 1}},
        {QStringLiteral("release"), {0, 1}}, {QStringLiteral("blacklist"), {1, 1}},
        {QStringLiteral("reuse"), {1, 1}},   {QStringLiteral("send"), {1, 1}},
        {QStringLiteral("held"), {0, 0}},
    };
    return table;
}

std::optional<int> wholeNumber(const QString& text, int least, int most)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<QString> carrierValue(const QString& text)
{
    static const QMap<QString, QString> names{
        {QStringLiteral("mobile"), QStringLiteral("1")},  {QStringLiteral("移动"), QStringLiteral("1")},
        {QStringLiteral("unicom"), QStringLiteral("2")},  {QStringLiteral("联通"), QStringLiteral("2")},
        {QStringLiteral("telecom"), QStringLiteral("3")}, {QStringLiteral("电信"), QStringLiteral("3")},
        {QStringLiteral("1"), QStringLiteral("1")},       {QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("3"), QStringLiteral("3")},       {QStringLiteral("any"), QString()},
    };
    const auto it = names.find(text.trimmed().toLower());
    if (it == names.end())
        return std::nullopt;
    return *it;
}
} // namespace

std::optional<CliOptions> parseCliOptions(const QStringList& arguments, QString& error)
{
    CliOptions options;
    static const QStringList flags{QStringLiteral("--json"),
                                   QStringLiteral("--help"),
                                   QStringLiteral("--version"),
                                   QStringLiteral("--password-stdin"),
                                   QStringLiteral("--wait"),
                                   QStringLiteral("--all"),
                                   QStringLiteral("--favourites"),
                                   QStringLiteral("--release-on-exit"),
                                   QStringLiteral("-h")};
    static const QStringList valued{
        QStringLiteral("--count"),   QStringLiteral("--timeout"),   QStringLiteral("--until-available"),
        QStringLiteral("--search"),  QStringLiteral("--region"),    QStringLiteral("--carrier"),
        QStringLiteral("--exclude"), QStringLiteral("--to"),        QStringLiteral("--text"),
        QStringLiteral("--hosts"),   QStringLiteral("--site-host"), QStringLiteral("--port-offset")};
    // A password is never taken from the command line.
    static const QStringList refused{QStringLiteral("--password"), QStringLiteral("-p")};
    bool onlyArguments = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (onlyArguments || !name.startsWith(QLatin1Char('-')) || name == QStringLiteral("-")) {
            if (options.command.isEmpty())
                options.command = name;
            else
                options.arguments << name;
            continue;
        }
        if (name == QStringLiteral("--")) {
            onlyArguments = true;
            continue;
        }
        QString value;
        const bool inlineValue = splitInlineValue(name, value);
        if (refused.contains(name)) {
            error = QStringLiteral("不接受命令行上的密码：请在终端输入，或使用 --password-stdin");
            return std::nullopt;
        }
        if (flags.contains(name)) {
            if (inlineValue) {
                error = QStringLiteral("选项 %1 不带值").arg(name);
                return std::nullopt;
            }
            if (name == QStringLiteral("--json"))
                options.json = true;
            else if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
                options.help = true;
            else if (name == QStringLiteral("--version"))
                options.version = true;
            else if (name == QStringLiteral("--password-stdin"))
                options.passwordStdin = true;
            else if (name == QStringLiteral("--wait"))
                options.wait = true;
            else if (name == QStringLiteral("--all"))
                options.all = true;
            else if (name == QStringLiteral("--favourites"))
                options.favourites = true;
            else
                options.releaseOnExit = true;
            continue;
        }
        if (!valued.contains(name)) {
            error = QStringLiteral("未知选项：%1").arg(name);
            return std::nullopt;
        }
        if (!optionValue(arguments, i, inlineValue, value)) {
            error = QStringLiteral("选项 %1 需要一个值").arg(name);
            return std::nullopt;
        }
        if (name == QStringLiteral("--count")) {
            const auto count = wholeNumber(value, 1, MaxCount);
            if (!count) {
                error = QStringLiteral("--count 取 1 到 %1 的整数").arg(MaxCount);
                return std::nullopt;
            }
            options.count = *count;
        } else if (name == QStringLiteral("--timeout") || name == QStringLiteral("--until-available")) {
            const auto seconds = wholeNumber(value, 1, 24 * 3600);
            if (!seconds) {
                error = QStringLiteral("%1 取 1 到 86400 的秒数").arg(name);
                return std::nullopt;
            }
            (name == QStringLiteral("--timeout") ? options.timeoutSeconds : options.untilAvailableSeconds) = *seconds;
        } else if (name == QStringLiteral("--carrier")) {
            const auto carrier = carrierValue(value);
            if (!carrier) {
                error = QStringLiteral("--carrier 取 mobile、unicom、telecom 或 any");
                return std::nullopt;
            }
            options.carrier = *carrier;
        } else if (name == QStringLiteral("--search")) {
            options.search = value;
        } else if (name == QStringLiteral("--region")) {
            options.region = value;
        } else if (name == QStringLiteral("--exclude")) {
            options.exclude = value;
        } else if (name == QStringLiteral("--to")) {
            options.to = value;
        } else if (name == QStringLiteral("--text")) {
            options.text = value;
        } else if (!applyServerOption(options.launch, name, value)) {
            error = name == QStringLiteral("--hosts")
                        ? QStringLiteral("--hosts 取一或两个主机：A,B")
                        : QStringLiteral("--port-offset 取 0 到 %1 的整数").arg(MaxPortOffset);
            return std::nullopt;
        }
    }
    if (options.help || options.version)
        return options;
    if (options.command.isEmpty()) {
        error = QStringLiteral("缺少命令");
        return std::nullopt;
    }
    const auto arity = commands().find(options.command);
    if (arity == commands().end()) {
        error = QStringLiteral("未知命令：%1").arg(options.command);
        return std::nullopt;
    }
    const int given = static_cast<int>(options.arguments.size());
    if (given < arity->least || given > arity->most) {
        error = QStringLiteral("命令 %1 的参数个数不对").arg(options.command);
        return std::nullopt;
    }
    if (options.command == QStringLiteral("release") && (given == 1) == options.all) {
        error = QStringLiteral("release 需要一个号码或 --all");
        return std::nullopt;
    }
    if (options.command == QStringLiteral("send") && (options.to.isEmpty() || options.text.isEmpty())) {
        error = QStringLiteral("send 需要 --to 号码 和 --text 内容");
        return std::nullopt;
    }
    return options;
}

QString usageText()
{
    return QStringLiteral("用法：lanque [选项] 命令 [参数]\n"
                          "\n"
                          "岚雀接码的命令行程序：取号、等验证码、释放号码，供脚本使用。\n"
                          "\n"
                          "命令：\n"
                          "  sign-in USER [--password-stdin]    登录并记住密码（密码存于系统密钥库）\n"
                          "  sign-out                           退出登录，忘记记住的密码\n"
                          "  balance                            账户余额\n"
                          "  projects [--search WORD] [--favourites]  项目列表\n"
                          "  take PROJECT [--count N] [--region R] [--carrier C] [--exclude PREFIXES]\n"
                          "       [--wait] [--timeout SECONDS] [--until-available SECONDS]  取号\n"
                          "  wait NUMBER [--timeout SECONDS]    等待号码的验证码\n"
                          "  release NUMBER|--all               释放号码\n"
                          "  blacklist NUMBER                   拉黑号码\n"
                          "  reuse NUMBER                       再次使用号码\n"
                          "  send PROJECT --to NUMBER --text TEXT [--timeout SECONDS]  发短信并等待发送结果\n"
                          "  held                               本机占用的号码\n"
                          "\n"
                          "选项：\n"
                          "  --json                 每个结果输出一个 JSON 对象\n"
                          "  --release-on-exit      按 Ctrl-C 中断时释放占用的号码\n"
                          "  --hosts A,B            服务主机\n"
                          "  --site-host HOST[:PORT] 网站主机\n"
                          "  --port-offset N        固定端口的偏移（0 到 27412）\n"
                          "  --help, --version\n"
                          "\n"
                          "退出码：0 成功，2 超时未收到验证码，3 服务拒绝，4 服务器未响应，5 未登录，64 用法错误。\n"
                          "详见 man lanque。\n");
}

} // namespace lanque::cli
