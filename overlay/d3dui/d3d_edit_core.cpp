#include "overlay/d3dui/d3d_edit_core.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

const UINT g_blinkPeriod = GetCaretBlinkTime();

bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

}  // namespace

UINT D3DEditCore::BlinkPeriod()
{
    return g_blinkPeriod;
}

D3DEditCore::D3DEditCore() : D3DWindow(kEditKind), blinkTime_(D3DTickCount()) {}

int D3DEditCore::LeadingX(int character)
{
    int x = 0;
    edited_.CPToX(character, false, &x);
    return x;
}

int D3DEditCore::TrailingX(int character)
{
    if (character >= TextLength())
        return LeadingX(character);
    int x = 0;
    edited_.CPToX(character, true, &x);
    return x;
}

bool D3DEditCore::CharacterAt(int x, int* character, int* trailing)
{
    PrepareFont();
    return edited_.XToCP(x + LeadingX(firstVisible_), character, trailing);
}

D3DFont* D3DEditCore::PrepareFont()
{
    D3DFont* font = GetFont();
    if (font && font != edited_.Font())
        edited_.SetFont(font);
    return font;
}

void D3DEditCore::Notify(int code)
{
    if (parent_)
        parent_->OnCommand(controlId_, code, true);
}

void D3DEditCore::RestartBlink()
{
    caretShown_ = true;
    blinkTime_ = D3DTickCount();
}

void D3DEditCore::SetCaret(int p)
{
    PrepareFont();
    int width = Width() - 4;
    int old = caret_;
    caret_ = p;
    int firstX = LeadingX(firstVisible_);
    if (LeadingX(p) < firstX) {
        firstVisible_ = p;
    } else if (TrailingX(p) > firstX + width) {
        int e = TrailingX(p) - width;
        int character = 0, trailing = 0;
        if (edited_.XToCP(e, &character, &trailing))
            firstVisible_ = character + (LeadingX(character) < e ? 1 : 0);
    }
    if (firstVisible_ != 0 && p < old)
        --firstVisible_;
}

void D3DEditCore::DeleteSelection()
{
    int low = std::min(anchor_, caret_), high = std::max(anchor_, caret_);
    SetCaret(low);
    anchor_ = caret_;
    for (int i = low; i < high; ++i)
        edited_.Delete(low);
}

void D3DEditCore::Copy()
{
    int low = std::min(anchor_, caret_), high = std::max(anchor_, caret_);
    if (low == high || !OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    std::wstring selected = edited_.Text().substr(low, high - low);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (selected.size() + 1) * sizeof(wchar_t));
    if (void* bytes = block ? GlobalLock(block) : nullptr) {
        memcpy(bytes, selected.c_str(), (selected.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block))
            GlobalFree(block);
    } else if (block) {
        GlobalFree(block);
    }
    CloseClipboard();
}

void D3DEditCore::Paste()
{
    DeleteSelection();
    if (!OpenClipboard(nullptr))
        return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            std::wstring pasted(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
            edited_.Insert(caret_, pasted);
            SetCaret(caret_ + static_cast<int>(pasted.size()));
            anchor_ = caret_;
        }
    }
    CloseClipboard();
}

int D3DEditCore::OnKeyDown(UINT key, UINT, UINT)
{
    if (ReadOnly())
        return 1;
    bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    switch (key) {
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        return 1;
    case VK_END: SetCaret(TextLength()); break;
    case VK_HOME: SetCaret(0); break;
    case VK_LEFT:
        // There is no word move: Ctrl leaves the caret where it is.
        if (!ctrl && caret_ > 0)
            SetCaret(caret_ - 1);
        break;
    case VK_RIGHT:
        if (!ctrl && caret_ < TextLength())
            SetCaret(caret_ + 1);
        break;
    case VK_INSERT:
        if (ctrl) {
            Copy();
        } else if (shift) {
            Paste();
            Notify(kEditChanged);
        } else {
            insertMode_ = !insertMode_;
        }
        return 1;
    case VK_DELETE:
        if (anchor_ != caret_) {
            DeleteSelection();
            Notify(kEditChanged);
        } else if (caret_ < TextLength()) {
            edited_.Delete(caret_);
            Notify(kEditChanged);
        }
        RestartBlink();
        return 1;
    default:
        return 0;
    }
    if (!shift)
        anchor_ = caret_;
    RestartBlink();
    return 1;
}

int D3DEditCore::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_CHAR)
        return D3DWindow::DispatchMessage(message, wParam, lParam);
    if (ReadOnly())
        return 1;
    wchar_t c = static_cast<wchar_t>(LOWORD(wParam));
    if (c >= 1 && c <= 29) {
        switch (c) {
        case 1:  // Ctrl+A
            if (anchor_ == caret_) {
                anchor_ = 0;
                firstVisible_ = 0;
                SetCaret(TextLength());
            }
            break;
        case 3: Copy(); break;
        case 24:
            Copy();
            DeleteSelection();
            Notify(kEditChanged);
            break;
        case 8: {
            bool deleted = anchor_ != caret_ || caret_ > 0;
            if (anchor_ != caret_) {
                DeleteSelection();
            } else if (caret_ > 0) {
                SetCaret(caret_ - 1);
                anchor_ = caret_;
                edited_.Delete(caret_);
            }
            RestartBlink();
            if (deleted)
                Notify(kEditChanged);
            break;
        }
        case 22:
            Paste();
            Notify(kEditChanged);
            break;
        default:
            break;
        }
        return 1;
    }
    DeleteSelection();
    if (!insertMode_ && caret_ < TextLength())
        edited_.Delete(caret_);
    edited_.InsertChar(caret_, c);
    SetCaret(caret_ + 1);
    anchor_ = caret_;
    RestartBlink();
    Notify(kEditChanged);
    return 1;
}

int D3DEditCore::OnLButtonDown(WPARAM, POINT& point)
{
    selecting_ = true;
    int character = 0, trailing = 0;
    bool placed = CharacterAt(point.x, &character, &trailing);
    if (placed) {
        SetCaret(character);
        anchor_ = caret_;
        RestartBlink();
    }
    Notify(kEditClicked);
    return placed ? 1 : 0;
}

int D3DEditCore::OnLButtonUp(WPARAM, POINT&)
{
    selecting_ = false;
    return 0;
}

int D3DEditCore::OnMouseMove(WPARAM, POINT& point)
{
    if (!selecting_)
        return 0;
    int character = 0, trailing = 0;
    if (CharacterAt(point.x, &character, &trailing)) {
        if (trailing && character < TextLength())
            ++character;
        SetCaret(character);
    }
    return 1;
}

HRESULT D3DEditCore::DrawBackground(D3DWindowRenderer* renderer)
{
    RECT r = rect_;
    GetClipRect(&r);
    renderer->FillRect(r, background_, false);
    D3DFont* font = PrepareFont();
    if (!font)
        return E_FAIL;
    int origin = TextOrigin(r);
    InflateRect(&r, -1, 0);
    HRESULT hr = S_OK;
    if (anchor_ != caret_) {
        RECT span = {origin + LeadingX(std::min(anchor_, caret_)), r.top + 2,
                     origin + LeadingX(std::max(anchor_, caret_)), r.bottom - 2};
        IntersectRect(&span, &span, &r);
        hr = renderer->FillRect(span, 0xff326ec8, true);
    }
    DWORD now = D3DTickCount();
    if (now - blinkTime_ >= BlinkPeriod()) {
        caretShown_ = !caretShown_;
        blinkTime_ = now;
    }
    std::wstring shown = edited_.Text().substr(std::min(firstVisible_, TextLength()));
    renderer->DrawText(font, shown.c_str(), &r, DT_VCENTER | DT_SINGLELINE, 0xff000000);
    InflateRect(&r, 1, 0);
    renderer->DrawHLine(r.top, r.left, r.right, 0xff000000, 1);
    renderer->DrawHLine(r.bottom - 1, r.left, r.right, 0xff000000, 1);
    renderer->DrawVLine(r.left, r.top, r.bottom, 0xff000000, 1);
    renderer->DrawVLine(r.right - 1, r.top, r.bottom, 0xff000000, 1);
    D3DFramework* framework = GetD3DFramework();
    if (framework && framework->FocusWindow() == this && caretShown_)
        DrawCaret(renderer);
    return hr;
}

HRESULT D3DEditCore::DrawCaret(D3DWindowRenderer* renderer)
{
    RECT clip = rect_;
    GetClipRect(&clip);
    int origin = TextOrigin(clip);
    int x = origin + LeadingX(caret_);
    RECT block = {x - 1, clip.top + 3, x + 1, clip.bottom - 3};
    if (!insertMode_) {
        block.left = x;
        block.right = origin + TrailingX(caret_);
    }
    HRESULT hr = renderer->FillRect(block, 0xff000000, true);
    D3DFont* font = GetFont();
    if (!insertMode_ && font && caret_ < TextLength()) {
        std::wstring under(1, edited_.Text()[caret_]);
        hr = renderer->DrawText(font, under.c_str(), &block, DT_VCENTER | DT_SINGLELINE, 0xffffffff);
    }
    return hr;
}
