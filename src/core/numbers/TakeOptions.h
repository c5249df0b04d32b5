#pragma once
#include <QString>

namespace lanque {

// The options of a take on the take page, as the take reads them when it starts.
struct TakeOptions {
    QString projectItem;   // the text of the item chosen in the project list
    QString operatorValue; // "" for 默认, else "1" 移动, "2" 联通, "3" 电信
    QString region;        // "" for 默认, else the region's text
    QString card;          // "" for 默认, else "1" 虚拟, "2" 实卡
    QString loop;          // takeLoopValue: "1" or "2"
    QString filter;        // the excluded prefixes as typed, "" while the placeholder stands
    int count = 0;         // how many take requests

    // The id text of the chosen item, and whether it is a project (an id of at least 1000).
    QString projectId() const;
    bool projectChosen() const;
};

} // namespace lanque
