#pragma once

namespace lanque {

// The pages of the main window's tab control "高级选择夹1", by index.
enum class MainPage : int {
    Catalogue = 0,         // "项目列表"
    Blank = 1,             // no title, nothing on it, never shown
    Docking = 2,           // "专属对接"
    Take = 3,              // "取号"
    Send = 4,              // "发短信"
    SmsRecords = 5,        // "短信明细"
    WithdrawalRecords = 6, // "提现记录"
    Referral = 7,          // "推荐人明细"
    RechargeRecords = 8,   // "充值记录"
    PublicDocking = 9,     // "公开专属"
};

} // namespace lanque
