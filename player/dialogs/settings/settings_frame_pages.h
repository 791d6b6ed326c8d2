#pragma once
// The page dialog of each options-window item; none past the last item.
#include <memory>

#include "platform/mfcwin/dialog.h"
#include "player/settings/page_handler.h"

class CDlgSettingFrame;

struct SettingPageDialog {
    std::unique_ptr<CDialog> dialog;
    OvMMPlayer::Option::PageHandler* handler = nullptr;
    UINT templateId = 0;
};

SettingPageDialog CreateSettingPageDialog(int item, CDlgSettingFrame* frame);
