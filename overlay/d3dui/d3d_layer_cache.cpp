#include "overlay/d3dui/d3d_layer_cache.h"

#include "overlay/d3dui/d3d_elements.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsLive(const D3DDrawOp& op)
{
    return op.kind == D3DDrawOp::kTexture && static_cast<D3DTexture*>(op.object)->IsLive();
}

bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Where an operation may touch pixels: a line of one pixel lies on its
// rectangle's edge, so one more each way; text drawn unclipped anywhere.
RECT Reach(const D3DDrawOp& op)
{
    constexpr DWORD kNoClip = 0x100;  // DT_NOCLIP
    if (op.kind == D3DDrawOp::kText && (op.format & kNoClip))
        return RECT{LONG_MIN / 2, LONG_MIN / 2, LONG_MAX / 2, LONG_MAX / 2};
    RECT r = op.Bounds();
    return RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

bool Meet(const D3DDrawOp& a, const D3DDrawOp& b)
{
    RECT ra = Reach(a), rb = Reach(b), common;
    return IntersectRect(&common, &ra, &rb);
}

bool DepthOffFill(const D3DDrawOp& op)
{
    return op.kind == D3DDrawOp::kFill && op.flag;
}

}  // namespace

// The tree is painted twice a frame, and widgets fill their backgrounds
// opaquely: much of a frame's drawing is covered before it is seen.
std::vector<const D3DDrawOp*> D3DLayerCache::Arrange(const std::vector<D3DDrawOp>& ops)
{
    // The back ends turn depth testing on again after a fill drawn with it
    // off; a fill drawn under depth testing may not cover what lies below.
    size_t depthFrom = ops.size();
    for (size_t i = 0; i < ops.size(); ++i)
        if (DepthOffFill(ops[i])) {
            depthFrom = i;
            break;
        }
    std::vector<const D3DDrawOp*> kept;
    kept.reserve(ops.size());
    covers_.clear();
    for (size_t i = ops.size(); i-- > 0;) {
        const D3DDrawOp& op = ops[i];
        bool covered = false;
        if (op.kind != D3DDrawOp::kText && !DepthOffFill(op)) {
            RECT bounds = op.Bounds();
            for (const RECT& cover : covers_)
                if (Contains(cover, bounds)) {
                    covered = true;
                    break;
                }
        }
        if (covered)
            continue;
        kept.push_back(&op);
        if (op.kind == D3DDrawOp::kFill && (op.colour >> 24) == 0xff && i <= depthFrom)
            covers_.push_back(op.a);
    }
    std::reverse(kept.begin(), kept.end());
    // A live picture goes after the drawings that follow it without touching
    // it (never across the change of depth testing), so the drawings around it
    // share a layer.
    for (size_t p = kept.size(); p-- > 0;) {
        if (!IsLive(*kept[p]))
            continue;
        for (size_t q = p; q + 1 < kept.size(); ++q) {
            const D3DDrawOp& next = *kept[q + 1];
            if (IsLive(next) || DepthOffFill(next) || Meet(*kept[q], next))
                break;
            std::swap(kept[q], kept[q + 1]);
        }
    }
    return kept;
}

bool D3DDrawOp::operator==(const D3DDrawOp& o) const
{
    return kind == o.kind && flag == o.flag && object == o.object && SameRect(a, o.a) && SameRect(b, o.b) &&
           colour == o.colour && format == o.format && !std::memcmp(points, o.points, sizeof points) &&
           text == o.text;
}

RECT D3DDrawOp::Bounds() const
{
    if (kind != kTriangle)
        return a;
    RECT r = {points[0], points[1], points[0], points[1]};
    for (int i = 2; i < 6; i += 2) {
        r.left = std::min<LONG>(r.left, points[i]);
        r.right = std::max<LONG>(r.right, points[i]);
        r.top = std::min<LONG>(r.top, points[i + 1]);
        r.bottom = std::max<LONG>(r.bottom, points[i + 1]);
    }
    return r;
}

HRESULT D3DDrawOp::ReplayOn(D3DWindowRenderer& target) const
{
    switch (kind) {
    case kFill: return target.FillRect(a, colour, flag);
    case kTriangle:
        return target.FillTriangle(points[0], points[1], points[2], points[3], points[4], points[5], colour);
    case kTexture: {
        RECT source = b;
        return target.DrawTexture(static_cast<D3DTexture*>(object), a, &source, flag);
    }
    case kText: {
        RECT rect = a;
        return target.DrawText(static_cast<D3DFont*>(object), text.c_str(), &rect, format, colour);
    }
    }
    return E_FAIL;
}

HRESULT D3DRecordingRenderer::FillRect(const RECT& rect, DWORD colour, bool depthOff)
{
    D3DDrawOp op{D3DDrawOp::kFill};
    op.a = rect;
    op.colour = colour;
    op.flag = depthOff;
    ops_.push_back(std::move(op));
    return 0;
}

HRESULT D3DRecordingRenderer::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour)
{
    D3DDrawOp op{D3DDrawOp::kTriangle};
    int points[6] = {x1, y1, x2, y2, x3, y3};
    std::memcpy(op.points, points, sizeof points);
    op.colour = colour;
    ops_.push_back(std::move(op));
    return 0;
}

// The back ends' own refusals and their cut of the source, so callers see
// what a drawn picture gives them.
HRESULT D3DRecordingRenderer::DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch)
{
    if (!texture || !source)
        return E_FAIL;
    if (!stretch) {
        source->right = source->left + (dest.right - dest.left);
        source->bottom = source->top + (dest.bottom - dest.top);
    }
    D3DDrawOp op{D3DDrawOp::kTexture};
    op.object = texture;
    op.a = dest;
    op.b = *source;
    op.flag = stretch;
    ops_.push_back(std::move(op));
    return 0;
}

HRESULT D3DRecordingRenderer::DrawText(D3DFont* font, const wchar_t* text, RECT* rect, DWORD format, DWORD colour)
{
    if (!font || !rect)
        return E_FAIL;
    D3DDrawOp op{D3DDrawOp::kText};
    op.object = font;
    op.a = *rect;
    op.format = format;
    op.colour = colour;
    op.text = text ? text : L"";
    ops_.push_back(std::move(op));
    return 0;
}

void D3DLayerCache::Invalidate()
{
    for (Layer& layer : layers_)
        layer.valid = false;
}

void D3DLayerCache::DrawStraight(D3DWindowRenderer& target, const std::vector<const D3DDrawOp*>& ops)
{
    Invalidate();
    for (const D3DDrawOp* op : ops)
        if (FAILED(op->ReplayOn(target)))
            return;
}

void D3DLayerCache::Present(D3DWindowRenderer& target, const std::vector<D3DDrawOp>& frame)
{
    const std::vector<const D3DDrawOp*> ops = Arrange(frame);
    // Runs of unchanging operations, cut at every live picture.
    std::vector<std::pair<size_t, size_t>> runs;
    size_t start = 0;
    for (size_t i = 0; i <= ops.size(); ++i)
        if (i == ops.size() || IsLive(*ops[i])) {
            runs.push_back({start, i});
            start = i + 1;
        }
    if (runs.size() > static_cast<size_t>(target.LayerCount())) {
        DrawStraight(target, ops);
        return;
    }
    layers_.resize(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        Layer& layer = layers_[i];
        auto [from, to] = runs[i];
        bool same = layer.valid && layer.ops.size() == to - from;
        for (size_t k = 0; same && k < to - from; ++k)
            same = layer.ops[k] == *ops[from + k];
        if (same)
            continue;
        layer.valid = false;
        layer.ops.clear();
        for (size_t k = from; k < to; ++k)
            layer.ops.push_back(*ops[k]);
        layer.bounds = {};
        for (const D3DDrawOp& op : layer.ops) {
            RECT reach = Reach(op);
            UnionRect(&layer.bounds, &layer.bounds, &reach);
        }
        if (layer.ops.empty()) {
            layer.valid = true;
            continue;
        }
        if (!target.BeginLayer(static_cast<int>(i))) {
            DrawStraight(target, ops);
            return;
        }
        bool drawn = true;
        for (const D3DDrawOp& op : layer.ops)
            if (FAILED(op.ReplayOn(target))) {
                drawn = false;
                break;
            }
        target.EndLayer();
        layer.valid = drawn;
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!layers_[i].ops.empty() && (!layers_[i].valid || FAILED(target.DrawLayer(static_cast<int>(i), layers_[i].bounds)))) {
            DrawStraight(target, ops);
            return;
        }
        if (runs[i].second < ops.size() && FAILED(ops[runs[i].second]->ReplayOn(target)))
            return;
    }
}
