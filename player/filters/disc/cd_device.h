#pragma once
// The CD-ROM drive as the audio CD reader uses it. The system form sends the
// device controls to "\\.\X:"; tests register an opener that replays canned
// discs (there is no drive here).
#include <windows.h>
#include <ntddcdrm.h>

#include <functional>
#include <memory>

class ICdDevice {
public:
    virtual ~ICdDevice() = default;
    virtual bool ReadToc(CDROM_TOC* toc) = 0;
    // CD-Text of the track into buffer; the bytes delivered (the first two
    // give the big-endian length of what follows).
    virtual bool ReadCdText(UCHAR track, BYTE* buffer, DWORD size, DWORD* delivered) = 0;
    // One 2352-byte audio sector at the given disc offset (sector x 2048).
    virtual bool ReadRawSector(LONGLONG diskOffset, BYTE* buffer) = 0;
};

using CdDeviceOpener = std::function<std::unique_ptr<ICdDevice>(wchar_t driveLetter)>;

// Null when the drive cannot be opened.
std::unique_ptr<ICdDevice> OpenCdDevice(wchar_t driveLetter);
// Replaces how drives are opened (an empty function restores the system's).
void SetCdDeviceOpener(CdDeviceOpener opener);
