// Where the overlay's widgets get their input from: the game's window
// messages, or, once the game is seen reading DirectInput with the overlay
// up, DirectInput device state and records turned into window messages.
// Input the widgets used is hidden from the game.
#pragma once

#include <windows.h>

#include <memory>

class D3DFramework;
class InputSwitcher;

class InputDev {
public:
    InputDev(InputSwitcher* switcher, int kind) : switcher_(switcher), kind_(kind) {}
    virtual ~InputDev() = default;
    virtual int OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int Kind() const { return kind_; }

protected:
    // The framework's answer; 0 without a framework.
    int Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    D3DFramework* Framework() const;

    InputSwitcher* switcher_;
    int kind_;
};

// Raw input: nothing makes it active; it behaves as the window-message device.
class InputDevRI : public InputDev {
public:
    explicit InputDevRI(InputSwitcher* switcher) : InputDev(switcher, 1) {}
};

class InputDevDI8 : public InputDev {
public:
    explicit InputDevDI8(InputSwitcher* switcher) : InputDev(switcher, 2) {}
    int OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // device: an IDirectInputDevice8W.
    virtual int OnDeviceData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags);
    virtual int OnDeviceState(void* device, DWORD size, void* data);
    virtual int OnMouseData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags);
    virtual int OnKeyboardData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags);
    // The game window under the cursor and the point in its client area;
    // false (no target) when the cursor lies outside that window.
    virtual bool GetCursorTarget(D3DFramework* framework, HWND* window, POINT* point, bool* nonClient);

    void PressButton(int i) { buttons_ |= 1u << i; }
    void ReleaseButton(int i) { buttons_ &= ~(1u << i); }
    bool IsButtonDown(int i) const { return (buttons_ >> i) & 1u; }
    bool MouseSeen() const { return mouseSeen_; }
    bool KeyboardSeen() const { return keyboardSeen_; }

private:
    int MouseState(BYTE* state);
    int KeyboardState(BYTE* state);

    UINT32 buttons_ = 0;
    BYTE keys_[256] = {};
    bool mouseSeen_ = false;
    bool keyboardSeen_ = false;
};

class InputSwitcher {
public:
    enum : int { kWindowMessages = 0, kRawInput = 1, kDirectInput = 2 };

    InputSwitcher();
    ~InputSwitcher();
    InputSwitcher(const InputSwitcher&) = delete;
    InputSwitcher& operator=(const InputSwitcher&) = delete;

    void SetFramework(D3DFramework* framework) { framework_ = framework; }
    D3DFramework* Framework() const { return framework_; }
    int ActiveIndex() const { return active_; }
    InputDev* Active() const { return devices_[active_].get(); }
    InputDevDI8* DirectInput() const { return static_cast<InputDevDI8*>(devices_[kDirectInput].get()); }

    int OnWindowMessage(const MSG& message);
    // The DirectInput detours: the DirectInput device becomes active.
    int OnDeviceState(void* device, DWORD size, void* data);
    int OnDeviceData(void* device, DWORD recordSize, void* records, DWORD* count, DWORD flags);

private:
    D3DFramework* framework_ = nullptr;
    int active_ = kWindowMessages;
    std::unique_ptr<InputDev> devices_[3];
};
