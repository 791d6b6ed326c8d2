/*
 * Computes complex transforms in place, through the codec library when it can be loaded and
 * through a plain radix-2 routine otherwise. The constructor makes one library context per
 * direction, then learns where the library's permute puts each value and last caches its calc
 * function. That cached pointer decides the path of the placed transforms, whose callers must have
 * written their input in the learned order, while Forward and Inverse take natural order and look
 * the functions up on each call. The radix-2 routine takes its rotation steps from a table built
 * at start-up.
 */
#include "player/filters/audio/fft.h"

#include <windows.h>

#include <cmath>
#include <mutex>
#include <utility>

#include "framework/util/library_function.h"

namespace OvMMPlayer {
namespace {

using FftInitFn = void*(int bits, int inverse);
using FftContextFn = void(void* context, void* data);
using FftEndFn = void(void* context);

// Bound on first use, not at start-up: the codec library may be absent.
LazyLibraryFunction<FftInitFn> g_fftInit(L"ovcodec.dll", "av_fft_init");
LazyLibraryFunction<FftContextFn> g_fftPermute(L"ovcodec.dll", "av_fft_permute");
LazyLibraryFunction<FftContextFn> g_fftCalc(L"ovcodec.dll", "av_fft_calc");
LazyLibraryFunction<FftEndFn> g_fftEnd(L"ovcodec.dll", "av_fft_end");

constexpr double kPi = 3.14159265358979323846;

struct TwiddleTable {
    float c[13];
    float s[13];
    TwiddleTable()
    {
        for (int k = 0; k < 13; ++k) {
            const int m = 2 << k;
            c[k] = static_cast<float>(std::cos(2.0 * kPi / m));
            s[k] = static_cast<float>(std::sin(2.0 * kPi / m));
        }
    }
};

// Built at start-up, before any streaming thread can ask for it.
const TwiddleTable g_twiddles;

int Log2(int n)
{
    if (n == 1024)
        return 10;
    // Rounded, as a logarithm that falls a hair below a whole number would otherwise lose a stage.
    return static_cast<int>(std::lround(std::log2(static_cast<double>(n))));
}

}  // namespace

bool FftTwiddle(int m, float* c, float* s)
{
    const TwiddleTable& table = g_twiddles;
    for (int k = 0; k < 13; ++k) {
        if ((2 << k) == m) {
            *c = table.c[k];
            *s = table.s[k];
            return true;
        }
    }
    return false;
}

void ComplexFft(float* data, int n, int sign)
{
    const int floats = 2 * n;
    // Puts the values into bit-reversed order. i and j are float indexes, twice the complex ones:
    // for n = 8, value 1 has i = 2 and goes to j = 8, which is value 4. The first and last values
    // stay where they are.
    for (int i = 2; i < floats - 2; i += 2) {
        int j = 0;
        for (int bit = 2; bit < floats; bit <<= 1) {
            if (i & bit)
                ++j;
            j <<= 1;
        }
        // Each pair is swapped from its lower side only; a second swap would undo the first.
        if (i < j) {
            std::swap(data[i], data[j]);
            std::swap(data[i + 1], data[j + 1]);
        }
    }
    const int stages = Log2(n);
    int le = 2;
    for (int k = 0; k < stages; ++k) {
        le <<= 1;
        const int h = le >> 1;
        float c, s;
        // A half block of h floats holds h / 2 complex values, so the angle step is pi / (h / 2) =
        // 2 pi / h. The table ends at 8192, so a larger n computes its last steps here.
        if (!FftTwiddle(h, &c, &s)) {
            const double arg = kPi / (h >> 1);
            c = static_cast<float>(std::cos(arg));
            s = static_cast<float>(std::sin(arg));
        }
        const float wr = c, wi = static_cast<float>(sign) * s;
        float ur = 1.0f, ui = 0.0f;
        for (int j = 0; j < h; j += 2) {
            for (int i = j; i < floats; i += le) {
                float* p1 = data + i;
                float* p2 = p1 + h;
                const float tr = p2[0] * ur - p2[1] * ui;
                const float ti = p2[0] * ui + p2[1] * ur;
                p2[0] = p1[0] - tr;
                p2[1] = p1[1] - ti;
                p1[0] += tr;
                p1[1] += ti;
            }
            const float t = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = t;
        }
    }
}

Fft1024::Fft1024()
{
    if (auto init = g_fftInit.Get()) {
        m_forward = init(10, 0);
        m_inverse = init(10, 1);
    }
    for (int which = 0; which < 2; ++which)
        LearnOrder(which);
    // Bound once here: each lookup through the lazy binding takes a lock.
    if (UsesLibrary() && g_fftPermute.Get())
        m_calc = g_fftCalc.Get();
}

// The permute only moves complex values: permuting their own indexes shows
// where each one goes.
void Fft1024::LearnOrder(int which)
{
    for (int k = 0; k < 1024; ++k)
        m_order[which][k] = static_cast<unsigned short>(k);
    auto permute = g_fftPermute.Get();
    // The same conditions decide m_calc, so the natural order and ComplexFft go together. A
    // learned order fed to ComplexFft would scramble the spectrum.
    if (!UsesLibrary() || !permute || !g_fftCalc.Get())
        return;
    alignas(32) float probe[2048];
    for (int k = 0; k < 1024; ++k) {
        probe[2 * k] = static_cast<float>(k);
        probe[2 * k + 1] = 0.0f;
    }
    permute(which ? m_inverse : m_forward, probe);
    for (int p = 0; p < 1024; ++p) {
        const int k = static_cast<int>(probe[2 * p]);
        if (k >= 0 && k < 1024)
            m_order[which][k] = static_cast<unsigned short>(p);
    }
}

void Fft1024::ForwardPlaced(float* data)
{
    if (m_calc)
        m_calc(m_forward, data);
    else
        ComplexFft(data, 1024, -1);
}

void Fft1024::InversePlaced(float* data)
{
    if (m_calc)
        m_calc(m_inverse, data);
    else
        ComplexFft(data, 1024, +1);
}

Fft1024::~Fft1024()
{
    if (auto end = g_fftEnd.Get()) {
        // The two contexts are made by separate calls, so one may exist without the other.
        if (m_forward)
            end(m_forward);
        if (m_inverse)
            end(m_inverse);
    }
}

void Fft1024::Forward(float* data)
{
    auto permute = g_fftPermute.Get();
    auto calc = g_fftCalc.Get();
    if (UsesLibrary() && permute && calc) {
        permute(m_forward, data);
        calc(m_forward, data);
    } else {
        ComplexFft(data, 1024, -1);
    }
}

void Fft1024::Inverse(float* data)
{
    auto permute = g_fftPermute.Get();
    auto calc = g_fftCalc.Get();
    if (UsesLibrary() && permute && calc) {
        permute(m_inverse, data);
        calc(m_inverse, data);
    } else {
        ComplexFft(data, 1024, +1);
    }
}

}  // namespace OvMMPlayer
