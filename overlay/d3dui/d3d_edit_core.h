// The single-line editor of the widget toolkit: caret and selection anchor,
// scrolling by whole characters, insert and overwrite typing, the clipboard
// and mouse selection. Measures come from Uniscribe, so mixed scripts and
// combining characters place the caret right.
#pragma once

#include "overlay/d3dui/d3d_script_string.h"
#include "overlay/d3dui/d3d_window.h"

// Sent to the parent's OnCommand.
enum : int { kEditChanged = 0x4000, kEditClicked = 0x4001 };
// Of the edit's own style word.
constexpr UINT32 kEditReadOnly = 0x400;

class D3DEditCore : public D3DWindow {
public:
    D3DEditCore();

    void OnSetFocus() override { RestartBlink(); }
    int OnLButtonDown(WPARAM keys, POINT& point) override;
    int OnLButtonUp(WPARAM keys, POINT& point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseMove(WPARAM keys, POINT& point) override;
    int DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual HRESULT DrawCaret(D3DWindowRenderer* renderer);

    void SetCaret(int position);
    void DeleteSelection();
    void Copy();
    void Paste();
    void RestartBlink();

    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    int FirstVisible() const { return firstVisible_; }
    bool InsertMode() const { return insertMode_; }
    bool CaretShown() const { return caretShown_; }
    bool ReadOnly() const { return (editStyle_ & kEditReadOnly) != 0; }
    UINT32 EditStyle() const { return editStyle_; }
    const std::wstring& EditedText() const { return edited_.Text(); }
    // The caret blink period, read once when the library loads.
    static UINT BlinkPeriod();

protected:
    // x of a character's leading edge from the start of the text, or of its
    // trailing edge; at the end of the text both are the text's width.
    int LeadingX(int character);
    int TrailingX(int character);
    // The character under x, relative to the edit; false when Uniscribe fails.
    bool CharacterAt(int x, int* character, int* trailing);
    void Notify(int code);
    // The font goes into the text only when it changed, so a frame does not
    // re-analyse the text.
    D3DFont* PrepareFont();
    int TextLength() const { return static_cast<int>(edited_.Text().size()); }
    // The text's left edge on screen: the clip rectangle's left + 1.
    int TextOrigin(const RECT& clip) { return clip.left + 1 - LeadingX(firstVisible_); }

    int anchor_ = 0;
    int caret_ = 0;
    int firstVisible_ = 0;
    bool insertMode_ = true;
    bool caretShown_ = true;
    bool selecting_ = false;
    D3DScriptString edited_;
    DWORD blinkTime_;
    UINT32 editStyle_ = 8;
};
