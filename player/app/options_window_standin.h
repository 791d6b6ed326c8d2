#pragma once
// The options window is not part of the program yet: this one hands every
// option page a handler without controls, so the option tree builds, loads,
// applies and saves as it will with the real dialogs.
#include <memory>
#include <vector>

#include "player/settings/neighbours/settings_frame.h"

class OptionsWindowStandIn : public CDlgSettingFrame {
public:
    OvMMPlayer::Option::PageHandler* GetPageHandler(int pageIndex) override;

private:
    class Handler : public OvMMPlayer::Option::PageHandler {
    public:
        explicit Handler(OptionsWindowStandIn* owner) : m_owner(owner) {}
        PageHandler* GetSubHandler(int pageIndex) override { return m_owner->GetPageHandler(pageIndex); }

    private:
        OptionsWindowStandIn* m_owner;
    };
    std::vector<std::unique_ptr<Handler>> m_handlers;
};
