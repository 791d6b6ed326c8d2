/*
 * Builds a 32-bit bitmap in one block, header first and pixels after it, and hands that block to a
 * window, the clipboard or a file. The block comes from NewPackedDib, is filled through DibPixels
 * and goes to one of the three senders, which leave it unchanged and answer false on failure.
 */
#include "platform/ovavf/frame_capture.h"

#include <cstring>

namespace ovavf {

std::vector<BYTE> NewPackedDib(int width, int height)
{
    // 320 x 240 takes 40 + 320 * 240 * 4 = 307240 bytes, all zero at first; 32-bit rows need no
    // padding.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + size_t(width) * size_t(height) * 4);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 32;
    h->biCompression = BI_RGB;
    h->biSizeImage = DWORD(size_t(width) * size_t(height) * 4);
    return dib;
}

BYTE* DibPixels(std::vector<BYTE>& dib)
{
    return dib.data() + sizeof(BITMAPINFOHEADER);
}

bool SendFrameToWindow(HWND window, ULONG_PTR index, const std::vector<BYTE>& dib, UINT timeoutMs)
{
    if (!IsWindow(window))
        return false;
    COPYDATASTRUCT cds = {};
    cds.dwData = index;
    cds.cbData = DWORD(dib.size());
    cds.lpData = const_cast<BYTE*>(dib.data());
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, timeoutMs,
                               &result) != 0;
}

bool PutFrameOnClipboard(const std::vector<BYTE>& dib)
{
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (!mem)
        return false;
    memcpy(GlobalLock(mem), dib.data(), dib.size());
    GlobalUnlock(mem);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(mem);
        return false;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_DIB, mem) != nullptr;
    CloseClipboard();
    // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
    // failure.
    if (!ok)
        GlobalFree(mem);
    return ok;
}

bool WriteFrameFile(const std::wstring& path, const std::vector<BYTE>& dib)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    // The pixels start at 14 + 40 = 54.
    fh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    fh.bfSize = DWORD(sizeof(BITMAPFILEHEADER) + dib.size());
    DWORD written = 0;
    bool ok = WriteFile(f, &fh, sizeof(fh), &written, nullptr) && written == sizeof(fh);
    ok = ok && WriteFile(f, dib.data(), DWORD(dib.size()), &written, nullptr) && written == dib.size();
    CloseHandle(f);
    // A half-written file is removed rather than left behind.
    if (!ok)
        DeleteFileW(path.c_str());
    return ok;
}

}  // namespace ovavf
