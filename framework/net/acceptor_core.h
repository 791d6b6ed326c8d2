// The completion-port TCP server without its socket class: keeps accepts posted
// on a listening socket, owns the connected sockets, reads and writes through
// pooled contexts and recycles socket handles through disconnect-and-reuse.
// Acceptor<S> (acceptor.h) binds it to the connection class.
#pragma once

#include "framework/net/io_context.h"
#include "framework/net/socket.h"
#include "framework/threading/sync.h"
#include "framework/util/obj_pooler.h"
#include "framework/util/stack.h"

#include <mswsock.h>

#include <atomic>
#include <cstdint>
#include <set>

namespace KW::System::Net {

class AcceptorCore : public SocketProcessor {
public:
    // Recycled memory for objects of the concrete socket class.
    class SocketObjectPool {
    public:
        virtual ~SocketObjectPool() = default;
        virtual Socket* Get() = 0;
        virtual void Put(Socket* socket) = 0;
    };
    using SocketObjectPoolFactory = SocketObjectPool* (*)(std::size_t capacity);

    // Idle handles waiting for reuse; new ones are made on demand.
    class SocketPool : public Util::Stack<SOCKET> {
    public:
        SocketPool(AcceptorCore* acceptor, std::size_t capacity, int receiveBufferSize, int sendBufferSize);
        ~SocketPool();

        SOCKET Take(bool* recycled);  // INVALID_SOCKET when none can be made
        void Give(SOCKET handle);     // closes it when the pool is full
        SOCKET Create();

    private:
        AcceptorCore* acceptor_;
        int receiveBufferSize_;
        int sendBufferSize_;
    };

    // The registry of connected sockets. Its lock may be held while a pool's or
    // stack's lock is taken, never the reverse.
    class SocketManager : public Threading::Sync::CriticalSection {
    public:
        SocketManager(std::size_t maximum, SocketObjectPoolFactory makeObjects);
        ~SocketManager() override;

        Socket* Attach(SOCKET handle);  // null when full or out of objects
        bool Contains(Socket* socket);
        bool ContainsId(std::uint64_t id);
        Socket* FindId(std::uint64_t id);  // for holders of the lock
        void Release(Socket* socket);
        std::size_t Count();
        void CloseAll();

        // Iteration for holders of the lock: the next element is taken before the
        // current one is handed out, so the callee may release that one.
        template <class F>
        void ForEachLocked(F&& f)
        {
            for (auto it = sockets_.begin(); it != sockets_.end();) {
                Socket* s = *it++;
                f(s);
            }
        }

    private:
        std::set<Socket*> sockets_;
        std::size_t maximum_;
        SocketObjectPool* objects_;
    };

    AcceptorCore(unsigned short port, unsigned long address, int backlog, int acceptCount, int maximumSockets,
                 int socketPoolCapacity, int acceptContexts, int disconnectContexts, int readContexts,
                 int writeContexts, int receiveBufferSize, int sendBufferSize, SocketObjectPoolFactory makeObjects);
    ~AcceptorCore() override;

    void OnStart() override;
    void OnStop() override;
    void OnCompletion(bool ok, DWORD bytes, ULONG_PTR key, OVERLAPPED* overlapped, Runner* runner) override;
    void CloseSocket(Socket* socket) override;
    int Send(Socket* socket, const void* data, int length) override;
    int SendTo(Socket* except, const void* data, int length) override;

    // Posts one accept into a pooled or new handle; false when none could be posted.
    virtual bool PostAccept();

    // Whether the connection with this id is still registered; safe with ids of
    // connections that are long gone.
    bool IsConnected(std::uint64_t socketId) { return manager_->ContainsId(socketId); }
    // Closes the connection with this id when it is still registered; the same safety.
    void CloseConnection(std::uint64_t socketId);
    std::size_t GetConnectedCount() { return manager_->Count(); }
    int GetPostedAccepts() const { return posted_.load(); }
    int GetAcceptCount() const { return acceptCount_; }
    unsigned short GetListeningPort() const;  // the bound port, also when 0 was asked for
    SocketPool& GetSocketPool() { return *socketPool_; }
    bool ReusesHandles() const { return reuseHandles_; }

protected:
    // Whether SendTo reaches this socket (called under the registry lock).
    virtual bool ReceivesBroadcast(Socket* /*socket*/) { return true; }
    bool PostRead(Socket* socket);
    bool PostDisconnect(SOCKET handle);

    LPFN_ACCEPTEX acceptEx_ = nullptr;
    LPFN_DISCONNECTEX disconnectEx_ = nullptr;  // null: TransmitFile disconnects
    LPFN_GETACCEPTEXSOCKADDRS getAcceptExSockaddrs_ = nullptr;

private:
    static constexpr int kStopChecks = 3000;
    static constexpr DWORD kAcceptRetryMilliseconds = 250;

    void OnAccepted(bool ok, IOAcceptContext* context);
    void OnDisconnected(bool ok, IODisconnectContext* context);
    void OnRead(bool ok, DWORD bytes, IOReadContext* context);
    void OnWritten(bool ok, DWORD bytes, IOWriteContext* context);
    bool CallAcceptEx(IOAcceptContext* context);
    void ReplenishAccepts();
    void DropReference(Socket* socket, bool close = false);
    void CancelRead(Socket* socket);
    void CloseListeningSocket();
    void FreeParts();
    static void CALLBACK OnRetryTimer(PVOID self, BOOLEAN);

    SOCKET listen_ = INVALID_SOCKET;
    SocketPool* socketPool_ = nullptr;
    Util::ObjPooler<IOAcceptContext>* acceptContexts_ = nullptr;
    Util::ObjPooler<IODisconnectContext>* disconnectContexts_ = nullptr;
    Util::ObjPooler<IOReadContext>* readContexts_ = nullptr;
    Util::ObjPooler<IOWriteContext>* writeContexts_ = nullptr;
    SocketManager* manager_ = nullptr;
    int acceptCount_;
    const bool reuseHandles_;
    std::atomic<int> posted_{0};
    std::atomic<bool> stopping_{false};
    HANDLE retryTimer_ = nullptr;
};

}  // namespace KW::System::Net
