// A Windows Media reader for the WM parser tests (Wine's runtime cannot open
// ASF here): scripted streams and samples, delivered on a thread of its own
// with the user clock, allocation and status callbacks of the real one.
#pragma once

#include <wmsdkidl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dshow/mtype.h"

namespace testing_support {

struct FakeWmStream {
    WORD number = 1;
    std::wstring name;
    CMediaType type;
    bool selected = true;
    DWORD maxSampleSize = 1000;
};

struct FakeWmSample {
    WORD stream = 1;
    QWORD time = 0, duration = 0;
    DWORD flags = 0;
    DWORD size = 100;
};

struct FakeWmScript {
    std::vector<FakeWmStream> streams;  // in profile order
    std::vector<FakeWmSample> samples;  // in delivery order
    QWORD duration = 0;                 // "Duration" attribute; 0 leaves it out
    bool silent = false;                // never reports status
    HRESULT openResult = S_OK;
};

// What the reader was asked, for the tests to check.
struct FakeWmLog {
    std::mutex lock;
    std::vector<float> startRates;
    std::vector<QWORD> startTimes;
    std::vector<HRESULT> sampleResults;
    int stops = 0;
    int allocationFailures = 0;
};

// The script the next created reader plays; the log it fills.
void SetFakeWmScript(const FakeWmScript& script);
FakeWmLog& FakeWmReaderLog();
HRESULT WINAPI CreateFakeWmReader(IUnknown*, DWORD, IWMReader** reader);

}  // namespace testing_support
