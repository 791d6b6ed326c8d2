// Uniscribe measure of one text in one font, re-analysed only after a change.
// Shared by the widget base (text widths) and the edit widget (caret maths).
#pragma once

#include <windows.h>
#include <usp10.h>

#include <string>

class D3DFont;

class D3DScriptString {
public:
    explicit D3DScriptString(D3DFont* font = nullptr, std::wstring text = {});
    ~D3DScriptString();
    D3DScriptString(const D3DScriptString&) = delete;
    D3DScriptString& operator=(const D3DScriptString&) = delete;

    void SetFont(D3DFont* font) { font_ = font; changed_ = true; }
    D3DFont* Font() const { return font_; }
    void SetText(std::wstring text) { text_ = std::move(text); changed_ = true; }
    const std::wstring& Text() const { return text_; }

    bool Analyse();
    int GetWidth();
    // The character under x and whether x lies on its trailing half.
    bool XToCP(int x, int* character, int* trailing);
    bool CPToX(int character, bool trailing, int* x);
    int Insert(int position, const std::wstring& text);
    int InsertChar(int position, wchar_t character);
    int Delete(int position);
    void Free();

private:
    bool Ready();
    int Clamp(int position) const;

    std::wstring text_;
    bool changed_ = true;
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
    D3DFont* font_;
};
