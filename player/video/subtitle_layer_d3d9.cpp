/*
 * Moves or creates the subtitle allocator for a device and puts a new queue on it.
 */
#include "player/video/subtitle_layer_d3d9.h"

#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/subtitle_image_queue.h"

HRESULT MakeD3D9SubtitleLayer(IDirect3DDevice9* device, ISubtitleImageAllocator* current, SIZE pictureSize, SIZE aspect,
                              ISubtitleImageAllocator** allocator, ISubtitleImageQueue** queue)
{
    *allocator = nullptr;
    *queue = nullptr;
    ISubtitleImageAllocator* a = current;
    if (a) {
        a->ChangeDevice(device);
    } else {
        a = new D3D9SubtitleImageAllocator(device, pictureSize, aspect.cx, aspect.cy, true);
        a->AddRef();
    }
    HRESULT hr = S_OK;
    auto* q = new SubtitleImageQueue(3, a, &hr);
    q->AddRef();
    // The reference taken over from the caller is dropped here as well, so after a failure the
    // caller must not use or release current.
    if (FAILED(hr)) {
        q->Release();
        a->Release();
        return E_FAIL;
    }
    *allocator = a;
    *queue = q;
    return S_OK;
}
