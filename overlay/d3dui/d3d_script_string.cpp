#include "overlay/d3dui/d3d_script_string.h"

#include "overlay/d3dui/d3d_elements.h"

D3DScriptString::D3DScriptString(D3DFont* font, std::wstring text) : text_(std::move(text)), font_(font) {}

D3DScriptString::~D3DScriptString()
{
    Free();
}

void D3DScriptString::Free()
{
    if (analysis_)
        ScriptStringFree(&analysis_);
    analysis_ = nullptr;
    text_.clear();
    changed_ = true;
}

bool D3DScriptString::Analyse()
{
    if (analysis_)
        ScriptStringFree(&analysis_);
    analysis_ = nullptr;
    HDC dc = font_ ? font_->GetDC() : nullptr;
    if (!dc)
        return false;
    SCRIPT_CONTROL control = {};
    SCRIPT_STATE state = {};
    ScriptApplyDigitSubstitution(nullptr, &control, &state);
    // The terminating zero is analysed with the text, so an empty text still
    // has an analysis to measure.
    int length = static_cast<int>(text_.size()) + 1;
    HRESULT hr = ScriptStringAnalyse(dc, text_.c_str(), length, length * 3 / 2 + 16, -1,
                                     SSA_LINK | SSA_GLYPHS | SSA_BREAK | SSA_FALLBACK, 0,
                                     &control, &state, nullptr, nullptr, nullptr, &analysis_);
    if (FAILED(hr)) {
        analysis_ = nullptr;
        return false;
    }
    changed_ = false;
    return true;
}

bool D3DScriptString::Ready()
{
    return (!changed_ && analysis_) || Analyse();
}

int D3DScriptString::GetWidth()
{
    int x = 0;
    if (!Ready() || FAILED(ScriptStringCPtoX(analysis_, static_cast<int>(text_.size()), TRUE, &x)))
        return 0;
    return x;
}

bool D3DScriptString::XToCP(int x, int* character, int* trailing)
{
    if (!Ready() || FAILED(ScriptStringXtoCP(analysis_, x, character, trailing)))
        return false;
    int length = static_cast<int>(text_.size());
    if (*character == -1 && *trailing) {
        *character = 0;
        *trailing = 0;
    } else if (*character > length && !*trailing) {
        *character = length;
        *trailing = 1;
    }
    return true;
}

bool D3DScriptString::CPToX(int character, bool trailing, int* x)
{
    return Ready() && SUCCEEDED(ScriptStringCPtoX(analysis_, character, trailing, x));
}

int D3DScriptString::Clamp(int position) const
{
    if (position < 0)
        return 0;
    return position > static_cast<int>(text_.size()) ? static_cast<int>(text_.size()) : position;
}

int D3DScriptString::Insert(int position, const std::wstring& text)
{
    text_.insert(Clamp(position), text);
    changed_ = true;
    return static_cast<int>(text_.size());
}

int D3DScriptString::InsertChar(int position, wchar_t character)
{
    return Insert(position, std::wstring(1, character));
}

int D3DScriptString::Delete(int position)
{
    int at = Clamp(position);
    if (at < static_cast<int>(text_.size()))
        text_.erase(at, 1);
    changed_ = true;
    return static_cast<int>(text_.size());
}
