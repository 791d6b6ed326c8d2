/*
 * Tests the position texts and the section and skip checks without a real graph. A fake
 * IMediaPosition supplies the times and takes the seeks, so a test sets a position, runs a check
 * and reads back where playback went. The skip test runs as one sequence on one page and one skip
 * setting: ranges and switches added early stay in force for the later steps.
 */
#include "player/app/position_texts.h"

#include <gtest/gtest.h>

#include "player/settings/director.h"
#include "player/settings/pages/page_skip.h"

namespace {

// The graph's position as the checks see it.
class FakePosition : public IMediaPosition {
public:
    REFTIME position = 0, stop = 0, duration = 0;
    int puts = 0;
    // Returned by the three getters the checks read; seeking always succeeds.
    HRESULT failing = S_OK;

    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are fixed because the fake lives on the test's stack and must not delete itself.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // The comma operator stores the value first and then returns the result, so the value is
    // written even when the call fails.
    STDMETHODIMP get_Duration(REFTIME* value) override { return *value = duration, failing; }
    STDMETHODIMP put_CurrentPosition(REFTIME value) override
    {
        ++puts;
        position = value;
        return S_OK;
    }
    STDMETHODIMP get_CurrentPosition(REFTIME* value) override { return *value = position, failing; }
    STDMETHODIMP get_StopTime(REFTIME* value) override { return *value = stop, failing; }
    STDMETHODIMP put_StopTime(REFTIME) override { return E_NOTIMPL; }
    STDMETHODIMP get_PrerollTime(REFTIME*) override { return E_NOTIMPL; }
    STDMETHODIMP put_PrerollTime(REFTIME) override { return E_NOTIMPL; }
    STDMETHODIMP put_Rate(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Rate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP CanSeekForward(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP CanSeekBackward(LONG*) override { return E_NOTIMPL; }
};

}  // namespace

TEST(PositionTexts, TimeDisplayClockTemplateAndSectionStart)
{
    EXPECT_STREQ(FormatTimeStatus(3725, 7200).GetString(), L"01:02:05/02:00:00");
    EXPECT_STREQ(FormatSectionStart(65500).GetString(), L"00:01:05");

    // The fields run year, month, weekday, day, hour, minute, second, so the time is 14:05:09, or
    // 02:05 PM.
    SYSTEMTIME now{2026, 12, 3, 16, 14, 5, 9, 0};
    struct Case {
        const wchar_t* format;
        double position, duration;
        const wchar_t* expected;
    };
    // Among these, 61 of 122 seconds gives 50 percent, and the "%%" after that field becomes a
    // single sign. A duration of 0 gives 0 percent, and half a second shows as "--".
    const Case cases[] = {
        {L"[%TIME24%] - %SRCNAME%", 10, 100, L"[14:05] - clip.avi"},
        {L"%PLAYBACK_CURRENT%/%PLAYBACK_DURATION% %PLAYBACK_PERCENT%%%", 61, 122, L"00:01:01/00:02:02 50%"},
        {L"%PLAYBACK_CURRENT% %PLAYBACK_PERCENT%", 0.5, 0, L"-- 0"},
        {L"100%% %TIME%", 0, 0, L"100% PM 02:05"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ExpandClockTemplate(c.format, now, L"clip.avi", c.position, c.duration).GetString(), c.expected)
            << c.format;
}

TEST(PositionTexts, ASectionRewindsToItsWholeStartSecond)
{
    FakePosition position;
    struct Case {
        int start, end;
        REFTIME at;
        bool moved;
        REFTIME after;
    };
    // The third case is 10500 ms, past the end of 10000, so it goes back to second 5. The last
    // stays put because 65.2 is cut to 65, the start's whole second.
    const Case cases[] = {
        {0, 10000, 20, false, 20},              // a start of 0 is no section
        {5000, 10000, 9.9995, false, 9.9995},   // 9999 ms is inside
        {5000, 10000, 10.5, true, 5},
        {65500, 70000, 64, true, 65},           // 65 s, not 65.5
        {65500, 70000, 65.2, false, 65.2},
    };
    for (const Case& c : cases) {
        // Set anew for each case, as a rewind in the one before has changed it.
        position.position = c.at;
        EXPECT_EQ(KeepPositionInSection(c.start, c.end, &position), c.moved) << c.start << " at " << c.at;
        EXPECT_DOUBLE_EQ(position.position, c.after);
    }
    EXPECT_FALSE(KeepPositionInSection(5000, 10000, nullptr));
    position.failing = E_FAIL;
    // Second 20 lies past the section's end, so only the failing read keeps the position from
    // being moved.
    position.position = 20;
    EXPECT_FALSE(KeepPositionInSection(5000, 10000, &position));
}

TEST(PositionTexts, SkipsJumpTheOpeningAndTheListedRangesAndEndAtTheClosing)
{
    OvMMPlayer::Option::Director director(nullptr);
    OvMMPlayer::Option::PageSkip page(&director, nullptr);
    page.CreateValues();
    PlaySkipSection skip;
    skip.m_skipEnabled = 1;
    skip.m_skipOpening = 1;
    skip.m_openingEnd = 30;
    FakePosition position;
    position.duration = 600;
    position.stop = 600;
    position.position = 10;
    // Both start with values the check must overwrite, which shows that it resets them even when
    // no range matches.
    bool ended = true;
    int target = -1;

    EXPECT_TRUE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_DOUBLE_EQ(position.position, 30);
    EXPECT_FALSE(ended);
    EXPECT_EQ(target, 0);

    position.stop = 20;  // the opening reaches past the stop time
    position.position = 10;
    EXPECT_FALSE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_DOUBLE_EQ(position.position, 10);
    position.stop = 600;
    // Left on, the opening would move second 5 to 30 before any range is looked at.
    skip.m_skipOpening = 0;

    // Ranges with a zero start or length are ignored; the first match jumps.
    page.AddRange(0, 10);
    page.AddRange(100, 50);
    // Overlaps the range before it, but starts after second 110, so that step matches 100 to 150
    // only.
    page.AddRange(120, 100);
    // Inside the range from 0 to 10, which doesn't count because its start is 0.
    position.position = 5;
    EXPECT_FALSE(CheckSkipSections(skip, &page, &position, &ended, &target));
    position.position = 110;
    EXPECT_TRUE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_DOUBLE_EQ(position.position, 150);
    EXPECT_EQ(target, 150);

    // A range past the end ends the media instead.
    page.AddRange(580, 60);
    // The range would end at 580 + 60 = 640, beyond the length of 600, so the end is reported and
    // no seek is made.
    position.position = 590;
    EXPECT_FALSE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_TRUE(ended);
    EXPECT_EQ(target, 640);
    EXPECT_DOUBLE_EQ(position.position, 590);

    // The closing: fewer seconds left than it lasts.
    skip.m_skipClosing = 1;
    skip.m_closingStart = 40;
    // 600 - 570 leaves 30 seconds, fewer than 40. The closing is decided before the ranges are
    // searched, so the target stays 0.
    position.position = 570;
    EXPECT_FALSE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_TRUE(ended);
    EXPECT_EQ(target, 0);

    // The position still lies in the closing, so a false flag now shows that the outputs are
    // cleared before the switch is tested.
    skip.m_skipEnabled = 0;
    EXPECT_FALSE(CheckSkipSections(skip, &page, &position, &ended, &target));
    EXPECT_FALSE(ended);
    // A null page is accepted and gives false.
    EXPECT_FALSE(CheckSkipSections(PlaySkipSection{}, nullptr, &position, &ended, &target));
}
