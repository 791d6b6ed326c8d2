#include "framework/dshow/graph_text.h"

#include "framework/text/iso639.h"

#include <objbase.h>

#include <cstdlib>

namespace {

struct DxvaMode {
    GUID guid;
    const wchar_t* text;
};

const DxvaMode DxvaModeTable[] = {
    {GUID_NULL, L"Unknown"},  // the answer for a mode not listed; not searched
    {GUID_NULL, L"Not using DXVA"},
    {{0x1B81BE64, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}},
     L"H.264 motion compensation, no FGT"},
    {{0x1B81BE65, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"H.264 motion compensation, FGT"},
    {{0x1B81BE66, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"H.264 IDCT, no FGT"},
    {{0x1B81BE67, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"H.264 IDCT, FGT"},
    {{0x1B81BE68, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}},
     L"H.264 bitstream decoder, no FGT"},
    {{0x1B81BE69, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"H.264 bitstream decoder, FGT"},
    {{0x604F8E68, 0x4951, 0x4C54, {0x88, 0xFE, 0xAB, 0xD2, 0x5C, 0x15, 0xB3, 0xD6}},
     L"H.264 bitstream decoder, ClearVideo(tm)"},
    {{0xBF22AD00, 0x03EA, 0x4690, {0x80, 0x77, 0x47, 0x33, 0x46, 0x20, 0x9B, 0x7E}}, L"MPEG-2 IDCT"},
    {{0xE6A9F44B, 0x61B0, 0x4563, {0x9E, 0xA4, 0x63, 0xD2, 0xA3, 0xC6, 0xFE, 0x66}}, L"MPEG-2 motion compensation"},
    {{0xEE27417F, 0x5E28, 0x4E65, {0xBE, 0xEA, 0x1D, 0x26, 0xB5, 0x08, 0xAD, 0xC9}}, L"MPEG-2 variable-length decoder"},
    {{0x1B81BE0A, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"MPEG-2 A (Motion comp)"},
    {{0x1B81BE0B, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}},
     L"MPEG-2 B (Motion comp+blending)"},
    {{0x1B81BE0C, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"MPEG-2 C (IDCT)"},
    {{0x1B81BE0D, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"MPEG-2 D (IDCT+blending)"},
    {{0x1B81BEA0, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"VC-1 post processing"},
    {{0x1B81BEA1, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"VC-1 motion compensation"},
    {{0x1B81BEA2, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"VC-1 IDCT"},
    {{0x1B81BEA3, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"VC-1 bitstream decoder"},
    {{0xBCC5DB6D, 0xA2B6, 0x4AF0, {0xAC, 0xE4, 0xAD, 0xB1, 0xF7, 0x87, 0xBC, 0x89}},
     L"VC-1 bitstream ClearVideo(tm) decoder"},
    {{0x1B81BE80, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"WMV 8 post processing."},
    {{0x1B81BE81, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"WMV8 motion compensation"},
    {{0x1B81BE90, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"WMV9 post processing"},
    {{0x1B81BE91, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"WMV9 motion compensation"},
    {{0x1B81BE94, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}, L"WMV9 IDCT"},
};
static_assert(sizeof(DxvaModeTable) / sizeof(DxvaModeTable[0]) == 26);

int HexNibble(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

GUID GuidFromString(LPCWSTR text)
{
    GUID guid;
    return SUCCEEDED(TryGuidFromString(text, &guid)) ? guid : GUID_NULL;
}

HRESULT TryGuidFromString(LPCWSTR text, GUID* guid)
{
    if (!guid)
        return E_POINTER;
    *guid = GUID_NULL;
    if (!text)
        return E_INVALIDARG;
    const HRESULT hr = CLSIDFromString(const_cast<LPOLESTR>(text), guid);
    if (FAILED(hr))
        *guid = GUID_NULL;
    return hr;
}

CStringW GuidToString(const GUID& guid)
{
    wchar_t text[40];
    if (StringFromGUID2(guid, text, 40) == 0)
        StringFromGUID2(GUID_NULL, text, 40);
    return CStringW(text).MakeUpper();
}

void HexStringToBytes(CStringW text, std::vector<BYTE>& bytes)
{
    text.Trim();
    text.MakeUpper();
    const int length = text.GetLength();
    bytes.assign(static_cast<size_t>(length / 2), 0);
    int high = 0;
    for (int i = 0; i < length; ++i) {
        const int nibble = HexNibble(text[i]);
        if (nibble < 0)
            break;
        if (i % 2 == 0)
            high = nibble;
        else
            bytes[static_cast<size_t>(i / 2)] = BYTE(high << 4 | nibble);
    }
}

CStringW SplitString(const CStringW& text, std::vector<CStringW>& parts, WCHAR separator, int limit)
{
    parts.clear();
    int start = 0;
    for (;;) {
        const int end = text.Find(separator, start);
        if (end < 0 || (limit > 0 && static_cast<int>(parts.size()) + 1 == limit))
            break;
        CStringW piece = text.Mid(start, end - start);
        parts.push_back(piece.Trim());
        start = end + 1;
    }
    CStringW rest = text.Mid(start);
    parts.push_back(rest.Trim());
    return parts.front();
}

CStringW GetIso6392Code(LPCSTR code)
{
    return GetIso6392FromIso6391(code);
}

CStringW GetDxvaModeDescription(const GUID& mode)
{
    for (size_t i = 1; i < sizeof(DxvaModeTable) / sizeof(DxvaModeTable[0]); ++i)
        if (IsEqualGUID(DxvaModeTable[i].guid, mode))
            return DxvaModeTable[i].text;
    return DxvaModeTable[0].text;
}

int AbsInt(int value)
{
    return std::abs(value);
}
