// The overlay's own text ids, their language keys and built-in Korean texts.
#pragma once

#include <cstdint>

struct OverlayTextDefinition {
    int id;
    const wchar_t* key;  // under "//configuration/ravelo/"; null: no key
    const wchar_t* builtin;
};

constexpr int kFirstOverlayTextId = 0x20005384;
constexpr int kLastOverlayTextId = 0x200053C7;

// Every id from the first to the last, in order.
const OverlayTextDefinition* OverlayTextDefinitions(int* count);
