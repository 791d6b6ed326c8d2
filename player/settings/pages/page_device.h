#pragma once
// The TV tuner and capture devices and the TV mode.
#include <vector>

#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageDevice : public PageTables<Page, 5, 0x9000, 0x900E> {
public:
    PageDevice(Director* director, PageHandler* handler) : PageTables(L"Device", director, handler) {}

    enum : int { kTvBdaDevice, kTvWdmDevice, kTvMode };

    void FillValueTable() override;
    void FillControlTable() override;
    bool CreateValues() override;
    bool ResetValue(int index) override;
    void ResetAll() override;
    void LoadStream(DataStream* stream) override;
    void SaveStream(DataStream* stream) override;

private:
    std::vector<CString> m_texts;  // owned with the page; nothing fills it yet
};

}  // namespace OvMMPlayer::Option
