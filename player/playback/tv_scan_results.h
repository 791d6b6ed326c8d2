#pragma once
// The channels a scan found, on their way from the scanning thread to the scan
// dialog. The result message carries a ticket into this table, never a pointer:
// any process on the desktop can post to the dialog, and a ticket not filed here
// names no record.
#include <windows.h>

#include <mutex>
#include <unordered_map>

#include "player/playback/tv_channel_store.h"

class TVScanResults {
public:
    TVScanResults();

    // Files a copy of the record and posts its ticket as wParam; drops the record
    // again when the post fails.
    bool Post(HWND window, UINT message, const TVChannel& record, LPARAM other);
    // Takes the record of a ticket out, once; false for a ticket not filed here.
    bool Take(WPARAM ticket, TVChannel& record);

private:
    std::mutex lock_;
    std::unordered_map<UINT_PTR, TVChannel> filed_;
    UINT_PTR next_;
};
