// One opening of a medium for the play view: drives the graph director
// through a new graph, the renderer and transform chains, the source of the
// media kind, loading and rendering, and tells the owner's window before
// each rendering pass.
#pragma once

#include "platform/atl/atlbase.h"
#include "player/graph/graph_builder_interfaces.h"

#include <windows.h>

#include <string>

class CPlayView;

// Sent (wParam 0, lParam 0) to the owner's window before each rendering pass.
inline constexpr UINT kMsgBeforeRenderSource = 0x2C34;
// OpenFile's request to open once more with the built-in video decoder off.
inline constexpr HRESULT kOpenWithoutBuiltinDecoder = static_cast<HRESULT>(0x800FFFFF);

class CSourceMedia {
public:
    CSourceMedia(const wchar_t* path, CPlayView* owner);
    virtual ~CSourceMedia() = default;
    CSourceMedia(const CSourceMedia&) = delete;
    CSourceMedia& operator=(const CSourceMedia&) = delete;

    HRESULT AddVideoRenderer();
    HRESULT OpenFile(bool noBuiltinDecoder);
    HRESULT OpenUrl(bool noBuiltinDecoder);
    HRESULT OpenDvd(bool noBuiltinDecoder);
    HRESULT PrepareGraph(bool noBuiltinDecoder);
    HRESULT RenderWithSystemGraph();
    // The media path; a network source may have replaced it by its own name.
    const std::wstring& GetPath() const { return path_; }

private:
    HRESULT PrepareCommon(bool noBuiltinDecoder, CComPtr<IGraphBuilder2>& graph);
    HRESULT RenderInNewGraph(bool noBuiltinDecoder);
    // The renderer of the options, the video transform and the audio filters.
    void AddRendererAndTransforms(bool noBuiltinDecoder);
    // Renders the source's outputs; when the video chain check then puts the
    // subtitle transform in (E_FAIL), once more through it. The last
    // rendering's result; *check gets the check's.
    HRESULT RenderOutputsThroughChain(IGraphBuilder2* graph, HRESULT* check);
    void NotifyOwner();

    CPlayView* owner_;
    std::wstring path_;
};

// Renders the director's source's outputs (video and subpicture pins, and the
// first other pin) and shows the codec error dialog for the types nothing
// took. A source none of whose outputs got connected (or that has none)
// fails with VFW_E_CANNOT_RENDER after the dialog.
HRESULT RenderSourceOutputs(IGraphBuilder2* graph, const std::wstring& path);
