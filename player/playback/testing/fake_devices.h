// Pieces the test devices share: media types for their pins and the registry
// entry that makes a test class a device of a category (a moniker the system
// device enumerator lists and binds).
#pragma once

#include "framework/text/plain_text.h"
#include "platform/dshow/streams.h"

#include <string>

namespace PlaybackTest {

// swprintf into a short text.
std::wstring Printf(const wchar_t* format, ...);
// RGB32 frames of 64 × 48 that Wine's renderers take.
CMediaType VideoType();
// 16-bit stereo PCM at 44.1 kHz.
CMediaType AudioType();
// A type of the major type with no subtype or format.
CMediaType PlainType(const GUID& major);

// HKCR\CLSID\{category}\Instance\{instance} naming the class, while it lives.
class DeviceEntry {
public:
    DeviceEntry(const GUID& category, const std::wstring& instance, const wchar_t* friendlyName, const CLSID& clsid);
    ~DeviceEntry();
    DeviceEntry(const DeviceEntry&) = delete;
    DeviceEntry& operator=(const DeviceEntry&) = delete;
    bool Written() const { return written_; }
    // "@device:sw:{category}\instance"
    const std::wstring& DisplayName() const { return displayName_; }

private:
    std::wstring key_;
    std::wstring displayName_;
    bool written_ = false;
};

}  // namespace PlaybackTest
