// Interfaces a player reaches beside the system's DirectShow ones.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <control.h>
#include <strmif.h>

namespace OvMMPlayer::Player {

// The stream-buffer source's seeking (IMediaSeeking without additions).
inline constexpr IID IID_IStreamBufferMediaSeeking = {
    0xF61F5C26, 0x863D, 0x4AFA, {0xB0, 0xBA, 0x2F, 0x81, 0xDC, 0x97, 0x85, 0x96}};

// The EVR's service of its video display control.
inline constexpr GUID kVideoRenderService = {
    0x1092A86C, 0xAB1A, 0x459A, {0xA3, 0x36, 0x83, 0x1F, 0xBC, 0x4D, 0x11, 0xFF}};
inline constexpr IID IID_VideoDisplayControl = {
    0xA490B1E4, 0xAB84, 0x4D31, {0xA1, 0xB2, 0x18, 0x1E, 0x03, 0xB1, 0x07, 0x7A}};
inline constexpr IID IID_GetService = {0xFA993888, 0x4383, 0x415A, {0xA9, 0x30, 0xDD, 0x47, 0x2A, 0x8C, 0xF6, 0xF7}};

inline constexpr IID IID_VMRAspectRatioControl = {
    0xEDE80B5C, 0xBAD6, 0x4623, {0xB5, 0x37, 0x65, 0x58, 0x6C, 0x9F, 0x8D, 0xFD}};
inline constexpr IID IID_VMRAspectRatioControl9 = {
    0x00D96C29, 0xBBDE, 0x4EFC, {0x99, 0x01, 0xBB, 0x50, 0x36, 0x39, 0x21, 0x46}};
inline constexpr IID IID_BasicVideo2 = {0x329BB360, 0xF6EA, 0x11D1, {0x90, 0x38, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x98}};

// What a player hands an allocator-presenter beside its position: whether the
// video shows, and the overlay rectangle. A presenter that does not answer
// it has neither, and the step is skipped.
inline constexpr IID IID_IPresenterVideoState = {
    0x3D6B0F52, 0x7E14, 0x4C29, {0x9A, 0x8B, 0x51, 0xC2, 0x6E, 0x0D, 0x4F, 0x87}};
struct IPresenterVideoState : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetVideoVisible(bool visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOverlayRect(const RECT* rect) = 0;
};

// Queries of the graph's control interfaces, by their identifiers (the
// system headers give most of them no compiler-known identifier).
using QIMediaControl = CComQIPtr<IMediaControl, &IID_IMediaControl>;
using QIMediaSeeking = CComQIPtr<IMediaSeeking, &IID_IMediaSeeking>;
using QIMediaPosition = CComQIPtr<IMediaPosition, &IID_IMediaPosition>;
using QIMediaEventEx = CComQIPtr<IMediaEventEx, &IID_IMediaEventEx>;
using QIBasicAudio = CComQIPtr<IBasicAudio, &IID_IBasicAudio>;
using QIBasicVideo = CComQIPtr<IBasicVideo, &IID_IBasicVideo>;
using QIVideoWindow = CComQIPtr<IVideoWindow, &IID_IVideoWindow>;

}  // namespace OvMMPlayer::Player
