// The test server's Winsock header must come before windows.h.
#include "splitters/testing/http_server.h"
#include "splitters/base/async_url_reader.h"
#include "splitters/testing/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::Bytes;
using testing_support::LocalHttpServer;

namespace {
// Owns one reference to a reader for the length of a test. Release can be called early to time or
// check the teardown; the destructor then finds a null pointer and does nothing.
struct UrlReaderRef {
    explicit UrlReaderRef(const std::wstring& url) : reader(new CAsyncUrlReader(url.c_str(), &hr))
    {
        // A base-class object starts with a reference count of zero, so this takes the one
        // reference that Release gives back, which destroys the reader.
        reader->NonDelegatingAddRef();
    }
    ~UrlReaderRef() { Release(); }
    void Release()
    {
        if (reader)
            reader->NonDelegatingRelease();
        reader = nullptr;
    }
    CAsyncUrlReader* operator->() const { return reader; }
    // Must stay declared before reader: members are initialised in this order, and the reader's
    // constructor writes its result here. The other way round, E_UNEXPECTED would overwrite that
    // result.
    HRESULT hr = E_UNEXPECTED;
    CAsyncUrlReader* reader;
};

bool FileExists(const CStringW& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Waits (bounded) until the download has ended.
bool WaitEnded(CAsyncUrlReader* r)
{
    // 500 rounds of 10 ms give the download at least 5 seconds.
    for (int i = 0; i < 500 && !r->DownloadEnded(); i++)
        Sleep(10);
    // Asked once more, so that an end during the last sleep still counts.
    return r->DownloadEnded();
}
}  // namespace

// The scheme is matched without regard to case and only at the start, so a file merely named
// http.avi is no address; null is answered with false.
TEST(UrlReader, SchemeSelection)
{
    EXPECT_TRUE(IsHttpAddress(L"http://a/b"));
    EXPECT_TRUE(IsHttpAddress(L"HtTp://a/b"));
    EXPECT_FALSE(IsHttpAddress(L"https://a/b"));
    EXPECT_FALSE(IsHttpAddress(L"ftp://a/b"));
    EXPECT_FALSE(IsHttpAddress(L"C:\\http.avi"));
    EXPECT_FALSE(IsHttpAddress(nullptr));
}

TEST(UrlReader, DownloadsWhileReadingAndCleansUp)
{
    LocalHttpServer::Response response;
    response.body = Bytes(20000, 7);
    // The server stops after 5000 of the 20000 bytes until Release, which keeps the first half of
    // the test in a known, partly downloaded state.
    response.sendBeforeHold = 5000;
    LocalHttpServer server(response);

    CStringW temp;
    {
        UrlReaderRef r(server.Url());
        ASSERT_EQ(r.hr, S_OK);
        temp = r->TempPath();
        ASSERT_TRUE(FileExists(temp));
        EXPECT_EQ(CStringW(r->GetCurrentPath()), temp);

        LONGLONG total = 0, available = 0;
        r->Length(&total, &available);
        EXPECT_EQ(total, 20000);  // the length the server announced
        // Some data must be there as soon as the constructor returns, but no more than the server
        // has let out.
        EXPECT_GT(available, 0);
        EXPECT_LE(available, 5000);
        BYTE buf[16] = {};
        EXPECT_EQ(r->SyncRead(19000, 16, buf), E_FAIL);  // not downloaded yet: no waiting

        server.Release();
        ASSERT_TRUE(WaitEnded(r.reader));
        r->Length(&total, &available);
        EXPECT_EQ(total, 20000);
        EXPECT_EQ(available, 20000);
        ASSERT_EQ(r->SyncRead(19000, 16, buf), S_OK);
        // The body counts up from 7 and wraps at 256, so offset 19000 holds 19007 mod 256 = 63.
        EXPECT_EQ(buf[0], static_cast<BYTE>(7 + 19000));
    }
    EXPECT_FALSE(FileExists(temp));
}

TEST(UrlReader, ServerClosingEarlyEndsTheStreamAtWhatCame)
{
    LocalHttpServer::Response response;
    response.body = Bytes(30000);
    response.sendBeforeHold = 12000;
    response.closeAtHold = true;
    LocalHttpServer server(response);
    UrlReaderRef r(server.Url());
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_TRUE(WaitEnded(r.reader));
    LONGLONG total = 0, available = 0;
    r->Length(&total, &available);
    EXPECT_EQ(available, 12000);
    EXPECT_EQ(total, 12000);  // complete at what was received
}

TEST(UrlReader, UnannouncedLengthIsAGrowingStream)
{
    LocalHttpServer::Response response;
    response.body = Bytes(9000);
    response.announceLength = false;
    response.sendBeforeHold = 4096;
    LocalHttpServer server(response);
    UrlReaderRef r(server.Url());
    ASSERT_EQ(r.hr, S_OK);
    // Starts at -1 so that the 0 expected below, meaning a length not yet known, must have been
    // written by Length.
    LONGLONG total = -1, available = 0;
    r->Length(&total, &available);
    EXPECT_EQ(total, 0);
    EXPECT_GT(available, 0);
    server.Release();
    ASSERT_TRUE(WaitEnded(r.reader));
    r->Length(&total, &available);
    EXPECT_EQ(total, 9000);
    EXPECT_EQ(available, 9000);
}

TEST(UrlReader, RefusedOrUnreachableFails)
{
    LocalHttpServer::Response missing;
    missing.status = 404;
    LocalHttpServer server(missing);
    {
        UrlReaderRef r(server.Url());
        EXPECT_EQ(r.hr, E_FAIL);
        EXPECT_TRUE(r->TempPath().IsEmpty());
    }
    // A port nobody listens on: bind one, close it, then ask.
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The zeroed address leaves the port at 0, which lets bind pick a free one; getsockname then
    // tells which it was.
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closesocket(s);
    wchar_t url[64];
    swprintf(url, 64, L"http://127.0.0.1:%d/x", ntohs(addr.sin_port));
    UrlReaderRef r(url);
    EXPECT_EQ(r.hr, E_FAIL);
}

TEST(UrlReader, ReleaseDuringAStalledDownloadReturns)
{
    LocalHttpServer::Response response;
    response.body = Bytes(50000);
    response.sendBeforeHold = 4096;
    LocalHttpServer server(response);
    UrlReaderRef r(server.Url());
    ASSERT_EQ(r.hr, S_OK);
    // Copied now, because the reader is gone when the file is checked for at the end.
    CStringW temp = r->TempPath();
    DWORD begin = GetTickCount();
    r.Release();  // the worker notices the stop between receive time-outs
    // The server is never released here, so the teardown has to end the transfer itself. The
    // unsigned difference stays right when the tick count wraps.
    EXPECT_LT(GetTickCount() - begin, 5000u);
    EXPECT_FALSE(FileExists(temp));
}
