// The options the Direct3D 9 presenters read, taken from the current option
// pages. A setting that is not available counts as its fallback below.
#pragma once

namespace OvMMPlayer::Option {
class Page;
class Value;
}  // namespace OvMMPlayer::Option

// A value of an option page by key (case-insensitive), or null.
OvMMPlayer::Option::Value* FindOptionValue(OvMMPlayer::Option::Page* page, const wchar_t* key);

struct PresenterSettings {
    int output = -1;        // Video "Output"; -1 when not available
    int surfaceOption = 2;  // Video "VMR79Surface"; the texture ring when not available
    int resizer = 1;        // Video "D3DResizer"
    bool lockBackBuffer = false;
    bool dxvaCorrectSize = false;
    bool noResetDisplayChanging = false;
    bool extendVideoBySize = false;  // Subtitle "ExtendVideoBySize"
};

// The presenters' one way to the options; tests put their own reader in.
PresenterSettings ReadPresenterSettings();
using PresenterSettingsReader = PresenterSettings (*)();
// Null restores the option pages.
void SetPresenterSettingsReader(PresenterSettingsReader reader);

// Storage mode of the video frame: 1 one offscreen surface, 2 one texture's
// surface, 3 the texture ring (any other value is drawn like 1). The EVR
// presenter always uses the ring.
int VideoSurfaceMode(const PresenterSettings& settings);
