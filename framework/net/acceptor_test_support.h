// The connection class and server used by the socket server tests. Socket objects
// are made by the server's pool, so they report to one recorder per test.
#pragma once

#include "framework/net/acceptor.h"
#include "framework/net/net_test_support.h"
#include "framework/net/xml_server_socket.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace KW::System::Net::Testing {

class TestSocket;

struct Received {
    std::uint64_t socketId;
    std::string name;
    std::map<std::string, std::string> attributes;
};

class Recorder {
public:
    static Recorder*& Current()
    {
        static Recorder* current = nullptr;
        return current;
    }

    Recorder() { Current() = this; }
    ~Recorder() { Current() = nullptr; }

    void Connected(TestSocket* socket, std::uint64_t id, SOCKET handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live_[id] = socket;
        handles_.push_back(handle);
        ids_.push_back(id);
    }
    void Closed(std::uint64_t id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live_.erase(id);
        closed_.push_back(id);
    }
    void Element(const Received& r)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        elements_.push_back(r);
    }
    void Sent(DWORD bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sends_.push_back(bytes);
    }

    template <class T>
    T Read(T Recorder::*member)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return this->*member;
    }
    std::size_t ConnectCount() { return Read(&Recorder::ids_).size(); }
    std::size_t CloseCount() { return Read(&Recorder::closed_).size(); }
    std::size_t ElementCount() { return Read(&Recorder::elements_).size(); }
    std::vector<Received> Elements() { return Read(&Recorder::elements_); }
    std::vector<std::uint64_t> Ids() { return Read(&Recorder::ids_); }
    std::vector<std::uint64_t> ClosedIds() { return Read(&Recorder::closed_); }
    std::vector<SOCKET> Handles() { return Read(&Recorder::handles_); }
    std::vector<DWORD> Sends() { return Read(&Recorder::sends_); }
    TestSocket* Live(std::uint64_t id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(id);
        return it == live_.end() ? nullptr : it->second;
    }

    // Runs on the runner for each element, after it was recorded.
    std::function<void(TestSocket*, const XMLElement&)> onElement;
    // Runs on whichever thread closes the connection, after it was recorded.
    std::function<void(TestSocket*)> onClose;

private:
    std::mutex mutex_;
    std::map<std::uint64_t, TestSocket*> live_;
    std::vector<SOCKET> handles_;
    std::vector<std::uint64_t> ids_;
    std::vector<std::uint64_t> closed_;
    std::vector<Received> elements_;
    std::vector<DWORD> sends_;
};

class TestSocket : public XMLServerSocket<8192> {
public:
    void OnConnect() override { Recorder::Current()->Connected(this, GetId(), GetHandle()); }
    void OnClose() override
    {
        Recorder* r = Recorder::Current();
        r->Closed(GetId());
        if (r->onClose)
            r->onClose(this);
    }
    void OnSend(const char*, DWORD length) override { Recorder::Current()->Sent(length); }
    void OnXML(const XMLElement& element) override
    {
        Recorder* r = Recorder::Current();
        r->Element({GetId(), element.name, element.attributes});
        if (r->onElement)
            r->onElement(this, element);
    }
};

class TestServer : public Acceptor<TestSocket> {
public:
    explicit TestServer(int acceptCount = 4, int maximum = 100)
        : Acceptor<TestSocket>(0, Loopback(), 10, acceptCount, maximum, 100, 100, 100, 100, 100, 0, 0)
    {}
    ~TestServer() override { Stop(); }

    void OnThreadEnd(Runner*) override { ++runnersEnded; }
    bool PostAccept() override
    {
        if (failAccepts > 0) {
            --failAccepts;
            return false;
        }
        return Acceptor<TestSocket>::PostAccept();
    }
    void UseTransmitFile() { disconnectEx_ = nullptr; }

    std::atomic<int> runnersEnded{0};
    std::atomic<int> failAccepts{0};
};

}  // namespace KW::System::Net::Testing
