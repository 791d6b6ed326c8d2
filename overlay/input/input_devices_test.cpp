#include "overlay/input/input_devices.h"

#include "overlay/d3dui/testing/fake_framework.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A widget that records the messages the framework routes to it.
class Listener : public D3DWindow {
public:
    Listener() : D3DWindow(kPlainKind) {}
    int OnLButtonDown(WPARAM, POINT&) override { return Note("ldown"); }
    int OnLButtonUp(WPARAM, POINT&) override { return Note("lup"); }
    int OnRButtonDown(WPARAM, POINT&) override { return Note("rdown"); }
    int OnMouseWheel(UINT16 delta, POINT&) override { return Note("wheel" + std::to_string(static_cast<INT16>(delta))); }
    int OnKeyDown(UINT key, UINT, UINT) override { return Note("key" + std::to_string(key)); }
    int OnKeyUp(UINT key, UINT, UINT) override { return Note("up" + std::to_string(key)); }
    std::vector<std::string> log;

private:
    int Note(const std::string& what)
    {
        log.push_back(what);
        return 1;
    }
};

// The framework over a game window placed around the cursor, which the
// tests do not move: the listener covers the window's left half.
class InputFramework : public FakeFramework {
public:
    InputFramework()
    {
        POINT cursor = {};
        GetCursorPos(&cursor);
        window_ = CreateWindowExW(0, L"STATIC", L"game", WS_POPUP | WS_VISIBLE, cursor.x - 50, cursor.y - 50, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
        deviceWindow_ = window_;
    }
    ~InputFramework() override
    {
        Shutdown();
        DestroyWindow(window_);
    }
    HWND window_;
};

class DirectInputDevice : public testing::Test {
protected:
    void SetUp() override
    {
        switcher_.SetFramework(&framework_);
        RECT left = {0, 0, 100, 100};  // holds the cursor at (50, 50)
        ASSERT_TRUE(listener_.Create(nullptr, &left, -1, nullptr));
        framework_.SetFocus(&listener_);
    }
    void TearDown() override { listener_.Destroy(); }
    void MoveListenerAway()
    {
        listener_.SetWindowRect(RECT{150, 0, 200, 100});
    }
    static DIDEVICEOBJECTDATA Record(DWORD offset, DWORD data)
    {
        DIDEVICEOBJECTDATA r = {};
        r.dwOfs = offset;
        r.dwData = data;
        return r;
    }

    InputFramework framework_;
    InputSwitcher switcher_;
    Listener listener_;
};

TEST_F(DirectInputDevice, AClickOnTheOverlayIsHiddenFromTheGame)
{
    DIMOUSESTATE2 state = {};
    state.rgbButtons[0] = 0x80;
    EXPECT_EQ(switcher_.OnDeviceState(nullptr, sizeof state, &state), 1);
    EXPECT_EQ(switcher_.ActiveIndex(), InputSwitcher::kDirectInput);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_TRUE(switcher_.DirectInput()->IsButtonDown(0));
    state.rgbButtons[0] = 0;
    switcher_.OnDeviceState(nullptr, sizeof state, &state);
    EXPECT_EQ(listener_.log, (std::vector<std::string>{"ldown", "lup"}));
    EXPECT_FALSE(switcher_.DirectInput()->IsButtonDown(0));

    // Away from the overlay the game keeps its press.
    MoveListenerAway();
    state.rgbButtons[0] = 0x80;
    switcher_.OnDeviceState(nullptr, sizeof state, &state);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
}

TEST_F(DirectInputDevice, MouseStateWheelAndTheSmallStateLeaveWindowMessagesOn)
{
    // The 16-byte state switches to DirectInput but converts nothing.
    DIMOUSESTATE small = {};
    small.rgbButtons[0] = 0x80;
    EXPECT_EQ(switcher_.OnDeviceState(nullptr, sizeof small, &small), 0);
    EXPECT_EQ(switcher_.ActiveIndex(), InputSwitcher::kDirectInput);
    EXPECT_TRUE(listener_.log.empty());
    MSG key = {framework_.window_, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_EQ(switcher_.OnWindowMessage(key), 1);  // window messages still reach the widgets
    MSG raw = {framework_.window_, WM_INPUT, 0, 0, 0, {}};
    EXPECT_EQ(switcher_.OnWindowMessage(raw), 0);

    DIMOUSESTATE2 state = {};
    state.lZ = 120;
    switcher_.OnDeviceState(nullptr, sizeof state, &state);
    EXPECT_EQ(listener_.log.back(), "wheel120");
    // From now on only the cursor message gets through from the window.
    EXPECT_EQ(switcher_.OnWindowMessage(key), 0);
}

TEST_F(DirectInputDevice, KeyboardStateReportsTheFirstChangeOfAPoll)
{
    BYTE keys[256] = {};
    UINT scanA = MapVirtualKeyW('A', MAPVK_VK_TO_VSC), scanS = MapVirtualKeyW('S', MAPVK_VK_TO_VSC);
    keys[scanA] = 0x80;
    keys[scanS] = 0x80;
    switcher_.OnDeviceState(nullptr, sizeof keys, keys);
    UINT first = scanA < scanS ? 'A' : 'S';
    EXPECT_EQ(listener_.log, std::vector<std::string>{"key" + std::to_string(first)});
    EXPECT_EQ(keys[MapVirtualKeyW(first, MAPVK_VK_TO_VSC)], 0);  // the widgets used it
    keys[scanA] = keys[scanS] = 0x80;  // the next poll: both still down
    switcher_.OnDeviceState(nullptr, sizeof keys, keys);  // unchanged from the previous poll
    EXPECT_EQ(listener_.log.size(), 1u);
}

TEST_F(DirectInputDevice, MouseRecordsAtTheBuildsOwnRecordSize)
{
    auto* device = switcher_.DirectInput();
    DIDEVICEOBJECTDATA records[] = {Record(DIMOFS_BUTTON0, 0x80), Record(DIMOFS_BUTTON2, 0x80),
                                    Record(DIMOFS_BUTTON0, 0), Record(DIMOFS_Z, 120)};
    DWORD count = 4;
    static_assert(sizeof(DIDEVICEOBJECTDATA) == 24, "x86-64 records");
    device->OnMouseData(nullptr, sizeof(DIDEVICEOBJECTDATA), records, &count, 0);
    // The third button's record gives no message.
    EXPECT_EQ(listener_.log, (std::vector<std::string>{"ldown", "lup", "wheel120"}));
    EXPECT_EQ(records[0].dwData, 0u);  // the game sees no press
    EXPECT_EQ(records[1].dwData, 0x80u);

    DIDEVICEOBJECTDATA keys[] = {Record(MapVirtualKeyW('Q', MAPVK_VK_TO_VSC), 0x80)};
    count = 1;
    device->OnKeyboardData(nullptr, sizeof keys[0], keys, &count, 0);
    EXPECT_EQ(listener_.log.back(), "key81");
    EXPECT_EQ(keys[0].dwData, 0u);
}

}  // namespace
