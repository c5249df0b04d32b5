/*
 * Builds one row of controls per channel option and reads the user's choices back as codes. The
 * five vectors run in parallel: index i in each belongs to option i of the spec, with a null where
 * a row lacks that kind of control. Options supplied by the service start empty and are filled
 * through fillSupplied(). The spec is held by reference and must outlive this object.
 */
#include "ui/channels/ChannelOptionRows.h"

#include "platform/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lanque {

ChannelOptionRows::ChannelOptionRows(const ChannelSpec& spec, QWidget* window, QVBoxLayout* layout)
    : QObject(window), m_spec(spec)
{
    for (qsizetype i = 0; i < spec.options.size(); ++i) {
        const ChannelOption& option = spec.options.at(i);
        auto* row = new QHBoxLayout;
        QComboBox* list = nullptr;
        QButtonGroup* group = nullptr;
        QLabel* label = nullptr;
        if (option.form == OptionForm::List) {
            list = platform::named(new QComboBox(window), option.listName);
            for (const auto& choice : option.choices)
                list->addItem(choice.first);
            list->setCurrentIndex(0);
            label = platform::caption(window, option.captionName, option.caption, list);
            row->addWidget(label);
            row->addWidget(list, 1);
            // Only a selection by the user is a choice of the user's.
            const size_t index = static_cast<size_t>(i);
            // activated comes from the user alone; currentIndexChanged would also fire while the
            // list is being filled.
            connect(list, &QComboBox::activated, this,
                    [this, list, index](int) { m_userChoices.at(index) = list->currentText(); });
        } else {
            group = new QButtonGroup(this);
            group->setExclusive(true);
            QList<QCheckBox*> boxes;
            for (qsizetype c = 0; c < option.choices.size(); ++c) {
                auto* box =
                    platform::named(new QCheckBox(option.choices.at(c).first, window), option.boxNames.value(c));
                // The box's place is its id in the group, which codes() turns back into a choice:
                // with the third box checked, checkedId() is 2 and choices.value(2).second is the
                // code.
                group->addButton(box, static_cast<int>(c));
                boxes.append(box);
            }
            // Needs at least one choice. With one box checked from the start in an exclusive
            // group, checkedId() has a box to name.
            boxes.first()->setChecked(true);
            label = platform::caption(window, option.captionName, option.caption, boxes.first());
            row->addWidget(label);
            for (QCheckBox* box : boxes)
                row->addWidget(box);
            row->addStretch(1);
        }
        layout->addLayout(row);
        m_rows.push_back(row);
        m_captions.push_back(label);
        m_lists.push_back(list);
        m_boxes.push_back(group);
        // Added for both forms, though only supplied options read it, so that the indexes stay
        // aligned.
        m_userChoices.emplace_back();
    }
}

QStringList ChannelOptionRows::codes() const
{
    QStringList codes;
    for (qsizetype i = 0; i < m_spec.options.size(); ++i) {
        const ChannelOption& option = m_spec.options.at(i);
        const size_t index = static_cast<size_t>(i);
        // Tested before the list, because a supplied option has a list too and its current text
        // may be one the user did not select.
        if (!option.suppliedBy.isEmpty())
            codes.append(m_userChoices.at(index));
        else if (m_lists.at(index))
            codes.append(option.code(m_lists.at(index)->currentText()));
        else
            codes.append(option.choices.value(m_boxes.at(index)->checkedId()).second);
    }
    return codes;
}

void ChannelOptionRows::fillSupplied(int option, const QString& reply)
{
    // The option must have the list form; for a row of check boxes this pointer is null.
    QComboBox* list = m_lists.at(static_cast<size_t>(option));
    list->clear();
    list->addItems(channelReplies::recordItems(reply));
    list->setCurrentIndex(0);
}

} // namespace lanque
