/*
 * Pairs each binding object with a library and export name; the name is plain text, so the
 * signature type must match by hand.
 */
#include "splitters/module/bindings.h"

LazyLibraryFunction<FftInitFn> g_fftInit(L"ovcodec.dll", "av_fft_init");
LazyLibraryFunction<FftPermuteFn> g_fftPermute(L"ovcodec.dll", "av_fft_permute");
LazyLibraryFunction<FftCalcFn> g_fftCalc(L"ovcodec.dll", "av_fft_calc");
LazyLibraryFunction<FftEndFn> g_fftEnd(L"ovcodec.dll", "av_fft_end");
LazyLibraryFunction<WMCreateReaderFn> g_wmCreateReader(L"wmvcore.dll", "WMCreateReader");
