// A subtitle provider that plays a script of spans: each paints one rectangle in
// one colour and names itself in the text entries. It counts what the queue asks.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace subtitles_testing {

struct ScriptedSpan {
    SubtitleTime start;
    SubtitleTime stop;
    RECT paint = {8, 8, 24, 16};
    DWORD colour = 0x00FF0000;  // premultiplied A8R8G8B8, alpha 0 = opaque
    HRESULT result = S_OK;      // what Render answers (S_FALSE: nothing painted)
    std::wstring text = L"span";
};

class ScriptedProvider : public ISubtitleImageProvider {
public:
    explicit ScriptedProvider(std::vector<ScriptedSpan> spans) : m_spans(std::move(spans)) {}
    virtual ~ScriptedProvider() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_ref); }
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT STDMETHODCALLTYPE Lock() override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    UINT_PTR STDMETHODCALLTYPE GetStartPosition(LONGLONG time, double frameRate) override;
    UINT_PTR STDMETHODCALLTYPE GetNext(UINT_PTR position) override;
    LONGLONG STDMETHODCALLTYPE GetStart(UINT_PTR position, double frameRate) override;
    LONGLONG STDMETHODCALLTYPE GetStop(UINT_PTR position, double frameRate) override;
    BOOL STDMETHODCALLTYPE IsAnimated(UINT_PTR position) override;
    HRESULT STDMETHODCALLTYPE Render(ovavf::SubtitleImageDesc* desc, LONGLONG time, double frameRate, RECT* bounds,
                                     ovavf::SubtitleTextEntry* texts, int* count) override;
    HRESULT STDMETHODCALLTYPE GetTextureSizes(UINT_PTR position, SIZE* textureSize, SIZE* virtualSize,
                                              POINT* virtualTopLeft) override;

    // Renders of span i so far.
    int Renders(size_t i) const { return m_renders[i]; }
    // The times Render was asked for, in order.
    std::vector<LONGLONG> RenderTimes();
    int LockDepth() const { return m_locks; }
    // The most spans painted while the lock was held without a break.
    int MostRendersInOneHold() const { return m_mostInOneHold; }
    bool Rendering() const { return m_rendering; }
    int CallsAfterRelease() const { return m_callsAfterRelease; }
    void SetRenderDelay(DWORD ms) { m_delay = ms; }
    void SetTextureSize(SIZE size) { m_textureSize = size; }

private:
    void Touch();

    std::vector<ScriptedSpan> m_spans;
    std::atomic<int> m_renders[32] = {};
    std::atomic<LONG> m_ref{1};
    std::atomic<int> m_locks{0};
    std::atomic<int> m_rendersThisHold{0};
    std::atomic<int> m_mostInOneHold{0};
    std::atomic<bool> m_rendering{false};
    std::atomic<int> m_callsAfterRelease{0};
    std::atomic<DWORD> m_delay{0};
    SIZE m_textureSize = {64, 32};
    std::mutex m_timesLock;
    std::vector<LONGLONG> m_times;
};

}  // namespace subtitles_testing
