#include "overlay/d3dui/d3d_edit.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/testing/draw_checks.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public D3DWindow {
public:
    Recorder() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool bubble) override
    {
        codes.push_back(code);
        EXPECT_EQ(id, 0x77);
        EXPECT_TRUE(bubble);
        return 1;
    }
    int Count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int> codes;
};

// The framework of the game window the edits lend their context to.
class GameFramework : public FakeFramework {
public:
    GameFramework() : window_(HiddenTestWindow(L"vaz_edit_game")) {}
    ~GameFramework() override { DestroyWindow(window_); }
    HWND QueryFocusWindow() override { return window_; }

private:
    HWND window_;
};

enum Modifier { kNone = 0, kShift = 1, kCtrl = 2 };

void HoldModifiers(int modifiers)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = (modifiers & kShift) ? 0x80 : 0;
    state[VK_CONTROL] = (modifiers & kCtrl) ? 0x80 : 0;
    SetKeyboardState(state);
}

// One step of a sequence: a character, a key with modifiers, or a new text.
struct Step {
    wchar_t c;
    UINT key;
    int modifiers;
    const wchar_t* text = nullptr;
};
Step Ch(wchar_t c) { return {c, 0, kNone}; }
Step Key(UINT key, int modifiers = kNone) { return {0, key, modifiers}; }
Step Set(const wchar_t* text) { return {0, 0, kNone, text}; }

class D3DEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetD3DTickSource([]() -> DWORD { return 1000; });
        parent.CreateAt(nullptr, 0, 0, 400, 100, 1, nullptr);
        ASSERT_TRUE(edit.CreateEdit(9, RECT{10, 10, 110, 30}, &parent, 0x77));
    }
    void TearDown() override
    {
        HoldModifiers(kNone);
        SetD3DTickSource(nullptr);
    }
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            HoldModifiers(s.modifiers);
            if (s.text)
                edit.SetText(s.text);
            else if (s.key)
                edit.DispatchMessage(WM_KEYDOWN, s.key, 0);
            else
                edit.DispatchMessage(WM_CHAR, s.c, 0);
        }
        HoldModifiers(kNone);
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            Run({Ch(c)});
    }

    GameFramework framework;
    Recorder parent;
    D3DEdit edit;
};

TEST_F(D3DEditTest, KeyAndCharacterSequences)
{
    struct Case {
        const char* name;
        std::wstring typed;
        std::vector<Step> steps;
        std::wstring text;
        int caret, anchor, changes;
    } cases[] = {
        {"select all by Shift+End, then replace", L"ab", {Key(VK_HOME), Key(VK_END, kShift), Ch(L'c')}, L"c", 1, 1, 1},
        {"overwrite in the middle, append at the end", L"abc",
         {Key(VK_HOME), Key(VK_RIGHT), Key(VK_INSERT), Ch(L'x'), Key(VK_END), Ch(L'y')}, L"axcy", 4, 4, 2},
        {"Ctrl+arrows stay", L"abc", {Key(VK_LEFT, kCtrl), Key(VK_HOME), Key(VK_RIGHT, kCtrl)}, L"abc", 0, 0, 0},
        {"Shift+Left selects one", L"abc", {Key(VK_LEFT, kShift)}, L"abc", 2, 3, 0},
        {"Backspace at 0 does nothing", L"ab", {Key(VK_HOME), Ch(8)}, L"ab", 0, 0, 0},
        {"Backspace deletes left", L"ab", {Ch(8)}, L"a", 1, 1, 1},
        {"Backspace deletes a selection", L"abc", {Key(VK_LEFT, kShift), Key(VK_LEFT, kShift), Ch(8)}, L"a", 1, 1, 1},
        {"Delete at the end does nothing", L"ab", {Key(VK_DELETE)}, L"ab", 2, 2, 0},
        {"Delete of the last character reports it", L"a", {Key(VK_HOME), Key(VK_DELETE)}, L"", 0, 0, 1},
        {"Ctrl+A selects everything", L"abc", {Key(VK_HOME), Ch(1)}, L"abc", 3, 0, 0},
        {"Ctrl+A keeps a selection", L"abc", {Key(VK_LEFT, kShift), Ch(1)}, L"abc", 2, 3, 0},
        {"control characters are ignored", L"ab", {Ch(13), Ch(27), Ch(9), Ch(29), Key(VK_TAB), Key(VK_UP)}, L"ab", 2, 2, 0},
        {"30 and above are typed", L"", {Ch(30), Ch(L'\u00e9')}, L"\x1e\u00e9", 2, 2, 2},
        {"a shorter text set over a selection, then copy and type", L"abcdef",
         {Key(VK_LEFT, kShift), Set(L"xy"), Ch(3), Ch(L'z')}, L"xyz", 3, 3, 1},
        {"a text set with the caret at 0", L"abc", {Key(VK_HOME), Set(L"uvw"), Key(VK_LEFT, kShift), Ch(24)},
         L"uv", 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetText(L"");
        Run({Key(VK_HOME)});
        if (!edit.InsertMode())
            Run({Key(VK_INSERT)});
        Type(c.typed);
        parent.codes.clear();
        Run(c.steps);
        EXPECT_EQ(edit.EditedText(), c.text);
        EXPECT_EQ(edit.Caret(), c.caret);
        EXPECT_EQ(edit.Anchor(), c.anchor);
        EXPECT_EQ(parent.Count(kEditChanged), c.changes);
    }
}

TEST_F(D3DEditTest, OtherKeysGoOnToTheOwnerAndAReadOnlyEditTakesNothing)
{
    EXPECT_EQ(edit.OnKeyDown(VK_F5, 0, 0), 0);
    EXPECT_EQ(edit.OnKeyDown(VK_HOME, 0, 0), 1);

    D3DEdit readOnly;
    ASSERT_TRUE(readOnly.CreateEdit(0x401, RECT{10, 40, 110, 60}, &parent, 0x77));
    EXPECT_EQ(readOnly.InputContext(), nullptr);
    readOnly.SetText(L"abc");
    EXPECT_EQ(readOnly.OnKeyDown(VK_DELETE, 0, 0), 1);
    EXPECT_EQ(readOnly.DispatchMessage(WM_CHAR, L'x', 0), 1);
    EXPECT_EQ(readOnly.DispatchMessage(WM_CHAR, 8, 0), 1);
    EXPECT_EQ(readOnly.EditedText(), L"abc");
    POINT p = {1, 5};
    parent.codes.clear();
    EXPECT_EQ(readOnly.OnLButtonDown(0, p), 1);
    EXPECT_EQ(parent.codes, std::vector<int>{kEditClicked});
}

TEST_F(D3DEditTest, TypingChangesTheEditedTextButNotTheWindowText)
{
    edit.SetText(L"set");
    Run({Key(VK_END)});
    Type(L"!");
    EXPECT_EQ(edit.EditedText(), L"set!");
    EXPECT_EQ(edit.GetText(), L"set");
}

TEST_F(D3DEditTest, AWideTextScrollsByWholeCharactersAndLeftShowsOneMore)
{
    std::wstring text(40, L'W');
    Type(text);  // each character scrolls the field as it goes
    int first = edit.FirstVisible();
    ASSERT_GT(first, 0);
    int x = 0, firstX = 0;
    // The caret's character ends at the right edge: the next one would not fit.
    D3DScriptString measure(framework.GetDefaultFont(), text);
    measure.CPToX(40, false, &x);
    measure.CPToX(first, false, &firstX);
    EXPECT_LE(x - firstX, edit.Width() - 4);
    measure.CPToX(first - 1, false, &firstX);
    EXPECT_GT(x - firstX, edit.Width() - 4);

    Run({Key(VK_LEFT)});
    EXPECT_EQ(edit.FirstVisible(), first - 1);
    Run({Key(VK_HOME)});
    EXPECT_EQ(edit.FirstVisible(), 0);
    Run({Key(VK_END)});
    EXPECT_EQ(edit.FirstVisible(), first);
}

TEST_F(D3DEditTest, ClipboardRoundTripOfKoreanText)
{
    Type(L"한국어 text");
    Run({Ch(1), Ch(3), Key(VK_END), Ch(22)});
    EXPECT_EQ(edit.EditedText(), L"한국어 text한국어 text");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)), L"한국어 text");
    GlobalUnlock(data);
    CloseClipboard();

    // Cut and the Insert-key forms: Ctrl+Insert copies, Shift+Insert pastes.
    Run({Key(VK_HOME), Key(VK_RIGHT, kShift), Key(VK_RIGHT, kShift), Ch(24)});
    EXPECT_EQ(edit.EditedText(), L"어 text한국어 text");
    Run({Key(VK_END), Key(VK_INSERT, kShift)});
    EXPECT_EQ(edit.EditedText(), L"어 text한국어 text한국");
    Run({Key(VK_HOME), Key(VK_RIGHT, kShift), Key(VK_INSERT, kCtrl), Key(VK_END)});
    parent.codes.clear();
    Run({Key(VK_INSERT, kShift)});
    EXPECT_EQ(edit.EditedText(), L"어 text한국어 text한국어");
    EXPECT_EQ(parent.Count(kEditChanged), 1);
}

TEST_F(D3DEditTest, MousePlacesTheCaretAndDragsTheSelection)
{
    Type(L"abcdef");
    int x2 = 0, x4 = 0;
    D3DScriptString measure(framework.GetDefaultFont(), L"abcdef");
    measure.CPToX(2, false, &x2);
    measure.CPToX(4, true, &x4);
    parent.codes.clear();
    POINT press = {x2 + 1, 5};
    EXPECT_EQ(edit.OnLButtonDown(0, press), 1);
    EXPECT_EQ(edit.Caret(), 2);
    EXPECT_EQ(edit.Anchor(), 2);
    EXPECT_EQ(parent.codes, std::vector<int>{kEditClicked});
    POINT drag = {x4 - 1, 5};  // the right half of 'e' takes the position after it
    EXPECT_EQ(edit.OnMouseMove(MK_LBUTTON, drag), 1);
    EXPECT_EQ(edit.Caret(), 5);
    EXPECT_EQ(edit.Anchor(), 2);
    edit.OnLButtonUp(0, drag);
    EXPECT_EQ(edit.OnMouseMove(0, press), 0);
    EXPECT_EQ(edit.Caret(), 5);
}

TEST_F(D3DEditTest, DrawingShowsSelectionUnderBlackTextAndTheCaretBlinks)
{
    Type(L"abc");
    Run({Key(VK_LEFT, kShift)});
    framework.SetFocus(&edit);
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    EXPECT_EQ(edit.DrawBackground(&r), S_OK);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 7u);  // field, selection, the four frame lines, caret
    EXPECT_EQ(fills[0].colour, 0xffffffffu);
    EXPECT_EQ(fills[1].colour, 0xff326ec8u);
    EXPECT_EQ(fills.back().colour, 0xff000000u);  // the caret, two pixels wide
    EXPECT_EQ(fills.back().rect.right - fills.back().rect.left, 2);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"abc");
    EXPECT_EQ(texts[0].colour, 0xff000000u);
    EXPECT_EQ(texts[0].format, 0x24u);

    SetD3DTickSource([]() -> DWORD { return 1000 + 5000; });  // a blink period later
    r.calls.clear();
    edit.DrawBackground(&r);
    EXPECT_FALSE(edit.CaretShown());
    EXPECT_EQ(r.CallsOf("fill").size(), 6u);  // no caret in the hidden phase
}

TEST_F(D3DEditTest, OverwriteCaretIsABlockWithTheCharacterInWhite)
{
    Type(L"abc");
    Run({Key(VK_HOME), Key(VK_INSERT)});
    framework.SetFocus(&edit);
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    edit.DrawBackground(&r);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 6u);
    int xa = 0;
    D3DScriptString measure(framework.GetDefaultFont(), L"abc");
    measure.CPToX(0, true, &xa);
    EXPECT_EQ(fills.back().rect.right - fills.back().rect.left, xa);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, L"a");
    EXPECT_EQ(texts[1].colour, 0xffffffffu);
}

}  // namespace

namespace {

// The composition a Korean input method would hold, put into the edit's own
// context (the one the game window has while the edit is focused); the
// composition messages are then sent as the game window would pass them on.
class D3DEditImeTest : public D3DEditTest {
protected:
    void SetUp() override
    {
        D3DEditTest::SetUp();
        ASSERT_NE(edit.InputContext(), nullptr);
        framework.SetFocus(&edit);
        ASSERT_EQ(ImmGetContext(framework.QueryFocusWindow()), edit.InputContext());
    }
    bool Compose(const wchar_t* text)
    {
        DWORD bytes = static_cast<DWORD>(wcslen(text) * sizeof(wchar_t));
        return ImmSetCompositionStringW(edit.InputContext(), SCS_SETSTR, const_cast<wchar_t*>(text), bytes, nullptr, 0);
    }
    // The input method turns the composition into the result string.
    bool Complete() { return ImmNotifyIME(edit.InputContext(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0); }
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return edit.DispatchMessage(message, wParam, lParam);
    }
};

TEST_F(D3DEditImeTest, TheEditLendsItsContextWhileFocusedAndGivesItBack)
{
    HWND game = framework.QueryFocusWindow();
    D3DEdit other;
    ASSERT_TRUE(other.CreateEdit(9, RECT{10, 40, 110, 60}, &parent, 0x77));
    framework.SetFocus(&other);
    EXPECT_EQ(ImmGetContext(game), other.InputContext());
    framework.SetFocus(&parent);
    HIMC original = ImmGetContext(game);
    EXPECT_NE(original, other.InputContext());
    EXPECT_NE(original, edit.InputContext());
}

TEST_F(D3DEditImeTest, ASyllableIsComposedUnderTheCaretThenInsertedOnce)
{
    Type(L"ab");
    Run({Key(VK_LEFT)});
    // Wine keeps the strings only when an input method is there to take them.
    if (!Compose(L"\u314e"))
        GTEST_SKIP() << "no input method takes composition strings here";
    parent.codes.clear();
    EXPECT_EQ(Send(WM_IME_STARTCOMPOSITION), 1);
    EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR), 1);
    EXPECT_EQ(edit.EditedText(), L"a\u314eb");
    EXPECT_EQ(edit.Caret(), 1);  // the composition stays under the caret
    ASSERT_TRUE(Compose(L"\ud55c"));
    Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(edit.EditedText(), L"a\ud55cb");
    EXPECT_EQ(edit.Composition(), L"\ud55c");

    // Drawn white on a black block while the caret is shown.
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    edit.DrawBackground(&r);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, L"\ud55c");
    EXPECT_EQ(texts[1].colour, 0xffffffffu);
    EXPECT_EQ(r.CallsOf("fill").back().colour, 0xff000000u);

    ASSERT_TRUE(Complete());
    Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    EXPECT_EQ(edit.EditedText(), L"a\ud55cb");
    EXPECT_EQ(edit.Caret(), 2);
    EXPECT_TRUE(edit.Composition().empty());
    EXPECT_EQ(parent.Count(kEditChanged), 3);
    EXPECT_EQ(Send(WM_IME_ENDCOMPOSITION), 1);
    EXPECT_EQ(edit.EditedText(), L"a\ud55cb");  // nothing pending any more
}

TEST_F(D3DEditImeTest, CancellingOrLosingTheFocusEndsAComposition)
{
    Type(L"abc");
    Run({Key(VK_HOME), Key(VK_INSERT)});  // overwrite
    if (!Compose(L"\u314e"))
        GTEST_SKIP() << "no input method takes composition strings here";
    Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(edit.EditedText(), L"\u314ebc");
    ASSERT_TRUE(Compose(L"\ud55c"));
    Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(edit.EditedText(), L"\ud55cbc");  // overwriting took one character, once
    Send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(edit.EditedText(), L"bc");

    Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(edit.Composition(), L"\ud55c");
    framework.SetFocus(&parent);  // the composition is forgotten, its character stays
    EXPECT_TRUE(edit.Composition().empty());
    EXPECT_EQ(edit.EditedText(), L"\ud55cc");
    EXPECT_EQ(Send(WM_IME_NOTIFY, IMN_SETOPENSTATUS), 1);
    EXPECT_EQ(Send(WM_INPUTLANGCHANGE), 1);
}

}  // namespace
