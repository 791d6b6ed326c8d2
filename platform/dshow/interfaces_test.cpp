// Interface declarations against the system's implementations, enumerators and source seeking.
#include <gtest/gtest.h>

#include "platform/dshow/extra_interfaces.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/test_filters.h"

using namespace vaz::dshow::testkit;

// Builds a registry blob from a small filter description and parses it back. A wrong vtable order
// or signature in the IAMFilterData declaration would show up here as a failed call or as altered
// values.
TEST(DShowInterfaces, FilterDataRoundTripsThroughTheSystemMapper)
{
    ComScope com;
    ComPtr<IAMFilterData> data;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IAMFilterData,
                               reinterpret_cast<void**>(data.GetAddressOf())),
              S_OK);
    REGPINTYPES types[] = {{&MEDIATYPE_Stream, &MEDIASUBTYPE_Avi}};
    // Version 2 data: the system mapper writes blobs from the version 2 layout only.
    REGFILTERPINS2 pins[] = {{0, 1, 1, types, 0, nullptr, nullptr}};
    // Zeroed first, so that the fields not set below do not hold stray values.
    REGFILTER2 rf2 = {};
    rf2.dwVersion = 2;
    rf2.dwMerit = 0x00600123;
    rf2.cPins2 = 1;
    rf2.rgPins2 = pins;
    BYTE* blob = nullptr;
    ULONG size = 0;
    ASSERT_EQ(data->CreateFilterData(&rf2, &blob, &size), S_OK);
    ASSERT_GT(size, 0u);
    BYTE* parsed = nullptr;
    ASSERT_EQ(data->ParseFilterData(blob, size, &parsed), S_OK);
    // The block starts with a pointer to the REGFILTER2 the mapper built.
    const REGFILTER2* back = *reinterpret_cast<REGFILTER2**>(parsed);
    // The merit is an arbitrary, recognisable value; finding it again shows that the data went
    // through the blob.
    EXPECT_EQ(back->dwMerit, 0x00600123u);
    // Adding 0 makes a temporary, so EXPECT_EQ binds to a value and not to the struct member
    // itself.
    EXPECT_EQ(back->cPins2 + 0, 1u);
    // The REGFILTER2 lies inside this block, so back must not be used after this and needs no free
    // of its own.
    CoTaskMemFree(parsed);
    CoTaskMemFree(blob);
}

TEST(DShowInterfaces, IdentifiersHaveTheirDocumentedValues)
{
    // The text form takes 38 characters and a terminator, so 64 is ample.
    wchar_t text[64];
    struct Case {
        const GUID* guid;
        const wchar_t* text;
    } cases[] = {
        {&IID_IAMFilterData, L"{97F7C4D4-547B-4A5F-8332-536430AD2E4D}"},
        {&IID_IAMExtendedSeeking, L"{FA2AA8F9-8B62-11D0-A520-000000000000}"},
        {&IID_IAMVideoAccelerator, L"{256A6A22-FBAD-11D1-82BF-00A0C9696C8F}"},
        {&IID_IAMVideoAcceleratorNotify, L"{256A6A21-FBAD-11D1-82BF-00A0C9696C8F}"},
        {&IID_IMixerPinConfig, L"{593CDDE1-0759-11D1-9E69-00C04FD7C15B}"},
        {&KSCATEGORY_BDA_NETWORK_TUNER, L"{71985F48-1CA1-11D3-9CC8-00C04F7971E0}"},
        {&IID_IStreamBufferMediaSeeking, L"{F61F5C26-863D-4AFA-B0BA-2F81DC978596}"},
        {&CLSID_NullRenderer, L"{C1F400A4-3F08-11D3-9F0B-006008039E37}"},
    };
    for (const Case& c : cases) {
        StringFromGUID2(*c.guid, text, 64);
        EXPECT_STREQ(text, c.text);
    }
    // The left side comes from __CRT_UUID_DECL and the right side from the linked or header
    // constant, so this compares two separately written copies.
    EXPECT_TRUE(__uuidof(IAMVideoAccelerator) == IID_IAMVideoAccelerator);
    EXPECT_TRUE(__uuidof(IAMExtendedSeeking) == IID_IAMExtendedSeeking);
}

TEST(DShowEnumerators, GoOutOfSyncWhenPinsOrTypesChange)
{
    ComScope com;
    ComPtr<PushSource> source;
    source.Attach(PushSource::Create(PushSource::Config{}));
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(source->EnumPins(&pins), S_OK);
    IPin* pin[2] = {};
    ULONG fetched = 0;
    // The source has one pin, so asking for two gives S_FALSE with one pin stored in pin[0].
    EXPECT_EQ(pins->Next(2, pin, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(pins->Next(2, pin + 1, nullptr), E_INVALIDARG);  // more than one needs a count
    ComPtr<IEnumPins> clone;
    EXPECT_EQ(pins->Clone(&clone), S_OK);
    // The clone takes over position 1 of 1, which leaves nothing to skip.
    EXPECT_EQ(clone->Skip(1), S_FALSE);

    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(pin[0]->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* mt = nullptr;
    ASSERT_EQ(types->Next(1, &mt, nullptr), S_OK);
    EXPECT_EQ(mt->subtype, MEDIASUBTYPE_VazTestA);
    // Frees the struct as well as its format block, since Next allocated both for the caller.
    DeleteMediaType(mt);
    // Only one type is offered, and the position is already behind it.
    EXPECT_EQ(types->Next(1, &mt, nullptr), S_FALSE);
    source->SetSubtype(MEDIASUBTYPE_VazTestB);
    // SetSubtype changed the pin's type version, and this is noticed before any type is fetched.
    // Reset then takes up the new version, and the next call sees the new subtype.
    EXPECT_EQ(types->Next(1, &mt, nullptr), VFW_E_ENUM_OUT_OF_SYNC);
    ASSERT_EQ(types->Reset(), S_OK);
    ASSERT_EQ(types->Next(1, &mt, nullptr), S_OK);
    EXPECT_EQ(mt->subtype, MEDIASUBTYPE_VazTestB);
    DeleteMediaType(mt);
    // Gives back the reference that Next added.
    pin[0]->Release();

    // Pin lookup by name and by number.
    IPin* found = nullptr;
    EXPECT_EQ(source->FindPin(L"1", &found), S_OK);
    found->Release();
    EXPECT_EQ(source->FindPin(L"9", &found), VFW_E_NOT_FOUND);
}

TEST(DShowSeeking, SourceSeekingAppliesPositioningFlags)
{
    ComScope com;
    PushSource::Config config;
    config.frames = 100;
    ComPtr<PushSource> source;
    source.Attach(PushSource::Create(config));
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(FindPin(source.Get(), PINDIR_OUTPUT, false).As(&seeking), S_OK);

    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
    EXPECT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
    DWORD caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    EXPECT_EQ(seeking->CheckCapabilities(&caps), S_OK);
    // The mask is both input and output: the segment bit is not supported, so it is cleared, and
    // S_FALSE reports a partial match.
    caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanDoSegments;
    EXPECT_EQ(seeking->CheckCapabilities(&caps), S_FALSE);
    EXPECT_EQ(caps, static_cast<DWORD>(AM_SEEKING_CanSeekAbsolute));

    // The cases build on one another, as each starts from the positions the last one left. 1000
    // plus a relative 500 gives 1500; an incremental stop counts from the current position, so
    // 1500 + 2000 is 3500. An incremental current position is refused and changes nothing. The
    // first stop value, 40000000, is 100 frames of 400000 units.
    struct Case {
        LONGLONG cur;
        DWORD curFlags;
        LONGLONG stop;
        DWORD stopFlags;
        HRESULT hr;
        LONGLONG wantCur, wantStop;
    } cases[] = {
        {1000, AM_SEEKING_AbsolutePositioning, 0, AM_SEEKING_NoPositioning, S_OK, 1000, 40000000},
        {500, AM_SEEKING_RelativePositioning, 0, AM_SEEKING_NoPositioning, S_OK, 1500, 40000000},
        {0, AM_SEEKING_NoPositioning, 2000, AM_SEEKING_IncrementalPositioning, S_OK, 1500, 3500},
        {0, AM_SEEKING_NoPositioning, 9000, AM_SEEKING_AbsolutePositioning, S_OK, 1500, 9000},
        {0, AM_SEEKING_IncrementalPositioning, 0, AM_SEEKING_NoPositioning, E_INVALIDARG, 1500, 9000},
    };
    for (const Case& c : cases) {
        // SetPositions takes non-const pointers, so it gets copies and not the fields of the const
        // case.
        LONGLONG cur = c.cur, stop = c.stop;
        EXPECT_EQ(seeking->SetPositions(&cur, c.curFlags, &stop, c.stopFlags), c.hr);
        LONGLONG gotCur = 0, gotStop = 0;
        ASSERT_EQ(seeking->GetPositions(&gotCur, &gotStop), S_OK);
        EXPECT_EQ(gotCur, c.wantCur);
        EXPECT_EQ(gotStop, c.wantStop);
    }
    // The current position is still 1500 from the table above, so moving on by 100 gives 1600.
    LONGLONG cur = 100, stop = 0;
    ASSERT_EQ(seeking->SetPositions(&cur, AM_SEEKING_RelativePositioning | AM_SEEKING_ReturnTime, &stop,
                                    AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(cur, 1600);  // the new absolute position handed back
    EXPECT_EQ(seeking->SetRate(-1.0), E_INVALIDARG);
}
