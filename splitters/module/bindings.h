// Entry points of optional libraries, bound on first use (never while the
// library is being loaded, under the loader lock); null when missing.
#pragma once

#include <wmsdkidl.h>

#include "framework/util/library_function.h"

using WMCreateReaderFn = HRESULT WINAPI(IUnknown*, DWORD, IWMReader**);
using FftInitFn = void*(int bits, int inverse);
using FftPermuteFn = void(void* context, void* data);
using FftCalcFn = void(void* context, void* data);
using FftEndFn = void(void* context);

extern LazyLibraryFunction<FftInitFn> g_fftInit;
extern LazyLibraryFunction<FftPermuteFn> g_fftPermute;
extern LazyLibraryFunction<FftCalcFn> g_fftCalc;
extern LazyLibraryFunction<FftEndFn> g_fftEnd;
extern LazyLibraryFunction<WMCreateReaderFn> g_wmCreateReader;
