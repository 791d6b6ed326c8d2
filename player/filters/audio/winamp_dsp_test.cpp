// The DSP host with a plug-in library of our own: scanning, loading, the
// plug-in thread and its window, sample blocks, and a plug-in that hangs.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player/filters/audio/winamp_dsp.h"

namespace fs = std::filesystem;
using namespace OvMMPlayer;

namespace {

// The plug-in library dsp_test.dll is expected beside the test program, whatever the working
// directory is.
fs::path ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
}

// Counts the host's calls, so a test can tell how often libraries were unloaded and folders
// scanned.
class RecordingOwner : public WinampDspOwner {
public:
    void StopDsp() override { ++stops; }
    void OnDspFolderScanned() override { ++scans; }
    int stops = 0;
    int scans = 0;
};

class WinampDspTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart, the counter the tests within one run.
        folder = fs::temp_directory_path() /
                 (L"vaz_dsp_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The timeout is static, so a test that shortens it would otherwise change the ones after
        // it.
        Winamp2Bridge::SetAnswerTimeout(5000);
        std::error_code ignored;
        // A library that is still mapped cannot be deleted; the error is dropped so that this does
        // not fail the test.
        fs::remove_all(folder, ignored);
    }
    // Each copy has its own path, so Windows loads it as a separate module with its own log and
    // version.
    fs::path AddPlugin(const wchar_t* name)
    {
        fs::copy_file(ProgramFolder() / L"dsp_test.dll", folder / name, fs::copy_options::overwrite_existing);
        return folder / name;
    }
    // The plug-in's own record of its calls, from the copy loaded at path.
    static std::string Log(const fs::path& path)
    {
        // Takes no reference, so reading the log does not keep the library loaded.
        HMODULE module = GetModuleHandleW(path.c_str());
        auto log = module ? reinterpret_cast<int (*)(char*, int)>(GetProcAddress(module, "dspTestLog")) : nullptr;
        if (!log)
            return "(not loaded)";
        // The first call only asks for the length; one more byte holds the terminator.
        std::vector<char> buffer(log(nullptr, 0) + 1);
        log(buffer.data(), static_cast<int>(buffer.size()));
        return buffer.data();
    }
    // Builds one log entry, such as "modify:Invert:1234:4;" for a block of 4 frames on thread
    // 1234. Entries without a number of their own carry -1.
    static std::string Entry(const char* what, const char* module, DWORD thread, int extra = -1)
    {
        return std::string(what) + ":" + module + ":" + std::to_string(thread) + ":" + std::to_string(extra) + ";";
    }

    fs::path folder;
    RecordingOwner owner;
    static int counter;
};

int WinampDspTest::counter = 0;

TEST_F(WinampDspTest, ScanLoadsMatchingLibrariesOfTheRightVersionAndTellsTheOwner)
{
    WinampDspHost host(&owner);
    EXPECT_EQ(0, host.ScanFolder(folder.c_str()));
    EXPECT_EQ(nullptr, host.GetCurrentLibrary());
    EXPECT_EQ(1, owner.scans);

    AddPlugin(L"dsp_a.dll");
    AddPlugin(L"dsp_b.dll");
    AddPlugin(L"other.dll");
    // A copy whose header reports version 31 is refused.
    const fs::path old = AddPlugin(L"dsp_old.dll");
    // The version is changed in the mapped copy. Holding it loaded makes the scan's LoadLibraryW
    // return that same copy, with 31 below the minimum of 32.
    HMODULE pinned = LoadLibraryW(old.c_str());
    ASSERT_NE(nullptr, pinned);
    reinterpret_cast<void (*)(int)>(GetProcAddress(pinned, "dspTestSetVersion"))(31);

    // Four files lie in the folder: other.dll does not match the pattern and dsp_old.dll is
    // refused, which leaves two.
    ASSERT_EQ(2, host.ScanFolder(folder.c_str()));
    EXPECT_EQ(2, owner.scans);
    std::vector<std::wstring> names;
    for (int i = 0; i < host.GetLibraryCount(); ++i) {
        WinampDspLibrary* library = host.GetLibrary(i);
        names.push_back(fs::path(library->GetFileName()).filename().wstring());
        EXPECT_EQ(L"Test DSP library", library->GetDescription());
        ASSERT_EQ(3, library->GetModuleCount());
        EXPECT_EQ(L"Invert", library->GetModule(0)->GetDescription());
        EXPECT_EQ(L"Silent", library->GetModule(2)->GetDescription());
        EXPECT_EQ(nullptr, library->GetModule(3));
    }
    // The search promises no order of files, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"dsp_a.dll", L"dsp_b.dll"}), names);
    EXPECT_EQ(nullptr, host.GetLibrary(2));

    // Selection is by the exact full file name.
    const std::wstring a = (folder / L"dsp_a.dll").wstring();
    EXPECT_TRUE(host.SelectLibrary(a.c_str()));
    EXPECT_EQ(a, host.GetCurrentLibrary()->GetFileName());
    // The names are compared with case, although Windows would open the same file. The failed call
    // also drops the earlier selection.
    EXPECT_FALSE(host.SelectLibrary((folder / L"DSP_A.dll").c_str()));
    EXPECT_EQ(nullptr, host.GetCurrentLibrary());

    // Rescanning unloads the libraries, each first detached from the audio.
    const int stopsBefore = owner.stops;
    host.Clear();
    // Each of the two libraries reports once as it unloads. The count is not 0 beforehand, because
    // refusing dsp_old.dll went through Unload too.
    EXPECT_EQ(stopsBefore + 2, owner.stops);
    EXPECT_EQ(nullptr, GetModuleHandleW((folder / L"dsp_a.dll").c_str()));
    FreeLibrary(pinned);
}

TEST_F(WinampDspTest, ModuleRunsOnItsOwnThreadAndProcessesBlocksWhileStarted)
{
    const fs::path path = AddPlugin(L"dsp_run.dll");
    WinampDspHost host(&owner);
    ASSERT_EQ(1, host.ScanFolder(folder.c_str()));
    WinampDspLibrary* library = host.GetLibrary(0);
    ASSERT_TRUE(library->SelectModule(L"Invert"));
    Winamp2Bridge* bridge = library->GetCurrentModule();
    ASSERT_NE(nullptr, bridge);

    // Four frames of two channels make eight samples; Invert flips the sign of each.
    short block[8] = {1, -2, 3, -4, 5, -6, 7, -8};
    EXPECT_EQ(4, bridge->ProcessSamples(block, 4, 16, 2, 44100));  // never started: untouched
    EXPECT_EQ(1, block[0]);
    // Empty rather than "(not loaded)": the library is mapped, but loading and selecting call
    // nothing in the module.
    EXPECT_EQ("", Log(path));

    ASSERT_TRUE(bridge->Start());
    const DWORD thread = bridge->GetPluginThreadId();
    EXPECT_NE(GetCurrentThreadId(), thread);
    EXPECT_NE(nullptr, FindWindowW(L"ov_winamp_class", nullptr));  // the hidden window of the plug-in thread
    EXPECT_EQ(4, bridge->ProcessSamples(block, 4, 16, 2, 44100));
    EXPECT_EQ(-1, block[0]);
    EXPECT_EQ(8, block[7]);

    // The count goes to 2 and the Stop below brings it back to 1, so the log shows one init and no
    // quit.
    EXPECT_FALSE(bridge->Start());  // a second start only counts
    bridge->Stop();
    EXPECT_EQ(1, bridge->GetStartCount());
    EXPECT_EQ(Entry("init", "Invert", thread) + Entry("modify", "Invert", GetCurrentThreadId(), 4), Log(path));

    HWND parent = GetDesktopWindow();
    bridge->Configure(parent);
    // Stop waits for the thread to end, so the quit entry is already there when the log is read.
    bridge->Stop();  // the last stop quits the plug-in on its own thread
    EXPECT_EQ(0, bridge->GetStartCount());
    EXPECT_EQ(Entry("init", "Invert", thread) + Entry("modify", "Invert", GetCurrentThreadId(), 4) +
                  Entry("config", "Invert", GetCurrentThreadId(), 1) + Entry("quit", "Invert", thread),
              Log(path));
    EXPECT_EQ(nullptr, FindWindowW(L"ov_winamp_class", nullptr));

    EXPECT_EQ(4, bridge->ProcessSamples(block, 4, 16, 2, 44100));  // stopped: passed through
    EXPECT_EQ(-1, block[0]);
    // Returns before lowering the count, which therefore cannot go below 0.
    bridge->Stop();  // nothing left to stop
    EXPECT_EQ(0, bridge->GetStartCount());

    // An empty description stops the current module and selects none.
    ASSERT_TRUE(bridge->Start());
    EXPECT_TRUE(library->SelectModule(L""));
    EXPECT_EQ(nullptr, library->GetCurrentModule());
    EXPECT_EQ(0, bridge->GetStartCount());
    // An unknown name leaves no module selected, as the empty one does, but reports failure.
    EXPECT_FALSE(library->SelectModule(L"No such module"));
}

TEST_F(WinampDspTest, UnloadEndsAModuleStartedTwiceBeforeItFreesTheLibrary)
{
    const fs::path path = AddPlugin(L"dsp_twice.dll");
    WinampDspHost host(&owner);
    ASSERT_EQ(1, host.ScanFolder(folder.c_str()));
    WinampDspLibrary* library = host.GetLibrary(0);
    ASSERT_TRUE(library->SelectModule(L"Invert"));
    Winamp2Bridge* bridge = library->GetCurrentModule();
    ASSERT_TRUE(bridge->Start());
    EXPECT_FALSE(bridge->Start());
    const DWORD thread = bridge->GetPluginThreadId();
    // Unload deletes the bridge and closes its handle, so the test needs one of its own. The zero
    // wait below then proves that the thread had ended before Unload returned.
    HANDLE pluginThread = OpenThread(SYNCHRONIZE, FALSE, thread);
    ASSERT_NE(nullptr, pluginThread);
    // The bridge pointer is dead from here on. The host still owns the library object, whose
    // second Unload returns early.
    library->Unload();
    // The plug-in thread ended and the library is gone: nothing runs in it.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pluginThread, 0));
    CloseHandle(pluginThread);
    EXPECT_EQ(nullptr, FindWindowW(L"ov_winamp_class", nullptr));
    EXPECT_EQ(nullptr, GetModuleHandleW(path.c_str()));
}

TEST_F(WinampDspTest, FailedInitLeavesTheBlocksAloneAndOneStopResetsIt)
{
    const fs::path path = AddPlugin(L"dsp_fail.dll");
    // Without a host there is no owner to tell when the library unloads.
    WinampDspLibrary library(nullptr);
    ASSERT_TRUE(library.Load(path.c_str()));
    ASSERT_TRUE(library.Load(path.c_str()));  // same file: kept as it is
    ASSERT_TRUE(library.SelectModule(L"Failing init"));
    Winamp2Bridge* bridge = library.GetCurrentModule();
    EXPECT_FALSE(bridge->Start());
    // Start counts before it tries, so a failed start still needs its Stop.
    EXPECT_EQ(1, bridge->GetStartCount());
    short block[2] = {10, 20};
    EXPECT_EQ(1, bridge->ProcessSamples(block, 1, 16, 2, 48000));
    EXPECT_EQ(10, block[0]);
    // There is no window to close, so this only takes the count from 1 to 0.
    bridge->Stop();
    EXPECT_EQ(0, bridge->GetStartCount());
    // Quit is called only after an Init that succeeded.
    EXPECT_EQ(std::string::npos, Log(path).find("quit"));
}

TEST_F(WinampDspTest, PluginThatDoesNotAnswerIsGivenUpAndTheAudioGoesOn)
{
    const fs::path path = AddPlugin(L"dsp_silent.dll");
    // Start gives up after about 300 ms here instead of five seconds.
    Winamp2Bridge::SetAnswerTimeout(300);
    HMODULE pinned = LoadLibraryW(path.c_str());  // its thread must outlive the host
    {
        WinampDspHost host(&owner);
        ASSERT_EQ(1, host.ScanFolder(folder.c_str()));
        WinampDspLibrary* library = host.GetLibrary(0);
        ASSERT_TRUE(library->SelectModule(L"Silent"));
        Winamp2Bridge* bridge = library->GetCurrentModule();
        EXPECT_FALSE(bridge->Start());
        EXPECT_TRUE(bridge->IsAbandoned());
        short block[2] = {10, 20};
        EXPECT_EQ(1, bridge->ProcessSamples(block, 1, 16, 2, 48000));
        EXPECT_EQ(10, block[0]);
        bridge->Stop();
        // An abandoned bridge stays abandoned: this start is counted but creates no thread and
        // does not wait.
        EXPECT_FALSE(bridge->Start());
    }
    // The abandoned library stays mapped; once released the thread finishes there.
    EXPECT_NE(nullptr, GetModuleHandleW(path.c_str()));
    // The thread finds -2 in the shared record, so it closes its window without touching the
    // deleted bridge and frees the record as its last holder.
    reinterpret_cast<void (*)()>(GetProcAddress(pinned, "dspTestRelease"))();
}

}  // namespace
