/*
 * Reads the renderer's picture size and replaces the width with the one its input's aspect ratio
 * calls for.
 */
#include "player/playback/player_interfaces.h"
#include "player/playback/video_display_size.h"

#include "framework/dshow/graph_utils.h"
#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"

#include <control.h>

namespace OvMMPlayer::Player {

bool GetVideoDisplaySize(int* width, int* height, int* aspectX, int* aspectY)
{
    CComPtr<IBaseFilter> renderer = Director()->GetVideoRenderer();
    QIBasicVideo basic = renderer.p;
    long w = 0, h = 0;
    if (!basic || FAILED(basic->GetVideoSize(&w, &h)))
        return false;
    int ax = 0, ay = 0;
    if (IPin* input = FindFirstPin(renderer, PINDIR_INPUT)) {
        AM_MEDIA_TYPE mt = {};
        if (SUCCEEDED(input->ConnectionMediaType(&mt))) {
            int tw = 0, th = 0;
            if (!GetVideoDimensions(&mt, tw, th, ax, ay))
                ax = ay = 0;
            // ConnectionMediaType hands the format block and the pUnk reference to the caller, who
            // must release both.
            if (mt.pbFormat)
                CoTaskMemFree(mt.pbFormat);
            if (mt.pUnk)
                mt.pUnk->Release();
        }
    }
    // The height stays and the width follows: 720x576 at 16:9 becomes 576 * 16 / 9 = 1024. The
    // product is formed in 64 bits so that large terms cannot overflow a long. Without aspect
    // terms the renderer's width stands.
    if (ax > 0 && ay > 0)
        w = static_cast<long>(static_cast<LONGLONG>(h) * ax / ay);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (aspectX)
        *aspectX = ax;
    if (aspectY)
        *aspectY = ay;
    return true;
}

}  // namespace OvMMPlayer::Player
