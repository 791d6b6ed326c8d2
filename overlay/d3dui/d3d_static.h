// The passive widgets: a label or skin picture, the digit display, the
// message line and the group box. None takes input; a drag moves the parent.
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <string>

enum D3DStaticFormat : UINT32 {
    kStaticAlignRight = 2,
    kStaticAlignCentre = 3,
    kStaticShadow = 0x10000,
};

// Parent's MoveBy when there is a parent, else the window moves itself.
bool MoveParentBy(D3DWindow* window, int dx, int dy, POINT point);

class D3DStatic : public D3DWindow {
public:
    D3DStatic();

    bool MoveBy(int dx, int dy, POINT point) override { return MoveParentBy(this, dx, dy, point); }
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;

    void SetTextFormat(UINT32 format);
    UINT32 TextFormat() const { return format_; }
    DWORD textColour = 0xff000000;
    DWORD shadowColour = 0xffffffff;

protected:
    UINT32 format_ = 1;
};

class D3DDigit : public D3DStatic {
public:
    D3DDigit();

    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    // The two values in the middle are not used.
    virtual bool CreateWithImage(D3DWindow* parent, int, int, ImageRef image, const wchar_t* unit);

    void SetUnit(const wchar_t* unit);
    const std::wstring& Unit() const { return unit_; }
    int GlyphWidth() const { return glyphWidth_; }

private:
    std::wstring unit_ = L"1234567890:/";
    int glyphWidth_ = 0;
};

class D3DOSD : public D3DStatic {
public:
    static constexpr DWORD kDuration = 3000;

    D3DOSD();

    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    void ShowMessage(const wchar_t* text);
    const std::wstring& Message() const { return message_; }

private:
    DWORD start_ = 0;
    DWORD duration_ = 0;
    std::wstring message_;
};

class D3DGroupBox : public D3DWindow {
public:
    D3DGroupBox();

    bool MoveBy(int dx, int dy, POINT point) override { return MoveParentBy(this, dx, dy, point); }
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateGroup(D3DWindow* parent, const RECT& rect, const wchar_t* text);
};
