#pragma once
// A small Flash control: an in-place ActiveX object with a child window, the
// dispatch ids the player calls and four events. It reads the frame count of
// an uncompressed movie's header and plays nothing. Only tests register it.
#include <objbase.h>
#include <oaidl.h>

inline constexpr CLSID CLSID_ShockwaveFlashStandIn = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The stand-in's event interface.
inline constexpr IID DIID_FlashStandInEvents = {
    0x5b0e6c2a, 0x1d3f, 0x4e8a, {0x9a, 0x61, 0x2c, 0x7e, 0x40, 0x18, 0xb3, 0x5d}};

namespace FlashStandIn {
enum : DISPID {
    kMovie = 102,        // put: path
    kFrameNum = 107,     // get, put
    kPlay = 112,
    kStop = 113,         // back to the first frame
    kTotalFrames = 124,  // get
    kStopPlay = 126,
    // Of the stand-in only.
    kLeftClicks = 0x7001,   // get: left buttons its window received
    kRightClicks = 0x7002,  // get: right buttons
    kRaiseCalls = 0x7003,   // method: raises the two string events
    kPlaying = 0x7004,      // get: 1 while playing
};
enum : DISPID {
    kEventReadyState = -609,  // one integer
    kEventProgress = 1958,    // one integer
    kEventCommand = 150,      // two strings
    kEventCall = 197,         // one string
};
}  // namespace FlashStandIn

HRESULT CreateFlashStandIn(IUnknown* outer, REFIID riid, void** ppv);
