/*
 * Watches a folder with overlapped directory reads whose completions run on thread-pool threads.
 * One request circulates: a completion reports to the listener, clears the request and issues the
 * next read with it, until a read fails or the folder handle is closed. The pending count covers
 * outstanding reads and running completions, and Stop waits for it to reach zero. The lock guards
 * the handle and path and must be recursive, since Start holds it while issuing the first read.
 */
#include "player/playback/file_notifier.h"

#include <cstring>

namespace OvMMPlayer {

void IFileNotifier::OnFileAdded(std::wstring, const FILE_NOTIFY_INFORMATION*) {}
void IFileNotifier::OnFileRemoved(std::wstring, const FILE_NOTIFY_INFORMATION*) {}
void IFileNotifier::OnFileModified(std::wstring, const FILE_NOTIFY_INFORMATION*) {}
void IFileNotifier::OnFileRenamedOld(std::wstring, const FILE_NOTIFY_INFORMATION*) {}
void IFileNotifier::OnFileRenamedNew(std::wstring, const FILE_NOTIFY_INFORMATION*) {}

// Completions hold a plain pointer to this object, so it has to wait for them before it goes.
FileNotifier::~FileNotifier()
{
    Stop();
}

bool FileNotifier::Start(const std::wstring& folder, IFileNotifier* listener, DWORD notifyFilter, bool watchSubtree)
{
    KW::System::Threading::Sync::ScopedLock guard(this);
    auto* request = new ReadRequest{};
    request->owner = this;
    request->listener = listener;
    path_ = folder;
    filter_ = notifyFilter;
    subtree_ = watchSubtree;
    // Backup semantics are required to open a directory, and the overlapped flag to receive
    // completions through the callback.
    HANDLE handle = CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        delete request;
        return false;
    }
    folder_ = handle;
    if (!BindIoCompletionCallback(handle, &FileNotifier::OnCompletion, 0)) {
        Stop();
        delete request;
        return false;
    }
    // Once the read is issued the request belongs to its completion, which may already have freed
    // it.
    if (IssueRead(request))
        return true;
    Stop();
    delete request;
    return false;
}

// Must not be called from a listener callback: it would wait for the very completion that is
// calling it.
void FileNotifier::Stop()
{
    {
        // A completion issues its next read under the same lock, so it never
        // reads a handle that is being closed (or, once closed, reused).
        KW::System::Threading::Sync::ScopedLock guard(this);
        HANDLE handle = folder_.exchange(INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    // Closing aborts the outstanding read; its completion still reads this
    // object, and the last thing it does is the decrement.
    while (InterlockedCompareExchange(&pending_, 0, 0) > 0)
        Sleep(1);
}

bool FileNotifier::IssueRead(ReadRequest* request)
{
    KW::System::Threading::Sync::ScopedLock guard(this);
    const HANDLE folder = folder_.load();
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    // Counted before the call, because the completion can run before ReadDirectoryChangesW
    // returns.
    InterlockedIncrement(&pending_);
    if (ReadDirectoryChangesW(folder, request->buffer, kBufferSize, subtree_, filter_, nullptr,
                              &request->overlapped, nullptr))
        return true;
    InterlockedDecrement(&pending_);
    return false;
}

void FileNotifier::Report(ReadRequest* request, DWORD bytes)
{
    // A read whose changes overflowed the buffer completes with 0 bytes; nothing is reported and
    // watching goes on.
    if (!request->listener || bytes < offsetof(FILE_NOTIFY_INFORMATION, FileName))
        return;
    // Only the first record of a read is reported.
    const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(request->buffer);
    // The length is in bytes and the name has no terminator: 16 bytes are 8 characters.
    DWORD nameBytes = record->FileNameLength;
    DWORD room = kBufferSize - offsetof(FILE_NOTIFY_INFORMATION, FileName);
    if (nameBytes > room)
        nameBytes = room;
    std::wstring path;
    {
        KW::System::Threading::Sync::ScopedLock guard(this);
        path = path_ + L"\\" + std::wstring(record->FileName, nameBytes / sizeof(WCHAR));
    }
    // The listener is called with no lock of ours held: it takes its own,
    // which its owner may hold while it stops this watcher.
    IFileNotifier* listener = request->listener;
    switch (record->Action) {
    case FILE_ACTION_ADDED: listener->OnFileAdded(path, record); break;
    case FILE_ACTION_REMOVED: listener->OnFileRemoved(path, record); break;
    case FILE_ACTION_MODIFIED: listener->OnFileModified(path, record); break;
    case FILE_ACTION_RENAMED_OLD_NAME: listener->OnFileRenamedOld(path, record); break;
    case FILE_ACTION_RENAMED_NEW_NAME: listener->OnFileRenamedNew(path, record); break;
    default: break;
    }
}

void CALLBACK FileNotifier::OnCompletion(DWORD error, DWORD bytes, OVERLAPPED* overlapped)
{
    if (!overlapped)
        return;
    // Valid only while the OVERLAPPED is the first member of ReadRequest.
    auto* request = reinterpret_cast<ReadRequest*>(overlapped);
    FileNotifier* owner = request->owner;
    if (error != 0) {
        delete request;
        InterlockedDecrement(&owner->pending_);
        return;
    }
    owner->Report(request, bytes);
    IFileNotifier* listener = request->listener;
    std::memset(request, 0, sizeof(*request));
    request->owner = owner;
    request->listener = listener;
    // The new read is counted before this completion is discounted, so the count goes 1, 2, 1 and
    // Stop never sees a false zero.
    bool again = owner->IssueRead(request);
    if (!again)
        delete request;
    // Nothing may touch the owner after this, as Stop can return and the object be destroyed.
    InterlockedDecrement(&owner->pending_);
}

}  // namespace OvMMPlayer
