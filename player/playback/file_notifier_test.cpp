#include "player/playback/file_notifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/testutil/temp_folder_test.h"

namespace fs = std::filesystem;
using OvMMPlayer::FileNotifier;
using OvMMPlayer::IFileNotifier;

namespace {

constexpr DWORD kNameFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;

// Records "<action> <path>" for every report; can hold the completion thread.
class Recorder : public IFileNotifier {
public:
    void OnFileAdded(std::wstring path, const FILE_NOTIFY_INFORMATION*) override { Add(L"added", path); }
    void OnFileRemoved(std::wstring path, const FILE_NOTIFY_INFORMATION*) override { Add(L"removed", path); }
    void OnFileModified(std::wstring path, const FILE_NOTIFY_INFORMATION*) override { Add(L"modified", path); }
    void OnFileRenamedOld(std::wstring path, const FILE_NOTIFY_INFORMATION*) override { Add(L"old", path); }
    void OnFileRenamedNew(std::wstring path, const FILE_NOTIFY_INFORMATION*) override { Add(L"new", path); }

    // Waits until at least count reports arrived.
    bool WaitFor(size_t count, int ms = 5000)
    {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return events_.size() >= count; });
    }
    std::vector<std::wstring> Events()
    {
        std::lock_guard<std::mutex> lock(m_);
        return events_;
    }

    int holdMs = 0;  // time each report keeps the completion thread
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};

private:
    void Add(const wchar_t* action, const std::wstring& path)
    {
        inside = true;
        if (holdMs)
            Sleep(holdMs);
        {
            std::lock_guard<std::mutex> lock(m_);
            events_.push_back(std::wstring(action) + L" " + path);
        }
        finished = true;
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::wstring> events_;
};

void Touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

class FileNotifierTest : public TempFolderTest {
protected:
    FileNotifierTest() : TempFolderTest(L"vaz_watch_") {}
    std::wstring Folder() const { return dir_.wstring(); }
    std::wstring In(const wchar_t* name) const { return Folder() + L"\\" + name; }
};

TEST_F(FileNotifierTest, MissingFolderAnswersFalseWithNothingPending)
{
    FileNotifier watcher;
    Recorder recorder;
    EXPECT_FALSE(watcher.Start(In(L"absent"), &recorder, kNameFilter, false));
    EXPECT_EQ(watcher.PendingReads(), 0);
    EXPECT_FALSE(watcher.IsWatching());
}

// Each change of the folder reaches the listener operation of its action with
// the folder + "\" + name path, once.
TEST_F(FileNotifierTest, CreateRenameDeleteAreReportedWithTheirFullPaths)
{
    FileNotifier watcher;
    Recorder recorder;
    ASSERT_TRUE(watcher.Start(Folder(), &recorder, kNameFilter, false));
    EXPECT_EQ(watcher.PendingReads(), 1);

    Touch(dir_ / L"clip.avi");
    ASSERT_TRUE(recorder.WaitFor(1));
    Sleep(200);  // nothing more comes for one creation
    EXPECT_EQ(recorder.Events(), std::vector<std::wstring>{L"added " + In(L"clip.avi")});

    // A rename gives its old name; a new-name record in the same read is not reported.
    fs::rename(dir_ / L"clip.avi", dir_ / L"renamed.avi");
    ASSERT_TRUE(recorder.WaitFor(2));
    Sleep(200);
    auto events = recorder.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], L"old " + In(L"clip.avi"));
    for (size_t i = 2; i < events.size(); ++i)  // only when the system split the records over two reads
        EXPECT_EQ(events[i], L"new " + In(L"renamed.avi"));

    size_t before = events.size();
    fs::remove(dir_ / L"renamed.avi");
    ASSERT_TRUE(recorder.WaitFor(before + 1));
    EXPECT_EQ(recorder.Events()[before], L"removed " + In(L"renamed.avi"));

    watcher.Stop();
    EXPECT_EQ(watcher.PendingReads(), 0);
    EXPECT_FALSE(watcher.IsWatching());
}

// The player watches without subtrees. Whether the system reports sub-folder
// changes at all is probed first: where it never does (Wine 8, even with the
// subtree flag) the case could not fail, so it does not count as passed.
TEST_F(FileNotifierTest, SubFolderChangesAreNotReportedWithoutTheSubtreeFlag)
{
    fs::create_directories(dir_ / L"sub");
    {
        FileNotifier probe;
        Recorder seen;
        ASSERT_TRUE(probe.Start(Folder(), &seen, FILE_NOTIFY_CHANGE_FILE_NAME, true));
        Touch(dir_ / L"sub" / L"probe.avi");
        if (!seen.WaitFor(1, 1500))
            GTEST_SKIP() << "this system reports no sub-folder changes, even with the subtree flag";
    }
    FileNotifier watcher;
    Recorder recorder;
    ASSERT_TRUE(watcher.Start(Folder(), &recorder, FILE_NOTIFY_CHANGE_FILE_NAME, false));
    Touch(dir_ / L"sub" / L"deep.avi");
    Touch(dir_ / L"top.avi");
    ASSERT_TRUE(recorder.WaitFor(1));
    Sleep(300);
    EXPECT_EQ(recorder.Events(), std::vector<std::wstring>{L"added " + In(L"top.avi")});
}

// Stops racing completions that are about to issue their next read: the
// read never goes to a closed handle (the next one opened may reuse its
// value), and every stop leaves nothing pending.
TEST_F(FileNotifierTest, StopsRacingCompletionsLeaveNothingPending)
{
    Recorder recorder;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        std::error_code ec;
        for (int i = 0; writing; ++i) {
            Touch(dir_ / (L"f" + std::to_wstring(i % 8) + L".avi"));
            fs::remove(dir_ / (L"f" + std::to_wstring((i + 4) % 8) + L".avi"), ec);
        }
    });
    FileNotifier watcher;
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(watcher.Start(Folder(), &recorder, kNameFilter, false)) << round;
        Sleep(round % 3);
        watcher.Stop();
        ASSERT_EQ(watcher.PendingReads(), 0) << round;
        ASSERT_FALSE(watcher.IsWatching());
    }
    writing = false;
    writer.join();
    EXPECT_FALSE(recorder.Events().empty());
}

// Stop returns only after the completion that is still reporting has ended,
// however long the listener keeps it; afterwards the watcher starts again.
TEST_F(FileNotifierTest, StopWhileAReportRunsWaitsForIt)
{
    auto watcher = std::make_unique<FileNotifier>();
    Recorder recorder;
    recorder.holdMs = 800;
    ASSERT_TRUE(watcher->Start(Folder(), &recorder, kNameFilter, false));
    Touch(dir_ / L"busy.avi");
    for (int i = 0; i < 500 && !recorder.inside; ++i)
        Sleep(10);
    ASSERT_TRUE(recorder.inside);
    watcher->Stop();
    EXPECT_TRUE(recorder.finished);
    EXPECT_EQ(watcher->PendingReads(), 0);

    recorder.holdMs = 0;
    ASSERT_TRUE(watcher->Start(Folder(), &recorder, kNameFilter, false));
    Touch(dir_ / L"again.avi");
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.Events().back(), L"added " + In(L"again.avi"));
    watcher.reset();  // the destructor stops too
}

TEST_F(FileNotifierTest, StopWithAnIdleReadEndsPromptly)
{
    FileNotifier watcher;
    Recorder recorder;
    ASSERT_TRUE(watcher.Start(Folder(), &recorder, kNameFilter, false));
    DWORD start = GetTickCount();
    watcher.Stop();
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_EQ(watcher.PendingReads(), 0);
    watcher.Stop();  // a second stop does nothing
    EXPECT_TRUE(recorder.Events().empty());
}

}  // namespace
