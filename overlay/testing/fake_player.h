// The player's side of the overlay as the overlay tests need it: a play view
// window, the data block with offsets measured in this process, the link
// token, the listening port, the library loaded with Initialize called, and
// the two global hooks on request.
#pragma once

#include <winsock2.h>

#include "framework/system/overlay_block.h"

#include <string>

bool MeasureD3D8Offsets(HWND window, KW::OverlayDataBlock& block);

class FakePlayer {
public:
    FakePlayer();
    ~FakePlayer();

    bool Start();  // false with the step that failed in Error()
    // The two global hooks, which load the library into every GUI process.
    bool Hook();
    void Unhook();
    const std::string& Error() const { return error_; }
    const std::string& Token() const { return token_; }
    const KW::OverlayDataBlock& Block() const { return block_; }
    // The data block again, with another language file name.
    bool SetLanguageFile(const wchar_t* name);

    // Waits for the overlay's connection; INVALID_SOCKET after the time-out.
    SOCKET Accept(DWORD milliseconds);
    // Reads until the text holds needle or the time is up; returns what came.
    static std::string ReadUntil(SOCKET peer, const std::string& needle, DWORD milliseconds);

private:
    bool MeasureOffsets();

    HWND view_ = nullptr;
    HANDLE tokenMapping_ = nullptr;
    SOCKET listener_ = INVALID_SOCKET;
    HMODULE library_ = nullptr;
    HHOOK hooks_[2] = {};
    KW::OverlayDataBlock block_ = {};
    std::string token_;
    std::string error_;
    WSADATA wsa_ = {};
};
