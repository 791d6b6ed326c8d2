/*
 * Takes a snapshot of the monitors: the constructor copies the shared fake list and, if that is
 * empty, lets Windows enumerate into m_list instead. Lookups read only the object's own copy, so a
 * later SetFakeList does not change it, and the pointers they return last no longer than the
 * object. The mutex guards the shared list alone.
 */
#include "platform/mfcwin/multimon.h"

#include <cwchar>
#include <mutex>

namespace {

std::mutex& FakeLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<CMonitorInfo>& FakeList()
{
    static std::vector<CMonitorInfo> list;
    return list;
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data)
{
    MONITORINFOEXW info = {};
    // Must be set before the call: the size tells Windows that the larger structure, the one with
    // szDevice, is passed.
    info.cbSize = sizeof(info);
    // A monitor that can't be read is left out; returning FALSE would end the enumeration for the
    // rest.
    if (!::GetMonitorInfoW(handle, &info))
        return TRUE;
    CMonitorInfo entry;
    entry.device = info.szDevice;
    entry.monitor = info.rcMonitor;
    entry.work = info.rcWork;
    entry.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    reinterpret_cast<std::vector<CMonitorInfo>*>(data)->push_back(entry);
    return TRUE;
}

}  // namespace

CMonitors::CMonitors()
{
    {
        std::lock_guard<std::mutex> guard(FakeLock());
        m_list = FakeList();
    }
    if (m_list.empty())
        ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&m_list));
}

const CMonitorInfo* CMonitors::GetMonitor(int index) const
{
    return index >= 0 && index < GetCount() ? &m_list[static_cast<size_t>(index)] : nullptr;
}

const CMonitorInfo* CMonitors::FindMonitor(const wchar_t* device) const
{
    if (!device)
        return nullptr;
    for (const CMonitorInfo& entry : m_list)
        if (_wcsicmp(entry.device.c_str(), device) == 0)
            return &entry;
    return nullptr;
}

std::vector<std::wstring> CMonitors::GetDeviceNames() const
{
    std::vector<std::wstring> names;
    for (const CMonitorInfo& entry : m_list)
        names.push_back(entry.device);
    return names;
}

void CMonitors::SetFakeList(std::vector<CMonitorInfo> list)
{
    std::lock_guard<std::mutex> guard(FakeLock());
    FakeList() = std::move(list);
}
