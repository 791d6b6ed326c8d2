// The overlay's introduction page text: the language's "//common/osmode"
// with its markers turned into the key name and the three links.
#pragma once

#include <string>

namespace OvMMPlayer::Web {

inline constexpr wchar_t kIntroCellId[] = L"OSLogoDialog";
inline constexpr wchar_t kShowConfigLinkId[] = L"ShowOSConfig";
inline constexpr wchar_t kLaunchTestLinkId[] = L"LaunchTest";
inline constexpr int kIntroFontPoints = 9;

struct IntroPage {
    std::wstring text;      // "//common/osmode"
    std::wstring keyName;   // the toggle key's display text ("F10" by default)
    std::wstring fontFace;  // the subtitle font, "Arial" when empty
    std::wstring helpPage;  // the help page's address
};

std::wstring BuildIntroHtml(const IntroPage& page);

}  // namespace OvMMPlayer::Web
