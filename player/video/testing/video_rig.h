// A hidden window, a presenter from the factory and a graph from the RGB32
// test source into the presenter's renderer; reads back the back buffer.
#pragma once

#include "player/video/vmr9_renderless_presenter.h"

#include "platform/dshow/testkit/video_source.h"

#include <vector>

namespace video_testing {

// What the presenters read from the options, set by each test.
PresenterSettings& TestSettings();
void UseTestSettings();

HWND CreateVideoWindow(int width, int height);
// The device's back buffer (X8R8G8B8), top-down rows; width in *width.
std::vector<DWORD> ReadBackBuffer(IDirect3DDevice9* device, int* width);

class VideoRig {
public:
    explicit VideoRig(const vaz::dshow::testkit::VideoSource::Config& config, RECT videoRect = {});
    ~VideoRig();
    VideoRig(const VideoRig&) = delete;
    VideoRig& operator=(const VideoRig&) = delete;

    bool Ok() const { return m_ok; }
    // Runs the graph until every frame was presented (or the time runs out).
    bool PlayAll(DWORD timeoutMs = 15000);
    void Stop();
    VMR9RenderlessPresenter* Presenter() const { return m_presenter; }
    IBaseFilter* Renderer() const { return m_renderer; }
    // Back buffer pixels (X8R8G8B8), top-down rows; width in *width.
    std::vector<DWORD> ReadBackBuffer(int* width);

    vaz::dshow::testkit::VideoSource::Config config;

private:
    bool m_ok = false;
    HWND m_window = nullptr;
    VMR9RenderlessPresenter* m_presenter = nullptr;
    IBaseFilter* m_renderer = nullptr;
    IGraphBuilder* m_graph = nullptr;
    vaz::dshow::testkit::VideoSource* m_source = nullptr;
};

}  // namespace video_testing
