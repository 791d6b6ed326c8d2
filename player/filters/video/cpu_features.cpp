/*
 * Collects raw CPUID leaves in the default constructor and turns them into a vendor number and a
 * flag mask in Decode. Decode works only on the struct it is given, so prepared leaves take the
 * same path as the real processor.
 */
#include "player/filters/video/cpu_features.h"

#include <cpuid.h>

#include <cstring>

CpuFeatures::CpuFeatures()
{
    CpuidLeaves leaves;
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(0, a, b, c, d);
    leaves.maxLeaf = a;
    // CPUID spells the vendor in the order EBX, EDX, ECX; the thirteenth byte stays zero and ends
    // the string for strcmp.
    std::memcpy(leaves.vendor, &b, 4);
    std::memcpy(leaves.vendor + 4, &d, 4);
    std::memcpy(leaves.vendor + 8, &c, 4);
    if (leaves.maxLeaf >= 1) {
        __cpuid(1, a, b, c, d);
        leaves.ecx1 = c;
        leaves.edx1 = d;
    }
    __cpuid(0x80000000u, a, b, c, d);
    leaves.maxExtended = a;
    if (leaves.maxExtended > 0x80000000u) {
        __cpuid(0x80000001u, a, b, c, d);
        leaves.edxExtended = d;
    }
    Decode(leaves);
}

void CpuFeatures::Decode(const CpuidLeaves& leaves)
{
    // The vendor must be known first, because the SSSE3 and extended-leaf tests below depend on
    // it.
    m_vendor = std::strcmp(leaves.vendor, "AuthenticAMD") == 0   ? 0
               : std::strcmp(leaves.vendor, "GenuineIntel") == 0 ? 1
                                                                  : 2;
    m_flags = 0;
    if (leaves.maxLeaf >= 1) {
        if (leaves.edx1 & (1u << 23))
            m_flags |= 0x01;
        if (leaves.edx1 & (1u << 25))
            m_flags |= 0x08;
        if (leaves.edx1 & (1u << 26))
            m_flags |= 0x10;
        if (leaves.ecx1 & (1u << 0))
            m_flags |= 0x40;
        if (m_vendor == 1 && (leaves.ecx1 & (1u << 9)))
            m_flags |= 0x80;
    }
    if (m_vendor == 0 && leaves.maxExtended > 0x80000000u) {
        if (leaves.edxExtended & (1u << 31))
            m_flags |= 0x04;
        if (leaves.edxExtended & (1u << 22))
            m_flags |= 0x02;
    }
}
