// The drop target as the shell reaches it: COM starts the program as the
// class's local server with "-Embedding", the program registers its class
// object, and this process (the shell's side) activates the class and drops
// a "Shell IDList Array" of one file, which the player then plays; with a
// player already running, COM's start hands over and the running one plays it.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "framework/testutil/program_copy.h"
#include "platform/atl/atlbase.h"
#include "player/app/drop_target.h"
#include "player/app/main_frame.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/program_folder.h"

using AppTest::PumpUntil;
using AppTest::TextOf;

namespace {

const wchar_t kServerKey[] = L"CLSID\\{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}\\LocalServer32";
const wchar_t kClassKey[] = L"CLSID\\{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}";

// The player's visible main window, in whichever process COM started.
HWND FindPlayer()
{
    for (HWND w = FindWindowW(kMainWindowClass, nullptr); w; w = FindWindowExW(nullptr, w, kMainWindowClass, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (IsWindowVisible(w) && pid != GetCurrentProcessId())
            return w;
    }
    return nullptr;
}

// The local server key as the options write it, removed afterwards.
class ServerKey {
public:
    explicit ServerKey(const std::wstring& program)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kServerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != 0)
            return;
        const std::wstring command = L"\"" + program + L"\"";
        written_ = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == 0;
        RegCloseKey(key);
    }
    ~ServerKey() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey); }
    bool Written() const { return written_; }

private:
    bool written_ = false;
};

// Ends the started player through its window, or by force.
class StartedPlayer {
public:
    explicit StartedPlayer(HWND main) : main_(main)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(main, &pid);
        process_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    }
    ~StartedPlayer()
    {
        if (!process_)
            return;
        PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0)
            TerminateProcess(process_, 1);
        CloseHandle(process_);
    }

private:
    HWND main_;
    HANDLE process_ = nullptr;
};

// The shell's data object for one file: its folder's list and the file's.
CComPtr<IDataObject> ShellItemsOf(const std::wstring& path)
{
    CComPtr<IDataObject> data;
    PIDLIST_ABSOLUTE full = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &full, 0, nullptr)) || !full)
        return data;
    PIDLIST_ABSOLUTE folder = ILClone(full);
    ILRemoveLastID(folder);
    PCUITEMID_CHILD item = ILFindLastID(full);
    // Wine's SHCreateDataObject is a stub; the shell's own ID-list data object.
    CIDLData_CreateFromIDArray(folder, 1, &item, &data);
    ILFree(folder);
    ILFree(full);
    return data;
}

// Drops the file on the activated class and waits until the player shows it.
void DropAndExpectPlaying(IDropTarget* target, HWND main, const std::wstring& file)
{
    CComPtr<IDataObject> data = ShellItemsOf(file);
    ASSERT_TRUE(data);
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(S_OK, target->DragEnter(data, MK_LBUTTON, POINTL{}, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_EQ(S_OK, target->Drop(data, 0, POINTL{}, &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(main) == L"dropped.avi"; }, 20000)) << TextOf(main).c_str();
}

// A folder with the clip to drop, removed afterwards.
class DropFolder {
public:
    explicit DropFolder(const wchar_t* name) : folder_(ProgramCopy::FreshTempFolder(name))
    {
        std::filesystem::copy_file(AppTest::Clip(L"app_clip.avi"), folder_ / L"dropped.avi", ec_);
    }
    ~DropFolder() { std::filesystem::remove_all(folder_, ec_); }
    bool Made() const { return !ec_; }
    std::wstring File() const { return (folder_ / L"dropped.avi").wstring(); }

private:
    std::filesystem::path folder_;
    std::error_code ec_;
};

}  // namespace

TEST(DropTargetActivation, TheShellsDropOnTheActivatedClassPlaysTheFile)
{
    ASSERT_EQ(FindPlayer(), nullptr) << "a player is already running";
    DropFolder folder(L"shell_drop");
    ASSERT_TRUE(folder.Made());
    AppTest::ProgramFolder program(L"drop");
    ServerKey key(program.Program());
    ASSERT_TRUE(key.Written());

    // COM starts the program and waits for its class object.
    CComPtr<IDropTarget> target;
    const HRESULT hr = CoCreateInstance(CLSID_VazDropTarget, nullptr, CLSCTX_LOCAL_SERVER, IID_IDropTarget,
                                        reinterpret_cast<void**>(&target));
    HWND main = nullptr;
    PumpUntil([&] { return (main = FindPlayer()) != nullptr; }, 30000);
    ASSERT_NE(main, nullptr) << "the server never showed its window";
    StartedPlayer player(main);
    ASSERT_EQ(S_OK, hr) << std::hex << hr;
    ASSERT_TRUE(target);
    DropAndExpectPlaying(target, main, folder.File());
}

// With a player running, the start COM makes hands "Embedding" over: the
// running player registers the class object and the drop plays there.
TEST(DropTargetActivation, ARunningPlayerTakesTheDrop)
{
    ASSERT_EQ(FindPlayer(), nullptr) << "a player is already running";
    DropFolder folder(L"shell_drop_running");
    ASSERT_TRUE(folder.Made());
    AppTest::ProgramFolder program(L"drop");
    ServerKey key(program.Program());
    ASSERT_TRUE(key.Written());
    std::wstring line = L"\"" + program.Program() + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    HWND main = nullptr;
    PumpUntil([&] { return (main = FindPlayer()) != nullptr; }, 30000);
    ASSERT_NE(main, nullptr);
    StartedPlayer player(main);

    CComPtr<IDropTarget> target;
    const HRESULT hr = CoCreateInstance(CLSID_VazDropTarget, nullptr, CLSCTX_LOCAL_SERVER, IID_IDropTarget,
                                        reinterpret_cast<void**>(&target));
    ASSERT_EQ(S_OK, hr) << std::hex << hr;
    ASSERT_TRUE(target);
    DropAndExpectPlaying(target, main, folder.File());
    // The started process handed over and ended: one player only.
    HWND other = FindWindowExW(nullptr, main, kMainWindowClass, nullptr);
    EXPECT_TRUE(!other || !IsWindowVisible(other));
}
