// Border zones of the view and the DVD menu commands of command ids, on a
// navigator that records what it is asked.
#include "player/app/view_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/playback/testing/dvd_stubs.h"

namespace {

TEST(HitTestWindowBorder, ZonesOfA100By60RectangleWithAnEightPixelBorder)
{
    // The right and bottom edges are exclusive, so the border bands are x 10 to 17 and 102 to 109,
    // and y 20 to 27 and 72 to 79. Zones count row by row: 0 to 2 along the top, 3 and 4 at the
    // sides, 5 to 7 along the bottom. Points inside the border and points outside the rectangle
    // both give -1.
    const RECT rect{10, 20, 110, 80};
    struct Case {
        POINT point;
        int zone;
    } cases[] = {
        {{10, 20}, 0},  {{17, 27}, 0},  {{18, 27}, 1},  {{101, 20}, 1}, {{102, 20}, 2},  {{109, 27}, 2},
        {{10, 28}, 3},  {{17, 71}, 3},  {{102, 50}, 4}, {{10, 72}, 5},  {{60, 79}, 6},   {{109, 79}, 7},
        {{18, 28}, -1}, {{60, 50}, -1}, {{101, 71}, -1}, {{9, 50}, -1}, {{110, 50}, -1}, {{60, 80}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestWindowBorder(c.point, rect, 8), c.zone) << c.point.x << "," << c.point.y;
    // A rectangle without an inside has no zones.
    EXPECT_EQ(HitTestWindowBorder({0, 0}, RECT{0, 0, 16, 16}, 8), -1);
}

TEST(HitTestWindowBorder, EachZoneSizesItsOwnEdge)
{
    // Both tables are indexed by zone, so their order must follow the zone numbers. Opposite edges
    // and corners share a cursor, as 0 and 7 do, but each zone has its own command.
    const UINT commands[8] = {0xF004, 0xF003, 0xF005, 0xF001, 0xF002, 0xF007, 0xF006, 0xF008};
    const LPCWSTR cursors[8] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
                                IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE};
    for (int zone = 0; zone < 8; ++zone) {
        EXPECT_EQ(BorderZoneSizeCommand(zone), commands[zone]);
        EXPECT_EQ(BorderZoneCursor(zone), cursors[zone]);
    }
    // -1 is the hit test's answer for no zone, and it must give no command.
    EXPECT_EQ(BorderZoneSizeCommand(-1), 0u);
}

// Records every call of the DVD commands; the sub-picture state is kept.
class RecordingNavigator : public PlaybackTest::DvdControlStub, public PlaybackTest::DvdInfoStub {
public:
    // When cleared, the query for IDvdInfo2 fails, and RunDvdMenuCommand returns false before it
    // calls the navigator.
    bool answersInfo = true;
    BOOL subpictureDisabled = FALSE;
    std::vector<std::wstring> calls;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // IUnknown is answered through the IDvdControl2 side, so the object has one identity
        // whichever interface is asked.
        if (iid == IID_IUnknown || iid == IID_IDvdControl2)
            *out = static_cast<IDvdControl2*>(this);
        else if (iid == IID_IDvdInfo2 && answersInfo)
            *out = static_cast<IDvdInfo2*>(this);
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The counts are fixed because the object lives on the test's stack: a smart pointer's Release
    // must not delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP PlayChapterInTitle(ULONG title, ULONG chapter, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"chapter " + std::to_wstring(title) + L"." + std::to_wstring(chapter), flags, cmd);
    }
    STDMETHODIMP PlayPrevChapter(DWORD flags, IDvdCmd** cmd) override { return Record(L"prev", flags, cmd); }
    STDMETHODIMP PlayNextChapter(DWORD flags, IDvdCmd** cmd) override { return Record(L"next", flags, cmd); }
    STDMETHODIMP ShowMenu(DVD_MENU_ID menu, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"menu " + std::to_wstring(menu), flags, cmd);
    }
    STDMETHODIMP SelectAudioStream(ULONG stream, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"audio " + std::to_wstring(stream), flags, cmd);
    }
    STDMETHODIMP SelectSubpictureStream(ULONG stream, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"subpicture " + std::to_wstring(stream), flags, cmd);
    }
    STDMETHODIMP SetSubpictureState(BOOL on, DWORD flags, IDvdCmd** cmd) override
    {
        // Stored inverted, since the setter takes "on" while GetCurrentSubpicture reports
        // "disabled".
        subpictureDisabled = !on;
        return Record(on ? L"subpicture on" : L"subpicture off", flags, cmd);
    }
    STDMETHODIMP GetCurrentSubpicture(ULONG* count, ULONG* current, BOOL* disabled) override
    {
        *count = 2;
        *current = 0;
        *disabled = subpictureDisabled;
        return S_OK;
    }

private:
    // Call text stays bare only for flags 5 (flush 1 plus block 4) and a null cmd. A call with
    // flags 1 is recorded as "prev (flags 1)" and fails the comparison with "prev".
    HRESULT Record(const std::wstring& what, DWORD flags, IDvdCmd** cmd)
    {
        // Every command flushes and blocks, without a command object.
        calls.push_back(what + (flags == 5 && !cmd ? L"" : L" (flags " + std::to_wstring(flags) + L")"));
        return S_OK;
    }
};

// Clears the earlier calls, so the result belongs to this id alone; the sub-picture state carries
// over.
std::vector<std::wstring> RunOn(RecordingNavigator& navigator, int id)
{
    navigator.calls.clear();
    EXPECT_TRUE(RunDvdMenuCommand(&navigator, id)) << std::hex << id;
    return navigator.calls;
}

}  // namespace

TEST(DvdMenuCommands, IdsDecodeToTheirNavigatorCalls)
{
    RecordingNavigator navigator;
    // 0x7105 less 0x7000 is 0x105: high byte 1 gives title 2, low byte 5 gives chapter 6. The last
    // id, 0xFFFF, leaves 0x8FFF, hence title 144 and chapter 256.
    const struct {
        int id;
        const wchar_t* call;
    } cases[] = {
        {0x7105, L"chapter 2.6"}, {0x7000, L"chapter 1.1"},  {0xFFFF, L"chapter 144.256"},
        {0x6401, L"subpicture 0"}, {0x64FF, L"subpicture 254"}, {0x6500, L"audio 0"},
        {0x65FF, L"audio 255"},    {0x6000, L"prev"},           {0x6001, L"next"},
        {0x6002, L"menu 3"},       {0x6003, L"menu 2"},         {0x6004, L"menu 7"},
        {0x6005, L"menu 5"},       {0x6006, L"menu 4"},         {0x6007, L"menu 6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunOn(navigator, c.id), std::vector<std::wstring>{c.call}) << std::hex << c.id;
}

TEST(DvdMenuCommands, TheSubpictureToggleSwitchesOffAndOnAgain)
{
    RecordingNavigator navigator;
    // The same id gives opposite calls, so both lines need the one navigator, in this order.
    EXPECT_EQ(RunOn(navigator, 0x6400), std::vector<std::wstring>{L"subpicture off"});
    EXPECT_EQ(RunOn(navigator, 0x6400), std::vector<std::wstring>{L"subpicture on"});
}

TEST(DvdMenuCommands, OtherIdsAndANavigatorWithoutInfoDoNothing)
{
    RecordingNavigator navigator;
    // These ids lie just outside the accepted ranges, such as 0x63FF before the toggle and 0x6600
    // after the last audio stream.
    for (int id : {0x5FFF, 0x6008, 0x63FF, 0x6600, 0x6FFF})
        EXPECT_FALSE(RunDvdMenuCommand(&navigator, id)) << std::hex << id;
    // From here a valid chapter id is used, so only the absent interface or navigator can cause
    // the refusal.
    navigator.answersInfo = false;
    EXPECT_FALSE(RunDvdMenuCommand(&navigator, 0x7105));
    EXPECT_FALSE(RunDvdMenuCommand(nullptr, 0x7105));
    EXPECT_TRUE(navigator.calls.empty());
}
