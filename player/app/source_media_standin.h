#pragma once
// Until the source builders are part of the program, a file opens through
// the graph director's own graph: a new graph (with its audio renderer), the
// before-rendering notice to the view, then the graph's own render.
// Winsock before anything that pulls in windows.h.
#include <winsock2.h>
#include <windows.h>

#include <string>

class SourceMediaStandIn {
public:
    SourceMediaStandIn(const wchar_t* path, HWND owner) : m_path(path ? path : L""), m_owner(owner) {}
    HRESULT OpenFile(bool retry);
    // The render above connected the source's outputs, or there is none.
    HRESULT RenderWithSystemGraph() const { return m_opened ? S_OK : E_FAIL; }

private:
    std::wstring m_path;
    HWND m_owner;
    bool m_opened = false;
};
