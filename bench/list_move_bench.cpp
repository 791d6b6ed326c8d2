// Moving 1000 selected rows of a 10,000-row owner-drawn list, as a playlist
// drag does, beside inserting the same 1000 rows with their texts into an
// empty plain list view in the same run; best of several runs each.
// usage: list_move_bench
#include "bench/bench_util.h"

#include <algorithm>
#include <string>
#include <vector>

#include "player/ui/controls/yar_list_ctrl.h"

namespace {

// Every run builds a fresh owner-drawn list for each selection pattern, fills it untimed, selects
// kMoved rows from row 4000 on and times MoveSelectedItems alone. It then times Fill on a plain
// list, which gives the reference cost. Text supplies the captions of both lists and also the
// expected caption when main checks that the move took place. The verdict divides the best move by
// the best insert.
constexpr int kRows = 10000;
constexpr int kMoved = 1000;
constexpr int kRuns = 5;
constexpr double kGoal = 3.0;

// Column 0 contains the row number, so its text alone identifies a row after a move; the other
// column repeats every 60 rows.
std::wstring Text(int row, int column)
{
    if (column == 0)
        return L"Track " + std::to_wstring(row) + L" - a fairly long title.mp3";
    return L"3:" + std::to_wstring(row % 60);
}

void AddColumns(CListCtrl& list)
{
    list.InsertColumn(0, L"name", LVCFMT_LEFT, 200);
    list.InsertColumn(1, L"time", LVCFMT_RIGHT, 60);
}

// Appends at the end of the list, so text numbers and list indexes may differ: Fill(plain, 4000,
// 1000) puts texts 4000 to 4999 at rows 0 to 999.
void Fill(CListCtrl& list, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        const int row = list.InsertItem(list.GetItemCount(), Text(first + i, 0).c_str());
        list.SetItemText(row, 1, Text(first + i, 1).c_str());
    }
}

}  // namespace

int main()
{
    CWnd parent;
    if (!parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, nullptr,
                         nullptr))
        return bench::CannotRun("no parent window");
    const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;
    // A block of rows picked with Shift, and rows picked one by one with Ctrl.
    const struct {
        const char* name;
        int spacing;
    } selections[] = {{"a block", 1}, {"every third row", 3}};
    std::vector<double> moves[2], inserts;
    for (int run = 0; run < kRuns; ++run) {
        for (int s = 0; s < 2; ++s) {
            CYarListCtrl owner;
            owner.Create(style, CRect(0, 0, 400, 600), &parent, 1);
            AddColumns(owner);
            owner.SetRedraw(FALSE);
            Fill(owner, 0, kRows);
            owner.SetRedraw(TRUE);
            // With spacing 3 the last selected row is 4000 + 999 * 3 = 6997, still below kRows.
            for (int i = 0; i < kMoved; ++i)
                owner.SetItemState(4000 + i * selections[s].spacing, LVIS_SELECTED, LVIS_SELECTED);
            bench::Stopwatch move;
            owner.MoveSelectedItems(100);
            moves[s].push_back(move.Ms());
            // Both patterns start at row 4000, so its caption must be at row 100 after the move;
            // otherwise the time just taken would measure nothing.
            if (owner.GetItemText(100, 0) != Text(4000, 0).c_str())
                return bench::CannotRun("the rows did not move");
            owner.DestroyWindow();
        }

        CListCtrl plain;
        plain.Create(style, CRect(0, 0, 400, 600), &parent, 2);
        AddColumns(plain);
        bench::Stopwatch insert;
        plain.SetRedraw(FALSE);
        Fill(plain, 4000, kMoved);
        plain.SetRedraw(TRUE);
        inserts.push_back(insert.Ms());
        plain.DestroyWindow();
    }
    const double reference = *std::min_element(inserts.begin(), inserts.end());
    bench::Table table("Moving 1000 selected rows of 10,000 (owner-drawn list)");
    table.Row("insert 1000 rows into an empty plain list", bench::Spread(inserts));
    for (int s = 0; s < 2; ++s) {
        const double best = *std::min_element(moves[s].begin(), moves[s].end());
        const double ratio = reference > 0 ? best / reference : 0;
        table.Row(bench::Format("move %s of 1000 rows", selections[s].name), bench::Spread(moves[s]));
        table.Row("  best move / best insert", bench::Format("%.2f x", ratio), bench::Format("<= %.1f x", kGoal),
                  bench::Verdict(ratio <= kGoal));
    }
    table.Print();
    parent.DestroyWindow();
    return 0;
}
