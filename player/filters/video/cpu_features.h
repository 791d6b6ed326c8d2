// The processor's features as the decoder's DSP-mask bits: MMX 0x01, MMX2
// 0x02, 3DNow 0x04, SSE 0x08, SSE2 0x10, SSE3 0x40, SSSE3 0x80.
#pragma once

#include <windows.h>

struct CpuidLeaves {
    char vendor[13] = {};     // leaf 0
    DWORD maxLeaf = 0;        // leaf 0 EAX
    DWORD ecx1 = 0, edx1 = 0;  // leaf 1
    DWORD maxExtended = 0;    // leaf 0x80000000 EAX
    DWORD edxExtended = 0;    // leaf 0x80000001 EDX
};

class CpuFeatures {
public:
    // Reads the processor once.
    CpuFeatures();
    explicit CpuFeatures(const CpuidLeaves& leaves) { Decode(leaves); }

    int Vendor() const { return m_vendor; }  // 0 AMD, 1 Intel, 2 other
    int Flags() const { return m_flags; }

private:
    void Decode(const CpuidLeaves& leaves);

    int m_vendor = 2;
    int m_flags = 0;
};
