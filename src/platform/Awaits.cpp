/*
 * Lets handlers await a pause, a message box or a dialog, with the wait ending early when its
 * owner goes. A lifeline follows its object and, for a widget, also registers a cutter with the
 * one CloseWatch of its top-level window, which runs its cutters once a close has hidden that
 * window. ask and dialogResult each hand one Pending to both the finished signal and the line's
 * cut, then await it.
 */
#include "platform/Awaits.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace lanque::platform {

namespace {
const char* const closeWatchProperty = "lanque_closeWatch";

// One per window, a child of it: cuts the lines of the window's handlers when the window is
// closed. A close that was let through hides the window; a close it refused leaves it shown.
class CloseWatch : public QObject {
  public:
    explicit CloseWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    static CloseWatch* of(QWidget* window)
    {
        // The class has no Q_OBJECT, so qobject_cast is not available for it. An unset property
        // gives null here, and a watch is then created.
        auto* existing = dynamic_cast<CloseWatch*>(window->property(closeWatchProperty).value<QObject*>());
        if (existing)
            return existing;
        auto* created = new CloseWatch(window);
        window->setProperty(closeWatchProperty, QVariant::fromValue<QObject*>(created));
        return created;
    }

    void add(std::function<void()> cutter)
    {
        // Lines whose handlers have ended are dropped now and then, so the list stays short.
        if (m_cutters.size() > 64)
            m_cutters.erase(m_cutters.begin(), m_cutters.begin() + 32);
        m_cutters.push_back(std::move(cutter));
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the close before the window can refuse it, so it is only noted here and
        // acted on at the hide.
        if (event->type() == QEvent::Close) {
            m_closing = true;
        } else if (event->type() == QEvent::Show) {
            m_closing = false;
        } else if (event->type() == QEvent::Hide && m_closing && !event->spontaneous()) {
            m_closing = false;
            std::vector<std::function<void()>> cutters;
            // Emptied before the cutters run: one that leads to add() would otherwise change the
            // vector while it is being looped over.
            cutters.swap(m_cutters);
            for (const auto& cut : cutters)
                cut();
        }
        return false;
    }

  private:
    bool m_closing = false;
    std::vector<std::function<void()>> m_cutters;
};
} // namespace

Lifeline lifeline(QObject* context)
{
    Lifeline line(context);
    if (context && context->isWidgetType())
        CloseWatch::of(static_cast<QWidget*>(context)->window())->add(line.weakCutter());
    return line;
}

QCoro::Task<bool> pause(QObject* context, int ms, PauseKind kind)
{
    return pause(lifeline(context), ms, kind);
}

QCoro::Task<std::optional<MessageAnswer>> ask(QWidget* parent, QString text, QString title, MessageIcon icon,
                                              MessageButtons buttons)
{
    const Lifeline line = parent ? lifeline(parent) : Lifeline();
    if (!line.alive())
        co_return std::nullopt;
    const ShownMessage message{text, title, icon, buttons};
    if (const MessageBoxHandler handler = messageBoxHandler())
        co_return handler(parent, message);
    QPointer<QMessageBox> box = makeMessageBox(parent, message);
    Pending<std::optional<MessageAnswer>> done;
    QObject::connect(box, &QMessageBox::finished, box, [done, box, buttons](int) {
        // With no clicked button 0 is passed on, which answerOf turns into No for a YesNo box.
        done.set(answerOf(box->clickedButton() ? box->standardButton(box->clickedButton()) : 0, buttons));
    });
    const Lifeline::Subscription cutWatch = line.onCut([done, box] {
        // The box deletes itself on closing and dies with its parent, so the QPointer may already
        // be null here.
        if (box)
            box->deleteLater();
        done.set(std::nullopt);
    });
    box->open();
    const std::optional<MessageAnswer> answer = co_await done;
    co_return answer;
}

QCoro::Task<std::optional<int>> dialogResult(QDialog* dialog)
{
    // Not lifeline(dialog): a closing QDialog hides before it emits finished, so a CloseWatch
    // would cut the wait before the result came.
    const Lifeline line(dialog);
    if (!line.alive())
        co_return std::nullopt;
    Pending<std::optional<int>> done;
    QObject::connect(dialog, &QDialog::finished, dialog, [done](int result) { done.set(result); });
    const Lifeline::Subscription cutWatch = line.onCut([done] { done.set(std::nullopt); });
    dialog->open();
    const auto result = co_await done;
    co_return result;
}

} // namespace lanque::platform
