#pragma once
#include "core/service/ChannelCalls.h"

#include <QObject>
#include <QStringList>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace lanque {

// The option controls of a channel window, one row per option of its channel: a list, or a row
// of check boxes of which exactly one is checked. Gives the code of each option's choice in the
// channel's order; an option whose choices the channel supplies sends the text the user last
// selected, and "" until the user selects one (filling the list selects its first item, which is
// no choice of the user's).
class ChannelOptionRows : public QObject {
    Q_OBJECT
  public:
    ChannelOptionRows(const ChannelSpec& spec, QWidget* window, QVBoxLayout* layout);

    QStringList codes() const;
    // Fills an option whose choices the channel supplies; every piece of a reply with "</br>"
    // is an item, and any other reply leaves the list empty.
    void fillSupplied(int option, const QString& reply);
    // The row of an option, for a control that shares it.
    QHBoxLayout* row(int option) const { return m_rows.at(static_cast<size_t>(option)); }
    QWidget* caption(int option) const { return m_captions.at(static_cast<size_t>(option)); }
    QComboBox* list(int option) const { return m_lists.at(static_cast<size_t>(option)); }

  private:
    const ChannelSpec& m_spec;
    std::vector<QHBoxLayout*> m_rows;
    std::vector<QWidget*> m_captions;
    std::vector<QComboBox*> m_lists;    // null for a row of check boxes
    std::vector<QButtonGroup*> m_boxes; // null for a list
    std::vector<QString> m_userChoices; // the supplied choice the user last selected
};

} // namespace lanque
