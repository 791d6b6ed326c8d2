/*
 * Sets up the window pair a skin works on and the files it is read from. The rig creates a popup
 * frame with a child view filling it, ties the view to the frame and registers it as the play view
 * for as long as the rig lives; the shape queries then look at the frame's window region. The
 * remaining helpers build skin folders, archives and BMP bytes in the temp directory and read
 * results back.
 */
#include "player/ui/testing/skin_rig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/unzip/zip_fixture.h"
#include "player/ui/testing/widget_rig.h"

namespace UiTest {

LRESULT TestView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts keep the sign, since a captured mouse can report points left of or above the
    // window: 0xFFFF becomes -1, not 65535. Wheel messages also fall in this range, and theirs are
    // screen coordinates.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        mouse.push_back({message, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}});
    return CWnd::WindowProc(message, wParam, lParam);
}

SkinRig::SkinRig(int width, int height)
{
    EXPECT_TRUE(frame_.CreateEx(0, L"STATIC", L"skin frame", WS_POPUP | WS_VISIBLE, 50, 50, width, height, nullptr,
                                nullptr));
    EXPECT_TRUE(view_.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, frame_.m_hWnd,
                               nullptr));
    view_.BindFrameWindow(frame_.m_hWnd);
    KW::Window::UI::SetSkinPlayView(&view_);
}

SkinRig::~SkinRig()
{
    // The registered pointer refers to a member, so it is withdrawn before the windows and the
    // view go away.
    KW::Window::UI::SetSkinPlayView(nullptr);
    view_.DestroyWindow();
    frame_.DestroyWindow();
    MSG msg;
    // Leftover messages are dropped without being dispatched, so none carry over to the next test.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

bool SkinRig::HasShape() const
{
    // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
    // ERROR when the window has no region; an empty region still counts as a shape.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetWindowRgn(frame_.m_hWnd, region);
    ::DeleteObject(region);
    return kind != ERROR;
}

// The point is relative to the window's top left corner, not the client area. Without a region the
// answer is false, although the whole window is then visible.
bool SkinRig::InShape(int x, int y) const
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const bool inside = ::GetWindowRgn(frame_.m_hWnd, region) != ERROR && ::PtInRegion(region, x, y);
    ::DeleteObject(region);
    return inside;
}

SIZE SkinRig::ViewSize() const
{
    RECT r{};
    ::GetWindowRect(view_.m_hWnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

std::wstring NewTempFolder(const wchar_t* name)
{
    std::wstring folder = TempPath(name);
    // Files left by an earlier run would otherwise mix with the new ones.
    RemoveTree(folder);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Works depth first, because RemoveDirectoryW takes only an empty folder. A folder that does not
// exist is no error.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would recurse into the same folder or climb to its
            // parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

void WriteSkinFolder(const std::wstring& folder, const SkinFiles& files)
{
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (const auto& [name, bytes] : files) {
        std::wstring path = folder;
        size_t start = 0;
        // Makes each folder on the way: "img/on/a.bmp" creates img, then img\on, and leaves start
        // at "a.bmp" for the file itself. Folders that already exist just make the call fail,
        // which is ignored.
        for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
            path += L"\\" + std::wstring(name.begin() + start, name.begin() + slash);
            ::CreateDirectoryW(path.c_str(), nullptr);
        }
        path += L"\\" + std::wstring(name.begin() + start, name.end());
        FILE* out = _wfopen(path.c_str(), L"wb");
        // A failed assertion returns from this function, so the files after it are not written.
        ASSERT_NE(nullptr, out);
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
}

bool WriteSkinArchive(const std::wstring& path, const SkinFiles& files)
{
    return WriteZipFixture(Narrow(path), std::vector<std::pair<std::string, std::string>>(files.begin(), files.end()));
}

// Goes through a temporary file, so the bytes are exactly those WriteBmp puts on disk; the file is
// deleted afterwards.
std::string BmpBytes(int width, int height, const std::function<COLORREF(int x, int y)>& pixel)
{
    const std::wstring path = TempPath(L"bytes.bmp");
    WriteBmp(path, width, height, pixel);
    std::string bytes;
    FILE* in = _wfopen(path.c_str(), L"rb");
    if (in) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0)
            bytes.append(buffer, n);
        fclose(in);
    }
    ::DeleteFileW(path.c_str());
    return bytes;
}

std::string SolidBmp(int width, int height, COLORREF colour)
{
    return BmpBytes(width, height, [colour](int, int) { return colour; });
}

// A file that cannot be opened and an empty one both give an empty string.
std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    if (FILE* in = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), in)) > 0;)
            bytes.append(buffer, n);
        fclose(in);
    }
    return bytes;
}

// A bitmap can be selected into only one device context at a time, so it must not be selected
// elsewhere during the call. A point outside it gives CLR_INVALID.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return c;
}

std::string Narrow(const std::wstring& text)
{
    // The size includes the terminating null, so "abc" gives 4 and a string of 3; a failed
    // conversion gives 0 and an empty string.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

}  // namespace UiTest
