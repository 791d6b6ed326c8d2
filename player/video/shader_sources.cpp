/*
 * Supplies HLSL text by identifier, preferring a resource in the executable over the built-in
 * strings. The resizer entry points split a pixel coordinate into a whole texel and a fraction,
 * step to that texel's centre and blend its neighbours: four texels for bilinear, sixteen for
 * one-pass bicubic, four in each of the two passes. The weights from taps add up to 1 for any A;
 * at fraction 0 they are 0, 1, 0, 0, so the texel comes through unchanged.
 */
#include "player/video/shader_sources.h"

#include <windows.h>

namespace {

// A is defined in front of this text by the presenter.
const char kResizer[] = R"(sampler s0 : register(s0);
sampler s1 : register(s1);
sampler s2 : register(s2);
sampler s3 : register(s3);
sampler s4 : register(s4);

float4 dxdy05 : register(c0);
float2 dxdy : register(c1);
float2 dx : register(c2);
float2 dy : register(c3);

#define T(t) tex2D(s0, t)

float4 taps(float t)
{
    float4 v = float4(1, t, t * t, t * t * t);
    return float4(dot(float4(0, A, -2 * A, A), v),
                  dot(float4(1, 0, -A - 3, A + 2), v),
                  dot(float4(0, -A, 2 * A + 3, -A - 2), v),
                  dot(float4(0, 0, A, -A), v));
}

float4 main_bilinear(float2 t0 : TEXCOORD0) : COLOR
{
    float2 dd = frac(t0);
    float2 b = (t0 - dd) * dxdy + dxdy05;
    float4 c = lerp(lerp(T(b), T(b + dx), dd.x), lerp(T(b + dy), T(b + dxdy), dd.x), dd.y);
    return c;
}

float4 row(float2 b, float4 wx)
{
    return wx.x * T(b - dx) + wx.y * T(b) + wx.z * T(b + dx) + wx.w * T(b + 2 * dx);
}

float4 main_bicubic1pass(float2 t0 : TEXCOORD0) : COLOR
{
    float2 dd = frac(t0);
    float2 b = (t0 - dd) * dxdy + dxdy05;
    float4 wx = taps(dd.x);
    float4 wy = taps(dd.y);
    return wy.x * row(b - dy, wx) + wy.y * row(b, wx) + wy.z * row(b + dy, wx) + wy.w * row(b + 2 * dy, wx);
}

float4 main_bicubic2pass_pass1(float2 t0 : TEXCOORD0) : COLOR
{
    float2 dd = frac(t0);
    float2 b = (t0 - dd) * dxdy + dxdy05;
    return row(b, taps(dd.x));
}

float4 main_bicubic2pass_pass2(float2 t0 : TEXCOORD0) : COLOR
{
    float2 dd = frac(t0);
    float2 b = (t0 - dd) * dxdy + dxdy05;
    float4 wy = taps(dd.y);
    return wy.x * T(b - dy) + wy.y * T(b) + wy.z * T(b + dy) + wy.w * T(b + 2 * dy);
}
)";

// Video levels 16..235 stretched to 0..255.
const char kOutputLevel[] = R"(sampler s0 : register(s0);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float4 c = tex2D(s0, tex);
    return (c - 16.0 / 255.0) * (255.0 / 219.0);
}
)";

}  // namespace

std::string LoadShaderSource(int id)
{
    HMODULE module = GetModuleHandleW(nullptr);
    // Looked up under the number itself, as MAKEINTRESOURCEW makes it. A missing, unloadable or
    // empty resource falls through to the built-in text.
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), L"SHADER")) {
        HGLOBAL data = LoadResource(module, res);
        const DWORD size = SizeofResource(module, res);
        // The length is passed explicitly because resource data need not end in a zero.
        if (data && size)
            return std::string(static_cast<const char*>(LockResource(data)), size);
    }
    if (id == kResizerShaderId)
        return kResizer;
    if (id == kOutputLevelShaderId)
        return kOutputLevel;
    return {};
}
