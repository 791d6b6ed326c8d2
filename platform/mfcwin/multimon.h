#pragma once
// The display monitors: the system's list, or a fixed list a test puts in
// its place (a virtual display has only one monitor).
#include <windows.h>

#include <string>
#include <vector>

struct CMonitorInfo {
    std::wstring device;  // "\\.\DISPLAY1"
    RECT monitor{};       // the whole monitor
    RECT work{};          // without the taskbar
    bool primary = false;
};

class CMonitors {
public:
    // The list as it is now.
    CMonitors();

    int GetCount() const { return static_cast<int>(m_list.size()); }
    // Null past the list.
    const CMonitorInfo* GetMonitor(int index) const;
    // The monitor of the device name (case ignored); null when none has it.
    const CMonitorInfo* FindMonitor(const wchar_t* device) const;
    std::vector<std::wstring> GetDeviceNames() const;

    // From now on this list stands for the system's; an empty one gives the
    // system's back.
    static void SetFakeList(std::vector<CMonitorInfo> list);

private:
    std::vector<CMonitorInfo> m_list;
};
