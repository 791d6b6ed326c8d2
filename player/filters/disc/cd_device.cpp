/*
 * Forwards three kinds of CD read to a drive handle as device controls, behind an interface whose
 * opener can be swapped. OpenCdDevice tries the registered opener first and opens the drive itself
 * only when none is set. The device it returns owns the handle and closes it on destruction.
 */
#include "player/filters/disc/cd_device.h"

#include <mutex>

namespace {

class SystemCdDevice : public ICdDevice {
public:
    explicit SystemCdDevice(HANDLE h) : m_h(h) {}
    ~SystemCdDevice() override { CloseHandle(m_h); }

    bool ReadToc(CDROM_TOC* toc) override
    {
        DWORD got = 0;
        return DeviceIoControl(m_h, IOCTL_CDROM_READ_TOC, nullptr, 0, toc, sizeof(*toc), &got, nullptr) != FALSE;
    }

    bool ReadCdText(UCHAR track, BYTE* buffer, DWORD size, DWORD* delivered) override
    {
        CDROM_READ_TOC_EX in = {};
        in.Format = CDROM_READ_TOC_EX_FORMAT_CDTEXT;
        in.SessionTrack = track;
        return DeviceIoControl(m_h, IOCTL_CDROM_READ_TOC_EX, &in, sizeof(in), buffer, size, delivered, nullptr) !=
               FALSE;
    }

    bool ReadRawSector(LONGLONG diskOffset, BYTE* buffer) override
    {
        RAW_READ_INFO info = {};
        info.DiskOffset.QuadPart = diskOffset;
        info.SectorCount = 1;
        info.TrackMode = CDDA;
        DWORD got = 0;
        // A transfer of fewer than 2352 bytes counts as a failure, so true means the buffer holds
        // a full sector.
        return DeviceIoControl(m_h, IOCTL_CDROM_RAW_READ, &info, sizeof(info), buffer, 2352, &got, nullptr) &&
               got == 2352;
    }

private:
    HANDLE m_h;
};

std::mutex g_lock;
CdDeviceOpener g_opener;

}  // namespace

std::unique_ptr<ICdDevice> OpenCdDevice(wchar_t driveLetter)
{
    {
        // The opener runs while this lock is held; std::mutex is not recursive, so an opener must
        // not call OpenCdDevice or SetCdDeviceOpener.
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_opener)
            return g_opener(driveLetter);
    }
    wchar_t name[] = L"\\\\.\\X:";
    // Index 4 is the X placeholder: letter E gives \\.\E:.
    name[4] = driveLetter;
    HANDLE h = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<SystemCdDevice>(h);
}

void SetCdDeviceOpener(CdDeviceOpener opener)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_opener = std::move(opener);
}
