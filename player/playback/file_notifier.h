// Watches one folder with asynchronous directory reads whose completions run
// on the system's I/O completion threads, and reports each change to a
// listener. No thread of its own exists.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "framework/threading/sync.h"

namespace OvMMPlayer {

// Receives the changes; each call gets the full path of the entry and the raw
// change record. The base does nothing.
class IFileNotifier {
public:
    virtual ~IFileNotifier() = default;
    virtual void OnFileAdded(std::wstring path, const FILE_NOTIFY_INFORMATION* record);
    virtual void OnFileRemoved(std::wstring path, const FILE_NOTIFY_INFORMATION* record);
    virtual void OnFileModified(std::wstring path, const FILE_NOTIFY_INFORMATION* record);
    virtual void OnFileRenamedOld(std::wstring path, const FILE_NOTIFY_INFORMATION* record);
    virtual void OnFileRenamedNew(std::wstring path, const FILE_NOTIFY_INFORMATION* record);
};

class FileNotifier : public KW::System::Threading::Sync::CriticalSection {
public:
    static constexpr DWORD kBufferSize = 536;

    FileNotifier() = default;
    ~FileNotifier() override;
    FileNotifier(const FileNotifier&) = delete;
    FileNotifier& operator=(const FileNotifier&) = delete;

    // The caller stops a running watch first.
    bool Start(const std::wstring& folder, IFileNotifier* listener, DWORD notifyFilter, bool watchSubtree);
    // Closes the folder and returns once no read is outstanding, so nothing
    // a completion uses can be freed under it. Never called from a report:
    // it would wait for itself.
    void Stop();

    bool IsWatching() const { return folder_.load() != INVALID_HANDLE_VALUE; }
    LONG PendingReads() const { return pending_; }

private:
    struct ReadRequest {
        OVERLAPPED overlapped;  // first, so the completion's pointer is the request
        FileNotifier* owner;
        IFileNotifier* listener;
        alignas(DWORD) BYTE buffer[kBufferSize];
    };

    bool IssueRead(ReadRequest* request);
    void Report(ReadRequest* request, DWORD bytes);
    static void CALLBACK OnCompletion(DWORD error, DWORD bytes, OVERLAPPED* overlapped);

    std::atomic<HANDLE> folder_{INVALID_HANDLE_VALUE};
    DWORD filter_ = 0;
    bool subtree_ = false;
    std::wstring path_;
    volatile LONG pending_ = 0;
};

}  // namespace OvMMPlayer
