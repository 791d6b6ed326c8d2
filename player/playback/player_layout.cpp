// Where the picture goes inside the play view's video area: aspect ratio,
// the subtitle band kept free beside the picture, pan-and-scan, and the
// hand-over to whichever renderer the graph uses.
#include "player/playback/player.h"

#include "framework/dshow/graph_utils.h"
#include "framework/threading/singleton.h"
#include "framework/ui/window_place.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_interfaces.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/renderer_video_window.h"
#include "player/playback/running_graph_media.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/page_video.h"

#include <control.h>

namespace OvMMPlayer::Player {

namespace {

using Video = Option::PageVideo;
using Subtitle = Option::PageSubtitle;

// The hook is optional, and without it the mode is 0, which matches none of the values tested
// here. Mode 2 overrules the fill option, mode 3 covers the area with the video's own aspect, and
// modes 2, 3 and 4 allow the forced shrink for the subtitle band.
int ScreenMode()
{
    auto& hook = GetPlayerNeighbours().screenMode;
    return hook ? hook() : 0;
}

// An option that cannot be read counts as off, so a failed read disables the feature that depends
// on it.
bool OptionOn(int page, int value)
{
    int n = 0;
    return ReadOptionNumber(page, value, &n) && n != 0;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The transform's size information, used only while it feeds something.
CComPtr<ovavf::IVideoTransformInfo> TransformInfo(bool requireConnectedOutput)
{
    CComPtr<IBaseFilter> transform = Director()->GetVideoTransform();
    CComPtr<ovavf::IVideoTransformInfo> info;
    if (!transform)
        return info;
    // A transform that sits in the graph without a connected output yields null here, so callers
    // must test the result.
    if (requireConnectedOutput) {
        FilterPinCounts counts;
        CountFilterPins(transform, &counts);
        if (counts.connectedOutputs < 1)
            return info;
    }
    transform->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info));
    return info;
}

}  // namespace

RECT Player::GetLayoutRect()
{
    return layoutRect_;
}

// Sources are tried in order: the options, the display size helper, the transform, then the
// renderer. A pair with a zero in it means no aspect is known or wanted, and UpdateVideoPosition
// then fills the whole area.
SIZE Player::CalcAspectPair()
{
    const bool keep = ScreenMode() == 3;
    SIZE ar = {0, 0};
    if (!keep) {
        int use = 0;
        ReadOptionNumber(Option::kVideoPage, Video::kUseAspectRatio, &use);
        if (ScreenMode() == 2)
            use = 0;
        // Filling wins over any configured ratio, because this returns before the ratio is read.
        if (use == 1)
            return {0, 0};
        int ratio = 0;
        ReadOptionNumber(Option::kVideoPage, Video::kScreenRatio, &ratio);
        switch (ratio) {
        case 1: ar = {4, 3}; break;
        case 2: ar = {16, 9}; break;
        case 3: ar = {185, 100}; break;
        case 4: ar = {235, 100}; break;
        // The custom ratio is a width against a fixed 256. The value 652 gives 652:256, so an area
        // 1000 wide gets a picture 392 high. A value of 0 falls through to the video's own aspect.
        case 5: {
            int position = 0;
            ReadOptionNumber(Option::kVideoPage, Video::kCustomRatio, &position);
            ar = {position, 256};
            break;
        }
        default: break;
        }
    }
    if (ar.cx != 0 && ar.cy != 0)
        return ar;
    int w = 0, h = 0, ax = 0, ay = 0;
    if (GetVideoDisplaySize(&w, &h, &ax, &ay) && ax != 0 && ay != 0)
        return {ax, ay};
    if (CComPtr<ovavf::IVideoTransformInfo> info = TransformInfo(false)) {
        int x = 0, y = 0;
        if (SUCCEEDED(info->GetAspectRatio(&x, &y)) && x != 0 && y != 0)
            return {x, y};
    }
    SIZE result = {0, 0};
    // Only the first renderer interface present is asked. If the display control exists but fails,
    // the result stays {0, 0} and the presenter is not tried.
    if (displayControl_) {
        SIZE video = {}, aspect = {};
        if (SUCCEEDED(displayControl_->GetNativeVideoSize(&video, &aspect)))
            result = aspect;
    } else if (presenter_) {
        result = presenter_->GetVideoSize(true);
    } else if (CComPtr<IBasicVideo2> basic2 = [&] {
                   CComPtr<IBasicVideo2> b;
                   if (graph_)
                       graph_->QueryInterface(IID_BasicVideo2, reinterpret_cast<void**>(&b));
                   return b;
               }()) {
        long x = 0, y = 0;
        if (SUCCEEDED(basic2->GetPreferredAspectRatio(&x, &y)))
            result = {x, y};
    }
    return result;
}

// Returns 0 when there is no view window or a font option cannot be read. CalcSubtitleBandHeight
// then uses the font size itself as the line height.
int MeasureSubtitleLineHeight(int size)
{
    auto& hook = GetPlayerNeighbours().viewWindow;
    HWND view = hook ? hook() : nullptr;
    int bold = 0, italic = 0, charSet = 0;
    std::wstring face;
    if (!view || !ReadOptionNumber(Option::kSubtitlePage, Subtitle::kBold, &bold) ||
        !ReadOptionNumber(Option::kSubtitlePage, Subtitle::kItalic, &italic) ||
        !ReadOptionNumber(Option::kSubtitlePage, Subtitle::kCharSet, &charSet) ||
        !ReadOptionText(Option::kSubtitlePage, Subtitle::kFontName, &face) || face.empty())
        return 0;
    // The font is created at three times the size and the measured height divided by three at the
    // end, so a size of 24 is measured at 72. Whole-pixel rounding then weighs less in the result.
    HFONT font = CreateFontW(size * 3, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                             static_cast<BYTE>(charSet), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             FF_SWISS, face.c_str());
    if (!font)
        return 0;
    int h = 0;
    if (HDC dc = GetDC(view)) {
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE hangul = {}, latin = {};
        GetTextExtentPoint32W(dc, L"\xAC00", 1, &hangul);
        GetTextExtentPoint32W(dc, L"A", 1, &latin);
        h = hangul.cy > latin.cy ? hangul.cy : latin.cy;
        // The font has to leave the device context before DeleteObject, since GDI does not delete
        // an object that is still selected.
        SelectObject(dc, previous);
        ReleaseDC(view, dc);
    }
    DeleteObject(font);
    return h / 3;
}

// Returns 0, meaning no band, as soon as one condition fails. In that case lineHeight is not
// written, so a caller must preset it.
int Player::CalcSubtitleBandHeight(int width, int* lineHeight)
{
    const int kind = Director()->GetRendererKind();
    if (kind != 4 && kind != 6 && kind != 8 && kind != 9)
        return 0;
    int device = 0;
    if (!OptionOn(Option::kVideoPage, Video::kUseVideoOffset) ||
        !ReadOptionNumber(Option::kSubtitlePage, Subtitle::kOutputDevice, &device) || device != 1 ||
        !OptionOn(Option::kSubtitlePage, Subtitle::kExtendVideo) ||
        !OptionOn(Option::kSubtitlePage, Subtitle::kExtendVideoBySize))
        return 0;
    CComPtr<ovavf::ISubtitleControl> subtitles;
    if (CComPtr<IUnknown> control = Director()->GetTransformControl())
        control->QueryInterface(ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles));
    if (!subtitles)
        return 0;
    int count = 0, group1 = 0, group2 = 0, selected = -1;
    subtitles->GetLanguageCount(&count);
    subtitles->GetGroupStreamCount(1, &group1);
    subtitles->GetGroupStreamCount(2, &group2);
    if (FAILED(subtitles->GetSelectedLanguage(&selected)))
        selected = -1;
    if (selected >= 0) {
        int type = 0;
        auto& name = GetPlayerNeighbours().currentSubtitleName;
        if (SUCCEEDED(subtitles->GetLanguageKind(selected, &type)) && type == 2 && name && name() == L"No SubPicture")
            return 0;
    }
    // Streams of group 2 do not count towards the band. With three streams that are all in group 2
    // the difference is 0 and no space is reserved.
    if (count - group2 <= 0)
        return 0;
    ovavf::SubtitleStyle style;
    if (subtitles->GetTextStyle(&style) != 0 || !OptionOn(Option::kSubtitlePage, Subtitle::kShowSubtitle))
        return 0;
    int size = 24, spacing = 0, lines = 2;
    if (!ReadOptionNumber(Option::kSubtitlePage, Subtitle::kFontSize, &size))
        size = 24;
    if (!ReadOptionNumber(Option::kSubtitlePage, Subtitle::kLineSpacing, &spacing))
        spacing = 0;
    // The option holds one less than the number of lines: 0 reserves one line, 1 reserves two. A
    // failed read also gives two.
    if (ReadOptionNumber(Option::kVideoPage, Video::kVideoOffsetSubtitleLine, &lines))
        lines += 1;
    else
        lines = 2;
    int line = MeasureSubtitleLineHeight(size);
    if (line <= 0)
        line = size;
    // Sizes grow with the area's width: at 1920 wide, a line height of 24 becomes 66 pixels. Two
    // such lines without spacing need 132 plus three margins of 9, so the band is 159. At 960 wide
    // the same text needs 79.
    const double unit = width * 66.0 / 1920.0;
    const int text = static_cast<int>(unit * (line / 24.0));
    const int gap = static_cast<int>(unit * (spacing / 24.0));
    if (lineHeight)
        *lineHeight = text;
    return static_cast<int>(static_cast<double>(text * lines + (lines - 1) * gap) + width * 9.0 / 1920.0 * (lines + 1));
}

// Works in coordinates relative to the area, whose origin is used only when the window or
// presenter is placed. The order is fit, shift for the subtitle band, then pan-and-scan, each step
// starting from the previous rectangle.
HRESULT Player::UpdateVideoPosition(const RECT& layout)
{
    const int mode = ScreenMode();
    const bool keep = mode == 3;
    layoutRect_ = layout;
    const SIZE ar = CalcAspectPair();
    const int W = Width(layout);
    const int H = Height(layout);
    RECT v = {0, 0, W, H};
    // Without an aspect the picture fills the area, so no band is computed and the shifting below
    // is skipped.
    const int band = ar.cy == 0 ? 0 : CalcSubtitleBandHeight(W);

    if (ar.cx != 0 && ar.cy != 0) {
        // With keep set the picture covers the area instead of fitting inside it. For 4:3 in 1000
        // x 600, fitting gives 800 x 600 from x 100, while covering gives 1000 x 750 from y -75.
        v = CalcAspectRect({0, 0, W, H}, ar, keep);
        if (displayControl_)
            displayControl_->SetAspectRatioMode(MFVideoARMode_PreservePicture);
    } else if (displayControl_) {
        displayControl_->SetAspectRatioMode(MFVideoARMode_None);
    }

    int option = 0;
    if (band > 0 && ReadOptionNumber(Option::kVideoPage, Video::kVideoOffsetOption, &option)) {
        int shift = 0;
        // Option 1 moves the picture up only by what the band lacks. A picture from 75 to 525 in a
        // height of 600 has 75 free below; a band of 100 moves it to 50, leaving 100. Other
        // options put it at the top.
        if (option == 1) {
            const int room = H - v.bottom;
            if (room >= band)
                shift = v.top;
            else {
                shift = v.top + room - band;
                if (shift < 1)
                    shift = 0;
            }
        }
        int vert = 0;
        // A vertical setting below 50 mirrors the picture, so the larger space ends up above it.
        // With a height of 600, a 450 high picture at 50 goes to 100.
        if (ReadOptionNumber(Option::kSubtitlePage, Subtitle::kVert, &vert) && vert < 50)
            shift = H - shift - Height(v);
        // The bottom must be set first, because Height(v) still needs the old top.
        v.bottom = Height(v) + shift;
        v.top = shift;
        if ((mode == 2 || mode == 3 || mode == 4) && OptionOn(Option::kVideoPage, Video::kUseVideoOffsetForce) &&
            layout.bottom < v.bottom + band) {
            // The picture is refitted above the band and centred across the area. For 4:3 in 800 x
            // 600 with a band of 120, the remaining 800 x 480 gives a width of 640, hence {80, 0,
            // 720, 480}. An empty refit leaves the picture as it was.
            RECT r = v;
            r.bottom = layout.bottom - band;
            const RECT f = CalcAspectRect(r, ar, false);
            if (Width(f) > 0 && Height(f) > 0) {
                const int left = (W - Width(f)) / 2;
                v = {left, r.top, left + Width(f), r.bottom};
            }
        }
    }

    // The hook runs only when the fitted width changes, with the area's width over 800, so 1000
    // gives 1.25. The new rectangle is stored before the call, so code reached from the hook does
    // not find the old one.
    if (Width(v) != Width(videoRect_)) {
        videoRect_ = v;
        if (auto& scale = GetPlayerNeighbours().scaleOsds)
            scale(static_cast<float>(W / 800.0));
    }
    videoRect_ = v;

    int x = v.left, y = v.top, w = Width(v), h = Height(v);
    // Scaling centres on the area, not on the fitted picture, so a scaled axis loses its band
    // shift. The percentages multiply: 1000 wide at 150 and then a width scale of 50 gives 750,
    // starting at x 125.
    if (scale_ != 100) {
        w = w * scale_ / 100;
        x = (W - w) / 2;
        h = h * scale_ / 100;
        y = (H - h) / 2;
    }
    if (scaleWidth_ != 100) {
        w = w * scaleWidth_ / 100;
        x = (W - w) / 2;
    }
    if (scaleHeight_ != 100) {
        h = h * scaleHeight_ / 100;
        y = (H - h) / 2;
    }
    // The offset comes after centring, otherwise the scaling steps would overwrite it.
    x += offsetX_;
    y += offsetY_;
    destinationRect_ = {x, y, x + w, y + h};

    // A presenter takes the area and the destination in one call, and its result is returned. The
    // steps below serve the other renderers.
    if (presenter_)
        return presenter_->SetPosition(layout, destinationRect_);
    // The destination already has the right shape; a renderer still correcting the aspect itself
    // would fit the picture a second time inside it.
    DisableRendererAspectRatio();
    if (QIBasicVideo basic = graph_.p) {
        basic->SetDefaultSourcePosition();
        basic->SetDestinationPosition(x, y, w, h);
    }
    if (CComPtr<IVideoWindow> window = RendererVideoWindow(graph_.p))
        window->SetWindowPosition(layout.left, layout.top, W, H);
    // The display control gets the whole area rather than the destination rectangle, and the
    // aspect mode set above decides how the picture sits inside. The null source leaves its source
    // rectangle unchanged.
    if (displayControl_) {
        RECT area = {0, 0, W, H};
        displayControl_->SetVideoPosition(nullptr, &area);
    }
    return S_OK;
}

HRESULT Player::RefreshVideoPosition(int delta)
{
    // A copy is needed, because the first UpdateVideoPosition overwrites layoutRect_ with the
    // shrunken area. With delta 5, an area of 1000 x 600 is laid out as {5, 5, 995, 595} and then
    // restored, so the renderer sees a real change.
    const RECT l = layoutRect_;
    if (delta > 0 && Width(l) >= delta && Height(l) >= delta) {
        UpdateVideoPosition({l.left + delta, l.top + delta, l.right - delta, l.bottom - delta});
        return UpdateVideoPosition(l);
    }
    return UpdateVideoPosition(l);
}

HRESULT Player::DisableRendererAspectRatio()
{
    // E_FAIL remains the answer when no filter offers either aspect control.
    HRESULT hr = E_FAIL;
    auto disable = [&hr](IBaseFilter* filter) {
        bool found = false;
        for (const IID* iid : {&IID_VMRAspectRatioControl, &IID_VMRAspectRatioControl9}) {
            CComPtr<IVMRAspectRatioControl> control;
            if (SUCCEEDED(filter->QueryInterface(*iid, reinterpret_cast<void**>(&control)))) {
                hr = control->SetAspectRatioMode(VMR_ARMODE_NONE);
                found = true;
            }
        }
        return found;
    };
    // Once a renderer has been found, later layouts go straight to it and skip the enumeration.
    if (aspectRenderer_) {
        disable(aspectRenderer_);
        return hr;
    }
    CComPtr<IEnumFilters> filters;
    // Each filter is released before the next one is fetched, since Next overwrites the pointer
    // and the reference would leak.
    if (graph_ && SUCCEEDED(graph_->EnumFilters(&filters)))
        for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release())
            if (disable(f))
                aspectRenderer_ = f;
    return hr;
}

// The transform counts only while its output is connected. It replaces the presenter's size for
// renderer kind 9, and otherwise steps in when a size has a zero side; the graph's connected size
// is the last resort.
SIZE Player::GetNativeVideoSize()
{
    CComPtr<ovavf::IVideoTransformInfo> info = TransformInfo(true);
    SIZE size = {0, 0};
    if (displayControl_) {
        SIZE aspect = {};
        if (FAILED(displayControl_->GetNativeVideoSize(&size, &aspect)))
            size = {0, 0};
    } else if (presenter_) {
        int w = 0, h = 0;
        if (info && Director()->GetRendererKind() == 9) {
            if (SUCCEEDED(info->GetVideoSize(&w, &h)))
                size = {w, h};
        } else {
            size = presenter_->GetVideoSize(true);
        }
    } else {
        long w = 0, h = 0;
        if (SUCCEEDED(GetConnectedVideoSize(graph_, &w, &h)))
            size = {w, h};
    }
    if ((size.cx == 0 || size.cy == 0) && info) {
        int w = 0, h = 0;
        if (SUCCEEDED(info->GetVideoSize(&w, &h)))
            size = {w, h};
    }
    if (size.cx == 0 || size.cy == 0) {
        long w = 0, h = 0;
        if (SUCCEEDED(GetConnectedVideoSize(graph_, &w, &h)))
            size = {w, h};
    }
    return size;
}

// Unlike GetNativeVideoSize, this accepts a transform without a connected output and applies the
// chosen aspect at the end.
SIZE Player::GetDisplaySize()
{
    int dw = 0, dh = 0;
    SIZE size = {0, 0};
    CComPtr<ovavf::IVideoTransformInfo> info = TransformInfo(false);
    if (GetVideoDisplaySize(&dw, &dh, nullptr, nullptr) && dw > 0 && dh > 0) {
        size = {dw, dh};
    } else {
        long w = 0, h = 0;
        if (SUCCEEDED(GetConnectedVideoSize(Director()->GetVideoRenderer(), &w, &h))) {
            size = {w, h};
        } else if (displayControl_) {
            SIZE aspect = {};
            if (FAILED(displayControl_->GetNativeVideoSize(&size, &aspect)))
                size = {0, 0};
        } else if (presenter_) {
            int iw = 0, ih = 0;
            if (info && Director()->GetRendererKind() == 9) {
                if (SUCCEEDED(info->GetDisplaySize(&iw, &ih)))
                    size = {iw, ih};
            } else {
                size = presenter_->GetVideoSize(true);
            }
        } else if (SUCCEEDED(GetConnectedVideoSize(graph_, &w, &h))) {
            size = {w, h};
        }
    }
    if ((size.cx == 0 || size.cy == 0) && info) {
        int iw = 0, ih = 0;
        if (SUCCEEDED(info->GetDisplaySize(&iw, &ih)))
            size = {iw, ih};
    }
    const SIZE ar = CalcAspectPair();
    if (size.cx != 0 && size.cy != 0 && ar.cx != 0 && ar.cy != 0) {
        // The size is fitted inside itself, so one side shrinks and neither grows: 320 x 240 shown
        // as 16:9 becomes 320 x 180, and 320 x 180 shown as 4:3 becomes 240 x 180.
        const RECT r = CalcAspectRect({0, 0, size.cx, size.cy}, ar, false);
        size = {Width(r), Height(r)};
    }
    return size;
}

}  // namespace OvMMPlayer::Player
