// Stand-in for the audio switcher until the audio chain's filter exists: an
// "Audio Relay" that passes every audio sample through unchanged. The class
// the graph director builds is named by AudioSwitcherClass below, the one
// line to change when the real switcher lands.
#pragma once

#include "platform/dshow/streams.h"
#include "platform/dshow/transip.h"

inline constexpr CLSID CLSID_AudioRelay = {
    0x18C16B08, 0x6497, 0x420E, {0xAD, 0x14, 0x22, 0xD2, 0x1C, 0x2C, 0xEA, 0xB7}};
inline constexpr wchar_t kAudioRelayName[] = L"Audio Relay";

class CAudioRelayStandIn : public CTransInPlaceFilter {
public:
    CAudioRelayStandIn(LPUNKNOWN outer, HRESULT* hr);
    HRESULT CheckInputType(const CMediaType* mt) override;
    HRESULT Transform(IMediaSample*) override { return S_OK; }
};

using AudioSwitcherClass = CAudioRelayStandIn;
