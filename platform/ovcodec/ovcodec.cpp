// The exports of ovcodec.dll: the library's one-time initialisation and the
// in-place complex FFT of libavcodec (unnormalised; forward e^-i, inverse e^+i;
// permute before calc), for data aligned to 16 bytes or more.
#include <windows.h>

#include <cstdint>
#include <cstring>

extern "C" {
#include <libavcodec/avfft.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

INIT_ONCE g_once = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK InitOnce(PINIT_ONCE, PVOID, PVOID*)
{
    // Decoders in this process report through their callers, not on stderr.
    av_log_set_level(AV_LOG_QUIET);
    return TRUE;
}

}  // namespace

extern "C" {

void OvCodecInit()
{
    InitOnceExecuteOnce(&g_once, InitOnce, nullptr, nullptr);
}

// FFmpeg's SIMD transforms want 32-byte aligned data; callers keep theirs 16-byte
// aligned, so unaligned data goes through a buffer of the context's own.
struct Transform {
    FFTContext* fft;
    size_t points;
    FFTComplex* aligned;
};

FFTComplex* Prepare(Transform* t, void* data)
{
    if ((reinterpret_cast<uintptr_t>(data) & 31) == 0)
        return static_cast<FFTComplex*>(data);
    memcpy(t->aligned, data, t->points * sizeof(FFTComplex));
    return t->aligned;
}

void Finish(Transform* t, FFTComplex* used, void* data)
{
    if (used != data)
        memcpy(data, used, t->points * sizeof(FFTComplex));
}

// bits: log2 of the point count (2..16); null for any other size.
void* OvFftInit(int bits, int inverse)
{
    OvCodecInit();
    if (bits < 2 || bits > 16)
        return nullptr;
    auto* t = static_cast<Transform*>(av_mallocz(sizeof(Transform)));
    if (!t)
        return nullptr;
    t->points = size_t(1) << bits;
    t->fft = av_fft_init(bits, inverse);
    t->aligned = static_cast<FFTComplex*>(av_malloc(t->points * sizeof(FFTComplex)));
    if (!t->fft || !t->aligned) {
        av_fft_end(t->fft);
        av_free(t->aligned);
        av_free(t);
        return nullptr;
    }
    return t;
}

void OvFftPermute(void* context, void* data)
{
    if (!context || !data)
        return;
    auto* t = static_cast<Transform*>(context);
    FFTComplex* z = Prepare(t, data);
    av_fft_permute(t->fft, z);
    Finish(t, z, data);
}

void OvFftCalc(void* context, void* data)
{
    if (!context || !data)
        return;
    auto* t = static_cast<Transform*>(context);
    FFTComplex* z = Prepare(t, data);
    av_fft_calc(t->fft, z);
    Finish(t, z, data);
}

void OvFftEnd(void* context)
{
    if (!context)
        return;
    auto* t = static_cast<Transform*>(context);
    av_fft_end(t->fft);
    av_free(t->aligned);
    av_free(t);
}

}  // extern "C"
