#pragma once
// Until the source builders are part of the program, a file opens through
// the graph director's own open sequence: a new graph, the video renderer of
// the options, transforms and decoders, the before-rendering notice to the
// view, the source and its outputs rendered.
// Winsock before anything that pulls in windows.h.
#include <winsock2.h>
#include <windows.h>

#include <string>

class SourceMediaStandIn {
public:
    SourceMediaStandIn(const wchar_t* path, HWND owner, HWND video)
        : m_path(path ? path : L""), m_owner(owner), m_video(video)
    {}
    HRESULT OpenFile(bool retry);
    // The render above connected the source's outputs, or there is none.
    HRESULT RenderWithSystemGraph() const { return m_opened ? S_OK : E_FAIL; }

private:
    std::wstring m_path;
    HWND m_owner;
    HWND m_video;
    bool m_opened = false;
};
