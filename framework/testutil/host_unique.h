// A name part no other test program on this host shares. Under Wine each
// prefix numbers its processes alike (every prefix's first program is 32),
// so a process id alone collides in the host's own folders (/tmp) when test
// programs of several prefixes run side by side.
#pragma once

#include <windows.h>

#include <cstdio>
#include <random>
#include <string>

inline std::string HostUniqueTag()
{
    static const std::string tag = [] {
        std::random_device random;  // rand_s underneath: the system's random source
        char text[16];
        snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(random()));
        return std::to_string(::GetCurrentProcessId()) + "-" + text;
    }();
    return tag;
}

inline std::wstring HostUniqueTagW()
{
    const std::string tag = HostUniqueTag();
    return std::wstring(tag.begin(), tag.end());
}
