// Reads the frames the player's shared-memory renderer publishes: a 32-byte
// header mapping, the data mapping and the mutex that guards both, all
// opened by name, never created.
#pragma once

#include <windows.h>

#include <cstdint>

namespace KW {

#pragma pack(push, 1)
struct MMFPacketHeader {
    uint32_t compression;  // "YUY2", or 0 for 32-bit RGB
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    uint32_t counterLow;
    uint32_t counterHigh;
    uint32_t dataSize;
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(MMFPacketHeader) == 32, "the frame header is 32 bytes");

constexpr uint32_t kFourCCYUY2 = 0x32595559;

class XMMF {
public:
    ~XMMF() { Close(); }
    // base + "_HEADER", base, base + "_MUTEX"; false (all closed) when any fails.
    bool Open(const wchar_t* base);
    void Close();
    bool IsOpen() const { return mutex_ != nullptr; }

    const MMFPacketHeader* Header() const { return header_; }
    const BYTE* Data() const { return data_; }
    // The size of the data view as mapped.
    uint32_t DataSize() const { return dataSize_; }
    HANDLE Mutex() const { return mutex_; }

private:
    MMFPacketHeader* header_ = nullptr;
    BYTE* data_ = nullptr;
    HANDLE headerMapping_ = nullptr;
    HANDLE dataMapping_ = nullptr;
    HANDLE mutex_ = nullptr;
    uint32_t dataSize_ = 0;
};

}  // namespace KW
