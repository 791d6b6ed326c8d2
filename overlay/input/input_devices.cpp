#include "overlay/input/input_devices.h"

#include "overlay/d3dui/d3d_framework.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

namespace {

bool Pressed(DWORD data)
{
    return (data & 0x80) != 0;
}

LPARAM PointParam(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

WPARAM WheelParam(LONG delta)
{
    return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)));
}

// The game's record array, at the size it asked for.
DIDEVICEOBJECTDATA* Record(void* records, DWORD recordSize, DWORD i)
{
    return reinterpret_cast<DIDEVICEOBJECTDATA*>(static_cast<BYTE*>(records) + static_cast<size_t>(i) * recordSize);
}

}  // namespace

D3DFramework* InputDev::Framework() const
{
    return switcher_ ? switcher_->Framework() : nullptr;
}

int InputDev::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    D3DFramework* framework = Framework();
    return framework ? framework->SendInputMessage(window, message, wParam, lParam) : 0;
}

int InputDev::OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INPUT)
        return kind_ == 2 ? 1 : 0;  // the game keeps its raw input
    return Send(window, message, wParam, lParam);
}

int InputDevDI8::OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETCURSOR)
        return Send(window, message, wParam, lParam);
    if (mouseSeen_)
        return 0;
    if ((message >= WM_MOUSEMOVE && message <= 0x20E) || (message >= WM_KEYDOWN && message <= 0x109))
        return InputDev::OnWindowMessage(window, message, wParam, lParam);
    return 0;
}

bool InputDevDI8::GetCursorTarget(D3DFramework* framework, HWND* window, POINT* point, bool* nonClient)
{
    *nonClient = false;
    POINT screen;
    if (!GetCursorPos(&screen))
        return false;
    HWND target = framework ? framework->DeviceWindow() : nullptr;
    if (!IsWindow(target))
        target = WindowFromPoint(screen);
    *point = screen;
    *window = target;
    if (!target)
        return true;
    RECT client, outer;
    GetClientRect(target, &client);
    GetWindowRect(target, &outer);
    POINT local = screen;
    ScreenToClient(target, &local);
    *point = local;
    if (PtInRect(&client, local))
        return true;
    if (PtInRect(&outer, screen)) {
        *nonClient = true;
        return true;
    }
    return false;
}

int InputDevDI8::OnDeviceData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags)
{
    auto* input = static_cast<IDirectInputDevice8W*>(device);
    DIDEVICEINSTANCEW info = {};
    info.dwSize = sizeof info;
    if (!input || FAILED(input->GetDeviceInfo(&info)))
        return 0;
    switch (LOBYTE(info.dwDevType)) {
    case DI8DEVTYPE_MOUSE:
        mouseSeen_ = true;
        return OnMouseData(device, recordSize, records, count, flags);
    case DI8DEVTYPE_KEYBOARD:
        keyboardSeen_ = true;
        return OnKeyboardData(device, recordSize, records, count, flags);
    default:
        return 0;
    }
}

int InputDevDI8::OnDeviceState(void*, DWORD size, void* data)
{
    if (!data)
        return 0;
    if (size == sizeof(DIMOUSESTATE2))
        return MouseState(static_cast<BYTE*>(data));
    if (size == 256)
        return KeyboardState(static_cast<BYTE*>(data));
    return 0;
}

int InputDevDI8::MouseState(BYTE* data)
{
    mouseSeen_ = true;
    auto* state = reinterpret_cast<DIMOUSESTATE2*>(data);
    D3DFramework* framework = Framework();
    HWND window = nullptr;
    POINT point;
    bool nonClient = false;
    if (!GetCursorTarget(framework, &window, &point, &nonClient))
        return 0;
    LPARAM at = PointParam(point);
    int answer = 0;
    auto button = [&](int i, UINT down, UINT up) {
        bool pressed = Pressed(state->rgbButtons[i]);
        if (pressed && !IsButtonDown(i)) {
            PressButton(i);
            answer = Send(window, down, 0, at);
        } else if (!pressed && IsButtonDown(i)) {
            ReleaseButton(i);
            answer = Send(window, up, 0, at);
        }
    };
    button(0, WM_LBUTTONDOWN, WM_LBUTTONUP);
    button(1, WM_RBUTTONDOWN, WM_RBUTTONUP);
    if (state->lX || state->lY) {
        WPARAM keys = (IsButtonDown(0) ? 1 : 0) + (IsButtonDown(1) ? 2 : 0);
        answer = Send(window, nonClient ? WM_NCMOUSEMOVE : WM_MOUSEMOVE, keys, at);
    }
    POINT screen;
    if (state->lZ && !nonClient && GetCursorPos(&screen))
        answer = Send(window, WM_MOUSEWHEEL, WheelParam(state->lZ), PointParam(screen));
    // Clicks on the overlay do not reach the game.
    if (framework && framework->Root().WindowFromPoint(point)) {
        if (IsButtonDown(0))
            state->rgbButtons[0] = 0;
        if (IsButtonDown(1))
            state->rgbButtons[1] = 0;
    }
    return answer;
}

int InputDevDI8::KeyboardState(BYTE* state)
{
    keyboardSeen_ = true;
    if (!memcmp(state, keys_, sizeof keys_))
        return 0;
    UINT key = 0, scan = 0;
    for (UINT i = 0; i < 256 && !key; ++i)
        if (state[i] != keys_[i] && (key = MapVirtualKeyW(i, MAPVK_VSC_TO_VK)))
            scan = i;
    // Every change of this poll is taken; only the first is reported.
    memcpy(keys_, state, sizeof keys_);
    if (!key)
        return 0;
    UINT message = Pressed(state[scan]) ? WM_KEYDOWN : WM_KEYUP;
    if (Send(nullptr, message, key, static_cast<LPARAM>(scan) << 16)) {
        UINT back = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
        if (back >= 1 && back <= 255)
            state[back] = 0;
    }
    return 0;
}

int InputDevDI8::OnMouseData(void*, DWORD recordSize, void* records, DWORD* count, DWORD)
{
    if (!records || !count)
        return 0;
    HWND window = nullptr;
    POINT point;
    bool nonClient = false;
    if (!GetCursorTarget(Framework(), &window, &point, &nonClient))
        return 0;
    LPARAM at = PointParam(point);
    int answer = 0;
    auto hideButton = [&](DWORD offset) {
        for (DWORD j = 0; j < *count; ++j)
            if (DIDEVICEOBJECTDATA* r = Record(records, recordSize, j); r->dwOfs == offset && Pressed(r->dwData))
                r->dwData = 0;
    };
    auto button = [&](DIDEVICEOBJECTDATA* r, int i, UINT down, UINT up) -> UINT {
        if (Pressed(r->dwData)) {
            PressButton(i);
            return down;
        }
        if (IsButtonDown(i)) {
            ReleaseButton(i);
            return up;
        }
        return 0;
    };
    for (DWORD i = 0; i < *count; ++i) {
        DIDEVICEOBJECTDATA* r = Record(records, recordSize, i);
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = at;
        switch (r->dwOfs) {
        case DIMOFS_BUTTON0: message = button(r, 0, WM_LBUTTONDOWN, WM_LBUTTONUP); break;
        case DIMOFS_BUTTON1: message = button(r, 1, WM_RBUTTONDOWN, WM_RBUTTONUP); break;
        case DIMOFS_X:
        case DIMOFS_Y: {
            wParam = (IsButtonDown(0) ? 1 : 0) + (IsButtonDown(1) ? 2 : 0);
            // A press the records missed is taken from the key state.
            const struct { int button; int key; UINT down; } kMissed[] = {{0, VK_LBUTTON, WM_LBUTTONDOWN},
                                                                          {1, VK_RBUTTON, WM_RBUTTONDOWN}};
            for (const auto& m : kMissed)
                if (!IsButtonDown(m.button) && GetKeyState(m.key) < 0) {
                    PressButton(m.button);
                    answer = Send(window, m.down, 0, at);
                }
            message = nonClient ? WM_NCMOUSEMOVE : WM_MOUSEMOVE;
            break;
        }
        case DIMOFS_Z: {
            POINT screen;
            if (GetCursorPos(&screen)) {
                message = WM_MOUSEWHEEL;
                wParam = WheelParam(static_cast<LONG>(r->dwData));
                lParam = PointParam(screen);
            }
            break;
        }
        default: break;
        }
        if (!message)
            continue;
        answer = Send(window, message, wParam, lParam);
        if (answer && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP))
            hideButton(DIMOFS_BUTTON0);
        else if (answer && (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP))
            hideButton(DIMOFS_BUTTON1);
    }
    return answer;
}

int InputDevDI8::OnKeyboardData(void*, DWORD recordSize, void* records, DWORD* count, DWORD)
{
    if (!Framework() || !records || !count)
        return 0;
    for (DWORD i = 0; i < *count; ++i) {
        DIDEVICEOBJECTDATA* r = Record(records, recordSize, i);
        UINT key = MapVirtualKeyW(r->dwOfs, MAPVK_VSC_TO_VK);
        if (!key)
            continue;
        UINT message = Pressed(r->dwData) ? WM_KEYDOWN : WM_KEYUP;
        if (Send(nullptr, message, key, static_cast<LPARAM>(r->dwOfs) << 16))
            r->dwData = 0;
    }
    return 0;
}

InputSwitcher::InputSwitcher()
{
    devices_[kWindowMessages] = std::make_unique<InputDev>(this, 0);
    devices_[kRawInput] = std::make_unique<InputDevRI>(this);
    devices_[kDirectInput] = std::make_unique<InputDevDI8>(this);
}

InputSwitcher::~InputSwitcher() = default;

int InputSwitcher::OnWindowMessage(const MSG& message)
{
    InputDev* device = Active();
    return device ? device->OnWindowMessage(message.hwnd, message.message, message.wParam, message.lParam) : 0;
}

int InputSwitcher::OnDeviceState(void* device, DWORD size, void* data)
{
    active_ = kDirectInput;
    return DirectInput()->OnDeviceState(device, size, data);
}

int InputSwitcher::OnDeviceData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags)
{
    active_ = kDirectInput;
    return DirectInput()->OnDeviceData(device, recordSize, records, count, flags);
}
