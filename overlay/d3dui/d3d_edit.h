// The edit box: the editor with input-method composition. Each edit owns an
// input context that it lends the game window while it has the focus; a
// composition (a Hangul syllable) stays under the caret until its result.
#pragma once

#include "overlay/d3dui/d3d_edit_core.h"

#include <imm.h>

class D3DEdit : public D3DEditCore {
public:
    D3DEdit() = default;
    ~D3DEdit() override;

    void OnSetFocus() override;
    void OnKillFocus() override;
    void SetText(const wchar_t* text) override;
    int DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    HRESULT DrawCaret(D3DWindowRenderer* renderer) override;
    // Create relative to the parent; a writable edit also makes its context.
    virtual bool CreateEdit(UINT32 style, const RECT& rect, D3DWindow* parent, int controlId);
    virtual HRESULT DrawComposition(D3DWindowRenderer* renderer);

    HIMC InputContext() const { return context_; }
    const std::wstring& Composition() const { return composition_; }

private:
    // The game window whose input context the edit borrows.
    static HWND GameWindow();
    void OnComposition(HIMC context, LPARAM flags);
    // The block over the caret's character, in the clip rectangle deflated
    // by one pixel left and right and `vertical` at top and bottom.
    RECT CaretBlock(int vertical);
    void RemovePendingComposition();

    HIMC context_ = nullptr;
    HIMC previous_ = nullptr;
    bool lent_ = false;
    std::wstring composition_;
};
