// The hooks patch the renderer pin's interface tables; other pins of the
// process that share those tables (Wine's sound renderer does) pass through.
#include "player/video/renderer_pin_hooks.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include "platform/atl/atlbase.h"

namespace {

CComPtr<IPin> InputPinOf(IBaseFilter* filter)
{
    CComPtr<IEnumPins> pins;
    CComPtr<IPin> pin;
    if (filter && SUCCEEDED(filter->EnumPins(&pins)))
        for (CComPtr<IPin> p; pins->Next(1, &p, nullptr) == S_OK; p.Release()) {
            PIN_DIRECTION d;
            if (SUCCEEDED(p->QueryDirection(&d)) && d == PINDIR_INPUT)
                return p;
        }
    // Still null here: no filter, no enumerator or no input pin, which the caller's ASSERT_TRUE
    // catches.
    return pin;
}

}  // namespace

TEST(RendererPinHooks, OnlyTheHookedPinIsTimedWhenAnotherPinSharesItsTables)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner scope releases every COM pointer before CoUninitialize runs below.
        CComPtr<IBaseFilter> vmr, sound;
        ASSERT_EQ(CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&vmr)),
                  S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&sound)),
                  S_OK);
        CComPtr<IPin> video = InputPinOf(vmr), audio = InputPinOf(sound);
        ASSERT_TRUE(video && audio);
        CComQIPtr<IMemInputPin> videoMem(video);
        ASSERT_TRUE(HookRendererInputPin(video, videoMem));
        // Wine's renderers are built on one base: one table for both pins.
        const bool shared = *reinterpret_cast<void***>(audio.p) == *reinterpret_cast<void***>(video.p);
        // Only recorded, not asserted: the expectations below hold with shared tables and with
        // separate ones.
        RecordProperty("shared_tables", shared ? 1 : 0);

        // With shared tables this call lands in the hook too, which sees a pin other than the
        // hooked one and forwards the call without storing 5 and 2.0.
        audio->NewSegment(5, 10, 2.0);
        EXPECT_EQ(SegmentStart, 0);
        EXPECT_EQ(SegmentRate, 1.0);
        video->NewSegment(7, 10, 1.5);
        EXPECT_EQ(SegmentStart, 7);
        EXPECT_EQ(SegmentRate, 1.5);
        // Must come before the pins are released, since the hook keeps the pin pointers without a
        // reference.
        UnhookRendererInputPin();
    }
    // These values are process-wide, and hooking resets the start but not the rate, so a rate of
    // 1.5 would carry over into later tests.
    SegmentRate = 1.0;
    SegmentStart = 0;
    CoUninitialize();
}
