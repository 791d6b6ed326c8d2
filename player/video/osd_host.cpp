/*
 * Registers the process-wide OSD host and implements its slots and message. The slots have one
 * lock and the message and player rectangle another, so reading the message does not wait for slot
 * work.
 */
#include "player/video/osd_host.h"

#include "player/video/osd.h"

namespace {
OsdHost* g_host = nullptr;
}

void SetOsdHost(OsdHost* host)
{
    g_host = host;
}

OsdHost* GetOsdHost()
{
    return g_host;
}

OsdSlotTable::OsdSlotTable() = default;

OsdSlotTable::~OsdSlotTable()
{
    for (int i = 0; i < 3; ++i)
        SetOsd(i, nullptr);
}

OvMMPlayer::OSD* OsdSlotTable::GetOsd(int index)
{
    if (index < 0 || index > 2)
        return nullptr;
    KW::System::Threading::Sync::ScopedLock lock(m_lock);
    // The pointer outlives this lock, so a caller must hold LockOsd for as long as it uses the
    // object.
    return m_slots[index].get();
}

void OsdSlotTable::SetOsd(int index, OvMMPlayer::OSD* osd)
{
    // Ownership passes even with a bad index, so the object is deleted rather than leaked.
    if (index < 0 || index > 2) {
        delete osd;
        return;
    }
    // Deleted inside the lock, so no reader still holds the old object.
    KW::System::Threading::Sync::ScopedLock lock(m_lock);
    m_slots[index].reset(osd);
}

std::wstring OsdSlotTable::GetOsdMessage()
{
    KW::System::Threading::Sync::ScopedLock lock(m_messageLock);
    if (!m_timed)
        return m_message;
    const DWORD now = GetTickCount();
    if (m_displayTime) {
        m_expiry = now + m_displayTime;
        m_displayTime = 0;
    }
    // The signed difference survives the tick counter's wrap: now 0xFFFFFFF0 and expiry 0x10 give
    // -32, not yet expired.
    if (static_cast<LONG>(now - m_expiry) > 0) {
        m_message.clear();
        m_timed = false;
    }
    return m_message.substr(0, 1024);
}

void OsdSlotTable::SetOsdMessage(const std::wstring& text)
{
    KW::System::Threading::Sync::ScopedLock lock(m_messageLock);
    m_message = text;
    m_timed = false;
}

void OsdSlotTable::SetOsdMessage(const std::wstring& text, DWORD milliseconds)
{
    KW::System::Threading::Sync::ScopedLock lock(m_messageLock);
    m_message = text;
    m_timed = true;
    // Zero in m_displayTime means the clock already runs, so a zero duration is stored as 1 to get
    // a fresh expiry.
    m_displayTime = milliseconds ? milliseconds : 1;
}

bool OsdSlotTable::GetPlayerWindowRect(RECT* rect)
{
    KW::System::Threading::Sync::ScopedLock lock(m_messageLock);
    if (m_hasPlayer && rect)
        *rect = m_playerRect;
    return m_hasPlayer;
}

void OsdSlotTable::SetPlayerWindowRect(const RECT* rect)
{
    KW::System::Threading::Sync::ScopedLock lock(m_messageLock);
    m_hasPlayer = rect != nullptr;
    m_playerRect = rect ? *rect : RECT{};
}
