#pragma once
// The single-instance rule: a named mutex tells a start whether a player
// runs; a second start writes its command record into the running player's
// hand-over queue and posts it message 0x9401.
#include <winsock2.h>
#include <windows.h>

class CommandRecord;
class CXQueue;

inline constexpr const wchar_t* kInstanceMutexName = L"__XELO_MUTEX__";
inline constexpr const wchar_t* kHandOverQueueName = L"__XELO_QUEUE__";
inline constexpr DWORD kHandOverBlocks = 1024;
inline constexpr DWORD kHandOverBlockSize = 1024;
// A writer waits this long for room, then starts as a player of its own.
inline constexpr DWORD kHandOverWriteWaitMs = 3000;
inline constexpr DWORD kEmbeddingHandOverStayMs = 5000;  // see COvPlayerApp::CheckSingleInstance

// Whether this start goes on, given the parsed command (hasCommand false:
// none), whether several players are allowed and whether the mutex existed.
// forward runs the hand-over and reports whether it took the command.
enum class HandOverStep { kRun, kEnd, kForward };
HandOverStep DecideHandOver(bool allowMany, bool mutexExisted, bool hasCommand, int kind);

// Writes the record into the queue and posts 0x9401 to the window published
// in it; true when the running player has the command.
bool ForwardRecord(const CommandRecord& record, const wchar_t* queueName);

// The running player's side: the next record from the queue, false when there is
// none or it is none a second start sends (any process of the logon can write the
// queue; the registration, the after-update step and "nothing" never come this way).
bool TakeHandOverRecord(CXQueue& queue, CommandRecord& record);

// The running player's queue, with its main window published; null when the
// queue cannot be created.
CXQueue* CreateHandOverQueue(HWND mainWindow);
