#include "overlay/d3dui/d3d_edit.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_window_renderer.h"

using KW::System::Threading::Sync::ScopedLock;

D3DEdit::~D3DEdit()
{
    if (lent_)
        ImmAssociateContext(GameWindow(), previous_);
    if (context_)
        ImmDestroyContext(context_);
}

HWND D3DEdit::GameWindow()
{
    D3DFramework* framework = GetD3DFramework();
    return framework ? framework->QueryFocusWindow() : nullptr;
}

bool D3DEdit::CreateEdit(UINT32 style, const RECT& rect, D3DWindow* parent, int controlId)
{
    if (!Create(parent, &rect, controlId, nullptr))
        return false;
    editStyle_ = style;
    if (style & kEditReadOnly)
        return true;
    context_ = ImmCreateContext();
    return context_ != nullptr;
}

void D3DEdit::OnSetFocus()
{
    // A second focus without a loss in between keeps the context first saved.
    if (!ReadOnly() && context_ && !lent_) {
        previous_ = ImmAssociateContext(GameWindow(), context_);
        lent_ = true;
    }
    RestartBlink();
}

void D3DEdit::OnKillFocus()
{
    if (ReadOnly())
        return;
    if (lent_)
        ImmAssociateContext(GameWindow(), previous_);
    lent_ = false;
    previous_ = nullptr;
    composition_.clear();
}

void D3DEdit::SetText(const wchar_t* text)
{
    ScopedLock lock(this);
    edited_.SetText(text ? text : L"");
    text_ = text ? text : L"";
    // The old caret and selection may lie past the new end; the caret goes
    // to the end of the new text, with nothing selected.
    composition_.clear();
    caret_ = anchor_ = firstVisible_ = 0;
    SetCaret(TextLength());
    anchor_ = caret_;
}

void D3DEdit::RemovePendingComposition()
{
    if (!composition_.empty())
        edited_.Delete(caret_);
}

void D3DEdit::OnComposition(HIMC context, LPARAM flags)
{
    wchar_t buffer[256];
    auto read = [&](DWORD which) {
        LONG bytes = ImmGetCompositionStringW(context, which, buffer, sizeof(buffer));
        return bytes > 0 ? std::wstring(buffer, bytes / sizeof(wchar_t)) : std::wstring();
    };
    if (flags & GCS_RESULTSTR) {
        std::wstring result = read(GCS_RESULTSTR);
        if (!result.empty()) {
            RemovePendingComposition();
            edited_.Insert(caret_, result);
            SetCaret(caret_ + static_cast<int>(result.size()));
            anchor_ = caret_;
            Notify(kEditChanged);
            composition_.clear();
        }
    }
    if (flags & GCS_COMPSTR) {
        std::wstring composing = read(GCS_COMPSTR);
        if (!composing.empty()) {
            bool pending = !composition_.empty();
            RemovePendingComposition();
            composition_ = composing;
            DeleteSelection();
            // Overwriting takes the character under the caret once, when the
            // composition starts; later updates only replace the composition.
            if (!insertMode_ && !pending && caret_ < TextLength())
                edited_.Delete(caret_);
            edited_.Insert(caret_, composition_);
            Notify(kEditChanged);
        }
    }
}

int D3DEdit::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IME_COMPOSITION: {
        if (ReadOnly())
            return 1;
        HWND game = GameWindow();
        HIMC context = ImmGetContext(game);
        if (!context)
            return 0;
        if ((lParam & GCS_CURSORPOS) && ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0) < 0) {
            ImmReleaseContext(game, context);
            return 0;
        }
        OnComposition(context, lParam);
        ImmReleaseContext(game, context);
        return 1;
    }
    case WM_IME_ENDCOMPOSITION:
        if (!ReadOnly())
            RemovePendingComposition();
        composition_.clear();
        return 1;
    case WM_IME_NOTIFY:
        if (wParam == IMN_SETOPENSTATUS)
            composition_.clear();
        return 1;
    case WM_INPUTLANGCHANGE:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_CHAR:
        return 1;
    default:
        return D3DEditCore::DispatchMessage(message, wParam, lParam);
    }
}

RECT D3DEdit::CaretBlock(int vertical)
{
    RECT r = rect_;
    GetClipRect(&r);
    int origin = TextOrigin(r);
    InflateRect(&r, -1, -vertical);
    return RECT{origin + LeadingX(caret_), r.top, origin + TrailingX(caret_), r.bottom};
}

HRESULT D3DEdit::DrawBackground(D3DWindowRenderer* renderer)
{
    HRESULT hr = D3DEditCore::DrawBackground(renderer);
    if (SUCCEEDED(hr) && !composition_.empty())
        return DrawComposition(renderer);
    return hr;
}

HRESULT D3DEdit::DrawCaret(D3DWindowRenderer* renderer)
{
    if (ReadOnly())
        return 0;
    if (composition_.empty())
        return D3DEditCore::DrawCaret(renderer);
    if (!GetFont())
        return E_FAIL;
    return renderer->FillRect(CaretBlock(2), 0xff000000, true);
}

HRESULT D3DEdit::DrawComposition(D3DWindowRenderer* renderer)
{
    if (ReadOnly() || composition_.empty())
        return 0;
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    RECT block = CaretBlock(0);
    return renderer->DrawText(font, composition_.c_str(), &block, DT_VCENTER | DT_SINGLELINE,
                              caretShown_ ? 0xffffffff : 0xff000000);
}
