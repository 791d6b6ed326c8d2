#include "framework/threading/ticket_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KW::System::Threading::TicketTable;

namespace {

// The messages that reach a message-only window of this thread, in order.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Posted> Drain(HWND window)
{
    std::vector<Posted> got;
    MSG msg;
    while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE))
        got.push_back({msg.message, msg.wParam, msg.lParam});
    return got;
}

}  // namespace

// A posted value is named by its ticket once; a forged ticket (0, a pointer, one
// never filed) and a ticket already taken name nothing.
TEST(TicketTable, PostedValuesAreTakenOnceByTheirTicketOnly)
{
    HWND window = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    TicketTable<std::wstring> table;
    const std::wstring text = L"first";
    ASSERT_TRUE(table.Post(window, WM_APP + 1, text, 7));
    ASSERT_TRUE(table.Post(window, WM_APP + 2, L"second", 9, true));
    const std::vector<Posted> got = Drain(window);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].lParam, 7);
    EXPECT_EQ(got[1].wParam, 9u);
    std::wstring value;
    for (UINT_PTR forged : {UINT_PTR(0), reinterpret_cast<UINT_PTR>(&text), UINT_PTR(got[0].wParam + 12345)})
        EXPECT_FALSE(table.Take(forged, value));
    EXPECT_TRUE(table.Take(got[0].wParam, value));
    EXPECT_EQ(value, L"first");
    EXPECT_FALSE(table.Take(got[0].wParam, value));
    EXPECT_TRUE(table.Take(UINT_PTR(got[1].lParam), value));
    EXPECT_EQ(value, L"second");
    // A post that fails files nothing; a filed value dropped is gone.
    ::DestroyWindow(window);
    EXPECT_FALSE(table.Post(window, WM_APP + 1, L"lost", 0));
    const UINT_PTR dropped = table.File(L"dropped");
    EXPECT_NE(dropped, 0u);
    table.Drop(dropped);
    EXPECT_FALSE(table.Take(dropped, value));
}
