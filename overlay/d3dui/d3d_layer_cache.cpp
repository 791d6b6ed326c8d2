#include "overlay/d3dui/d3d_layer_cache.h"

#include "overlay/d3dui/d3d_elements.h"

#include <algorithm>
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

}  // namespace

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

void D3DLayerCache::DrawStraight(D3DWindowRenderer& target, const std::vector<D3DDrawOp>& ops)
{
    Invalidate();
    for (const D3DDrawOp& op : ops)
        if (FAILED(op.ReplayOn(target)))
            return;
}

void D3DLayerCache::Present(D3DWindowRenderer& target, const std::vector<D3DDrawOp>& ops)
{
    // Runs of unchanging operations, cut at every live picture.
    std::vector<std::pair<size_t, size_t>> runs;
    size_t start = 0;
    for (size_t i = 0; i <= ops.size(); ++i)
        if (i == ops.size() || IsLive(ops[i])) {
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
            same = layer.ops[k] == ops[from + k];
        if (same)
            continue;
        layer.valid = false;
        layer.ops.assign(ops.begin() + from, ops.begin() + to);
        layer.bounds = {};
        for (const D3DDrawOp& op : layer.ops) {
            RECT r = op.Bounds();
            // A line of one pixel lies on its rectangle's edge: one more each way.
            RECT wide = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
            UnionRect(&layer.bounds, &layer.bounds, &wide);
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
        if (runs[i].second < ops.size() && FAILED(ops[runs[i].second].ReplayOn(target)))
            return;
    }
}
