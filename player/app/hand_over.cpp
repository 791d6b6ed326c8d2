/*
 * Passes the command of a second start to the running player through a named queue. After the
 * decision, a forwarding start opens the queue, writes the serialized record and posts a message
 * to the window whose handle lies in the queue's user header bytes. The receiving side creates
 * that queue, publishes the handle there and takes the records out one at a time.
 */
#include "player/app/hand_over.h"

#include <cstring>
#include <memory>
#include <vector>

#include "player/app/command_record.h"
#include "player/app/play_view.h"
#include "platform/xqueue/xqueue.h"

HandOverStep DecideHandOver(bool allowMany, bool mutexExisted, bool hasCommand, int kind)
{
    // Counts only when several players are allowed: these three kinds then run in this process,
    // and the mutex is not consulted.
    const bool forwardable = kind != kCommandOpenFile && kind != kCommandLoadPlayList && kind != kCommandEmbedding;
    if (!allowMany) {
        if (!mutexExisted)
            return HandOverStep::kRun;
        return hasCommand ? HandOverStep::kForward : HandOverStep::kEnd;
    }
    return hasCommand && forwardable ? HandOverStep::kForward : HandOverStep::kRun;
}

bool ForwardRecord(const CommandRecord& record, const wchar_t* queueName)
{
    CXQueue queue;
    if (queue.Open(queueName) != CXQueue::kOk)
        return false;
    BYTE* raw = nullptr;
    const size_t size = record.Serialize(&raw);
    std::unique_ptr<BYTE[]> bytes(raw);
    // A record without text (registration, after-update) runs in this process.
    if (size == 0)
        return false;
    const int written = queue.Write(bytes.get(), static_cast<DWORD>(size), kHandOverWriteWaitMs);
    if (written != CXQueue::kOk)
        return false;
    // Window handles have 32 significant bits even on 64-bit Windows, so a DWORD carries one
    // whole.
    DWORD window = 0;
    std::memcpy(&window, queue.GetControlHeader() + CXQueue::kUserOffset, sizeof(window));
    const HWND target = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(window));
    return target && ::IsWindow(target) && ::PostMessageW(target, kMsgHandOver, 0, 0);
}

bool TakeHandOverRecord(CXQueue& queue, CommandRecord& record)
{
    constexpr DWORD kWaitMs = 10;
    DWORD size = 0, number = 0;
    // The first read passes no buffer and only asks for the size; the second fetches the record.
    if (queue.Read(nullptr, &size, &number, nullptr, kWaitMs) != CXQueue::kOk || size == 0)
        return false;
    std::vector<BYTE> buffer(size);  // at most the queue's own capacity
    if (queue.Read(buffer.data(), &size, &number, nullptr, kWaitMs) != CXQueue::kOk)
        return false;
    return record.Deserialize(buffer.data(), size) && record.m_kind >= kCommandOpenFile &&
           record.m_kind < kCommandRegister;
}

CXQueue* CreateHandOverQueue(HWND mainWindow)
{
    auto queue = std::make_unique<CXQueue>();
    if (queue->Create(kHandOverQueueName, kHandOverBlocks, kHandOverBlockSize) != CXQueue::kOk)
        return queue.release();  // kept unopened: nothing is read from it
    const DWORD window = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(mainWindow));
    std::memcpy(queue->GetControlHeader() + CXQueue::kUserOffset, &window, sizeof(window));
    return queue.release();
}
