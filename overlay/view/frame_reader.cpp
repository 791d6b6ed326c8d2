#include "overlay/view/frame_reader.h"

#include <string>

namespace KW {

bool XMMF::Open(const wchar_t* base)
{
    Close();
    std::wstring name(base ? base : L"");
    headerMapping_ = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, (name + L"_HEADER").c_str());
    if (headerMapping_)
        header_ = static_cast<MMFPacketHeader*>(MapViewOfFile(headerMapping_, FILE_MAP_ALL_ACCESS, 0, 0, 32));
    if (header_) {
        dataSize_ = header_->dataSize;
        dataMapping_ = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    }
    if (dataMapping_ && dataSize_)
        data_ = static_cast<BYTE*>(MapViewOfFile(dataMapping_, FILE_MAP_ALL_ACCESS, 0, 0, dataSize_));
    if (data_)
        mutex_ = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, (name + L"_MUTEX").c_str());
    if (!mutex_) {
        Close();
        return false;
    }
    return true;
}

void XMMF::Close()
{
    if (mutex_)
        CloseHandle(mutex_);
    if (header_)
        UnmapViewOfFile(header_);
    if (data_)
        UnmapViewOfFile(data_);
    if (headerMapping_)
        CloseHandle(headerMapping_);
    if (dataMapping_)
        CloseHandle(dataMapping_);
    mutex_ = headerMapping_ = dataMapping_ = nullptr;
    header_ = nullptr;
    data_ = nullptr;
    dataSize_ = 0;
}

}  // namespace KW
