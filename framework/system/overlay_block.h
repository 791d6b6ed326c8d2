// What the player hands the in-game overlay library: the 1112-byte data block
// (copied into the library's shared section) and the per-start link token.
// The player writes both; every overlay process reads them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace KW {

#pragma pack(push, 1)
struct OverlayDataBlock {
    wchar_t playerFolder[261];  // without a trailing backslash
    wchar_t languageFile[261];  // e.g. "korean.xml"; empty without a play view
    uint32_t playView;          // the play view's window handle, 32 bits
    uint32_t d3d8Device[5];     // IDirect3DDevice8 Reset, Present, BeginScene, EndScene, Clear
    uint32_t d3d9Device[5];     // IDirect3DDevice9 Reset, Present, BeginScene, EndScene, Clear
    uint32_t d3d9CreateDevice;  // IDirect3D9::CreateDevice
    uint32_t d3d9SwapChainPresent;
    uint32_t dinput8W[2];       // IDirectInputDevice8W GetDeviceState, GetDeviceData
    uint32_t dinput8A[2];       // the narrow interface: not read by the overlay
};
#pragma pack(pop)
static_assert(sizeof(OverlayDataBlock) == 1112, "the block is 1112 bytes");
static_assert(offsetof(OverlayDataBlock, playView) == 1044);
static_assert(offsetof(OverlayDataBlock, d3d9Device) == 1068);
static_assert(offsetof(OverlayDataBlock, dinput8W) == 1096);

enum OverlayDeviceFunction { kDeviceReset, kDevicePresent, kDeviceBeginScene, kDeviceEndScene, kDeviceClear };

// Window handles keep 32 significant bits; the stored value is sign-extended back.
inline HWND OverlayWindowFromBlock(uint32_t stored)
{
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<int32_t>(stored)));
}

// The per-start token the overlay proves itself with: a named mapping of
// kOverlayTokenLength ASCII hex characters and a terminating zero, alive while
// the player's overlay server runs. The first element the overlay sends is
// "<hello token='...'/>".
constexpr wchar_t kOverlayTokenMapping[] = L"__OVPLAYER_ONSCREEN_TOKEN__";
constexpr int kOverlayTokenLength = 32;

}  // namespace KW
