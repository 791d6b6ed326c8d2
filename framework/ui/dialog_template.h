#pragma once
// Dialog templates built in memory, for libraries that carry no resources.
#include <windows.h>

#include <vector>

class DialogTemplate {
public:
    // Dialog units; the font is "MS Shell Dlg" at 9 points.
    DialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, const wchar_t* caption);

    // classAtom: 0x0080 button, 0x0081 edit, 0x0082 static; or a class name.
    void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* text);
    void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* className,
                 const wchar_t* text);

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }
    INT_PTR DoModal(HWND parent, DLGPROC proc, LPARAM param) const
    {
        return ::DialogBoxIndirectParamW(nullptr, Get(), parent, proc, param);
    }

private:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d);
    void Text(const wchar_t* text);
    void ItemHead(DWORD style, short x, short y, short cx, short cy, WORD id);

    std::vector<WORD> m_words;
    size_t m_countAt = 0;
};
