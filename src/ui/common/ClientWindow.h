#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace lanque {

// Sets a window of the client up: known by its title (its object name too, which the tests find
// it by), at its size, deleted once closed.
void setUpWindow(QWidget* window, const QString& title, int width, int height);
// The same for a dialog opened modal over its owner.
void prepareModalWindow(QDialog* window, const QString& title, QSize size);

// A push button known by its control name.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text);

// Marks a handler of `owner` as under way (`*flag` true) for the life of the mark, so a second
// call while it waits does nothing. The flag is cleared however the handler ends, unless its
// owner went first (the flag went with it).
class BusyMark {
  public:
    BusyMark(QObject* owner, bool* flag) : m_owner(owner), m_flag(flag) { *flag = true; }
    ~BusyMark()
    {
        if (m_owner)
            *m_flag = false;
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

  private:
    QPointer<QObject> m_owner;
    bool* m_flag;
};

} // namespace lanque
