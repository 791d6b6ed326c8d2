// Processor features and the copies and conversions of decoded pictures into
// renderer surfaces. Pictures are plane pointers with pitches in bytes;
// widths and heights are in pixels. I420 is a full-size Y plane with U and V
// planes of half the width and height whose pitch is half the Y pitch.
#pragma once

#include <windows.h>

#include <cstddef>

enum CpuFeature : DWORD {
    kCpuMmx = 1,
    kCpuSseMmx = 2,  // the MMX extensions that came with SSE
    kCpuSseFpu = 4,
    kCpuSse2 = 8,
    kCpu3dNow = 16,
};

// Set once at start-up, before any other code runs.
extern DWORD CpuFeatures;
void DetectCpuFeatures();

void FastCopy(void* dst, const void* src, size_t count);
// False, copying nothing, when a size, a pitch or one of the two areas is not
// usable memory of the process.
bool CopyImagePlane(int rowBytes, int rows, BYTE* dst, int dstPitch, const BYTE* src, int srcPitch);

// dstDepth 16, 24 or 32; false for an odd or non-positive size or another depth.
bool ConvertI420ToRgb(int width, int height, BYTE* dst, int dstPitch, int dstDepth, const BYTE* y, const BYTE* u,
                      const BYTE* v, int yPitch);
// yPitch 0 means the width; false for an odd or non-positive size.
bool ConvertI420ToYuy2(int width, int height, BYTE* dst, int dstPitch, const BYTE* y, const BYTE* u, const BYTE* v,
                       int yPitch, bool interlaced);
// Depths 16, 24 and 32 in any pair; the same depth is a copy whatever it is.
bool ConvertRgbToRgb(int width, int height, BYTE* dst, int dstPitch, int dstDepth, const BYTE* src, int srcPitch,
                     int srcDepth);
// The destination rows are packed (width times the pixel size). Needs MMX;
// dstDepth 24 or 32.
bool ConvertYuy2ToRgb(int width, int height, BYTE* dst, int dstDepth, const BYTE* src, int srcPitch);
