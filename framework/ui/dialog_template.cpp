#include "framework/ui/dialog_template.h"

DialogTemplate::DialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, const wchar_t* caption)
{
    Dword(style | DS_SETFONT);
    Dword(exStyle);
    m_countAt = m_words.size();
    Word(0);
    for (short v : {short(0), short(0), cx, cy})
        Word(static_cast<WORD>(v));
    Word(0);  // no menu
    Word(0);  // the standard class
    Text(caption);
    Word(9);
    Text(L"MS Shell Dlg");
}

void DialogTemplate::Dword(DWORD d)
{
    Word(LOWORD(d));
    Word(HIWORD(d));
}

void DialogTemplate::Text(const wchar_t* text)
{
    for (; text && *text; ++text)
        Word(*text);
    Word(0);
}

void DialogTemplate::ItemHead(DWORD style, short x, short y, short cx, short cy, WORD id)
{
    if (m_words.size() % 2)
        Word(0);  // items start on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short v : {x, y, cx, cy})
        Word(static_cast<WORD>(v));
    Word(id);
    ++m_words[m_countAt];
}

void DialogTemplate::AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                             const wchar_t* text)
{
    ItemHead(style, x, y, cx, cy, id);
    Word(0xFFFF);
    Word(classAtom);
    Text(text);
    Word(0);
}

void DialogTemplate::AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, const wchar_t* className,
                             const wchar_t* text)
{
    ItemHead(style, x, y, cx, cy, id);
    Text(className);
    Text(text);
    Word(0);
}
