// Where the OSD objects and the presenters reach the play view: its three OSD
// slots under its OSD lock (0 window OSD, 1 presenter OSD, 2 image OSD), the
// current OSD message and the current video player's window rectangle. The
// play view registers its host when it exists; none at first.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/threading/sync.h"

namespace OvMMPlayer {
class OSD;
}

class OsdHost {
public:
    virtual ~OsdHost() = default;
    // The OSD lock: around every slot access, taken before an OSD's own lock.
    virtual void LockOsd() = 0;
    virtual void UnlockOsd() = 0;
    // Index 0, 1 or 2; null for an empty slot or another index.
    virtual OvMMPlayer::OSD* GetOsd(int index) = 0;
    // Takes ownership; the slot's previous object is deleted.
    virtual void SetOsd(int index, OvMMPlayer::OSD* osd) = 0;
    // The text to show now; empty when there is none.
    virtual std::wstring GetOsdMessage() = 0;
    // False without a current video player.
    virtual bool GetPlayerWindowRect(RECT* rect) = 0;
};

void SetOsdHost(OsdHost* host);
OsdHost* GetOsdHost();

// Holds the OSD lock for a scope (no-op without a host).
class OsdLock {
public:
    explicit OsdLock(OsdHost* host) : m_host(host)
    {
        if (m_host)
            m_host->LockOsd();
    }
    ~OsdLock()
    {
        if (m_host)
            m_host->UnlockOsd();
    }
    OsdLock(const OsdLock&) = delete;
    OsdLock& operator=(const OsdLock&) = delete;

private:
    OsdHost* m_host;
};

// The slots themselves, for a play view to own.
class OsdSlotTable : public OsdHost {
public:
    OsdSlotTable();
    ~OsdSlotTable() override;
    void LockOsd() override { m_lock.Lock(); }
    void UnlockOsd() override { m_lock.Unlock(); }
    OvMMPlayer::OSD* GetOsd(int index) override;
    void SetOsd(int index, OvMMPlayer::OSD* osd) override;
    std::wstring GetOsdMessage() override;
    bool GetPlayerWindowRect(RECT* rect) override;

    // Until replaced.
    void SetOsdMessage(const std::wstring& text);
    // For a display time whose clock starts when a reader first sees the text.
    void SetOsdMessage(const std::wstring& text, DWORD milliseconds);
    // A null rectangle: no current video player.
    void SetPlayerWindowRect(const RECT* rect);

private:
    KW::System::Threading::Sync::CriticalSection m_lock;
    KW::System::Threading::Sync::CriticalSection m_messageLock;
    std::unique_ptr<OvMMPlayer::OSD> m_slots[3];
    std::wstring m_message;
    DWORD m_displayTime = 0;  // pending start of a timed message
    DWORD m_expiry = 0;
    bool m_timed = false;
    bool m_hasPlayer = false;
    RECT m_playerRect = {};
};
