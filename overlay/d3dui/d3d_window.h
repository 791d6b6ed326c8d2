// The base of every overlay widget: kind defaults, styles, absolute geometry,
// layout, hit tests, message dispatch and the default painting. A window is
// its own lock; parents never own their children.
#pragma once

#include "framework/threading/sync.h"
#include "overlay/d3dui/image_ref.h"

#include <windows.h>

#include <string>
#include <vector>

class D3DFont;
class D3DWindowRenderer;

enum D3DWindowKind : UINT32 {
    kRootKind = 0, kPlainKind, kStaticKind, kEditKind, kButtonKind, kSliderKind, kDialogKind,
    kListViewKind, kListBoxKind, kScrollBarKind, kMenuKind, kComboKind, kHeaderKind, kGroupKind,
};

enum D3DWindowStyle : UINT32 {
    kMovableFrame = 0x100000,
    kBorder = 0x200000,
    kChild = 0x400000,
    kTopmost = 0x800000,
    kVisible = 0x1000000,
    kCentreOnShow = 0x2000000,
    kWidgetFlagA = 0x4000000,
    kWidgetFlagB = 0x8000000,
    kCaption = 0x10000000,
    kDisabled = 0x20000000,
    kNoChildClip = 0x40000000,
};

constexpr int kCaptionHeight = 24;

class D3DWindow : public KW::System::Threading::Sync::CriticalSection {
public:
    explicit D3DWindow(UINT32 kind);
    ~D3DWindow() override;

    virtual bool Create(D3DWindow* parent, const RECT* rect, int controlId, const wchar_t* text);
    virtual bool CreateAt(D3DWindow* parent, int x, int y, int width, int height, int controlId,
                          const wchar_t* text);
    virtual bool SetImage(ImageRef image);
    virtual void RecalcLayout();
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void SetText(const wchar_t* text);
    virtual std::wstring GetText();
    virtual int OnLButtonDown(WPARAM keys, POINT& point) { return 0; }
    virtual int OnLButtonUp(WPARAM keys, POINT& point) { return 0; }
    virtual int OnLButtonDblClk(WPARAM keys, POINT& point) { return 0; }
    virtual int OnRButtonDown(WPARAM keys, POINT& point) { return 0; }
    virtual int OnRButtonUp(WPARAM keys, POINT& point) { return 0; }
    virtual int OnRButtonDblClk(WPARAM keys, POINT& point) { return 0; }
    virtual int OnMButtonDown(WPARAM keys, POINT& point) { return 0; }
    virtual int OnMButtonUp(WPARAM keys, POINT& point) { return 0; }
    virtual int OnMButtonDblClk(WPARAM keys, POINT& point) { return 0; }
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags) { return 0; }
    virtual int OnKeyUp(UINT key, UINT repeat, UINT flags) { return 0; }
    virtual int OnMouseMove(WPARAM keys, POINT& point) { return 0; }
    virtual int OnMouseWheel(UINT16 delta, POINT& point) { return 0; }
    virtual int OnMouseEnter(POINT point) { return 0; }
    virtual int OnMouseLeave(POINT point);
    virtual void OnSize(int width, int height) {}
    virtual void OnMove(int left, int top) {}
    virtual bool MoveBy(int dx, int dy, POINT point);
    virtual int DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual HRESULT Paint(D3DWindowRenderer* renderer);
    virtual void ReservedOperation(int) {}
    virtual void OnShowWindow(int reserved, bool shown);
    virtual int OnLostDevice(D3DWindowRenderer* renderer) { return 0; }
    virtual int OnResetDevice(D3DWindowRenderer* renderer) { return 0; }
    virtual int OnCommand(int id, int code, bool bubble);
    virtual int OnScroll(int code, int position, D3DWindow* control) { return 0; }
    virtual int OnScrollTrack(int code, int position, D3DWindow* control) { return 0; }
    virtual bool OnSetCursor(int shape) { return false; }
    virtual void OnLanguageChanged();
    virtual void SetOwnerWindow(D3DWindow* owner);
    virtual D3DWindow* GetOwnerWindow() { return owner_; }
    virtual void GetMinSize(int* width, int* height);
    virtual void SetStyle(UINT32 style);
    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    virtual D3DFont* GetFont();
    virtual void Show();
    virtual void SetLayout(const wchar_t* x, const wchar_t* y, const wchar_t* width, const wchar_t* height);
    virtual bool GetClipRect(RECT* rect);
    virtual HRESULT DrawCaption(D3DWindowRenderer* renderer, bool active);
    virtual HRESULT DrawBorder(D3DWindowRenderer* renderer, bool active);
    virtual HRESULT DrawBackground(D3DWindowRenderer* renderer);

    void Destroy();
    void Hide();
    void AddChild(D3DWindow* window);
    void RemoveChild(D3DWindow* window);
    bool IsChild(const D3DWindow* window, bool deep) const;
    bool IsDescendant(const D3DWindow* window) const;
    void GetWindowRect(RECT* rect) const { *rect = rect_; }
    void GetCaptionRect(RECT* rect) const;
    void SetWindowRect(const RECT& rect);
    void SetWindowPos(int left, int top, int width, int height);
    void OffsetWindow(int dx, int dy);
    bool IsWindowVisible() const;
    bool IsWindowEnabled() const;
    D3DWindow* WindowFromPoint(POINT point);
    D3DWindow* HitTest(POINT point);
    void BringToTop(D3DWindow* window);
    std::wstring GetItemName() const { return itemName_; }
    std::wstring GetSectionName() const { return sectionName_; }
    int GetTextWidth(const std::wstring& text);
    int GetOwnTextWidth() { return GetTextWidth(text_); }
    int FitTextLength(const std::wstring& text, int width);

    UINT32 Kind() const { return kind_; }
    void SetKind(UINT32 kind) { kind_ = kind; }
    UINT32 Style() const { return style_; }
    bool HasStyle(UINT32 flags) const { return (style_ & flags) != 0; }
    D3DWindow* Parent() const { return parent_; }
    const std::vector<D3DWindow*>& Children() const { return children_; }
    void ClearChildren() { children_.clear(); }
    int ControlId() const { return controlId_; }
    ImageRef Image() const { return image_; }
    const RECT& Rect() const { return rect_; }
    int Width() const { return rect_.right - rect_.left; }
    int Height() const { return rect_.bottom - rect_.top; }
    void SetBlinkCount(int count) { blinkCount_ = count; }
    int BlinkCount() const { return blinkCount_; }
    DWORD BackgroundColour() const { return background_; }
    void SetNames(std::wstring section, std::wstring item);

protected:
    UINT32 kind_;
    D3DWindow* parent_ = nullptr;
    std::vector<D3DWindow*> children_;
    DWORD background_;
    DWORD border_ = 0xff969696;
    int controlId_ = -1;
    int blinkCount_ = 0;
    DWORD lastBlinkTime_ = 0;
    std::wstring layoutX_, layoutY_, layoutW_, layoutH_;
    RECT rect_ = {};
    std::wstring text_;
    UINT32 style_;
    D3DWindow* owner_ = nullptr;
    std::wstring sectionName_;
    std::wstring itemName_;
    ImageRef image_ = kNoImage;
    DWORD lastClickTime_ = 0;
    POINT lastClickPoint_ = {};
};

// {control, text id} pairs a dialog re-labels when the language changes.
struct OverlayTextEntry {
    D3DWindow* control;
    int textId;
};
void ApplyOverlayTexts(const OverlayTextEntry* table, int count);
