#pragma once
// Tests point the web service at a server of their own the way a user would:
// through the host values of the web settings key.
#include <gtest/gtest.h>

#include <string>

#include "framework/system/registry.h"
#include "player/web/web_config.h"

namespace WebTest {

// Writes one host value (kWebHostValue, kUpdateHostValue); an empty text
// clears it.
inline void SetHostValue(const wchar_t* name, const std::wstring& host)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.SetKey(OvMMPlayer::Web::WebSettingsKey().c_str(), true)) {
        ADD_FAILURE() << "the web settings key could not be made";
        return;
    }
    reg.WriteString(name, host.c_str());
}

inline void SetWebHost(const std::wstring& host)
{
    SetHostValue(OvMMPlayer::Web::kWebHostValue, host);
}

}  // namespace WebTest
