#include "player/video/presenter_osd.h"

#include <cwchar>

#include "player/video/d3dx9_library.h"
#include "player/video/osd_host.h"

PresenterOSD::PresenterOSD(IDirect3DDevice9* device)
    : m_createFont(reinterpret_cast<CreateFontFn>(D3DX9Entry("D3DXCreateFontW"))), m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

PresenterOSD::~PresenterOSD()
{
    DropFont();
    if (m_device)
        m_device->Release();
}

void PresenterOSD::DropFont()
{
    if (m_font)
        m_font->Release();
    m_font = nullptr;
}

bool PresenterOSD::CreateFont()
{
    Lock();
    if (m_createFont && m_device) {
        DropFont();
        m_font = MakeFontOrArial<ID3DXFont*>([this](const wchar_t* face) {
            ID3DXFont* font = nullptr;
            if (FAILED(m_createFont(m_device, FontHeight(), 0, UINT(FontWeight()), 1, m_italic, DWORD(m_charSet),
                                    OUT_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face, &font)))
                font = nullptr;
            return font;
        });
    }
    const bool has = m_font != nullptr;
    Unlock();
    return has;
}

void PresenterOSD::DrawText(int x, int y, const wchar_t* text)
{
    Lock();
    if (!m_font)
        CreateFont();
    if (m_font && text) {
        const D3DCOLOR outline =
            D3DCOLOR_ARGB(0xC8, GetRValue(m_outlineColor), GetGValue(m_outlineColor), GetBValue(m_outlineColor));
        const D3DCOLOR fill =
            D3DCOLOR_ARGB(0xE6, GetRValue(m_textColor), GetGValue(m_textColor), GetBValue(m_textColor));
        const int length = int(wcslen(text));
        DrawOutlined(x, y, [&](int px, int py, bool isOutline) {
            RECT r = {px, py, 0, 0};
            m_font->DrawTextW(nullptr, text, length, &r, DT_NOCLIP, isOutline ? outline : fill);
        });
    }
    Unlock();
}

bool DrawPresenterOsdMessage(const RECT& presentRect)
{
    OsdHost* host = GetOsdHost();
    if (!host)
        return false;
    const std::wstring text = host->GetOsdMessage();
    if (text.empty())
        return false;
    int x = 7, y = 7;
    if (!IsRectEmpty(&presentRect)) {
        x += presentRect.left;
        y += presentRect.top;
    }
    OsdLock osdLock(host);
    if (OvMMPlayer::OSD* osd = host->GetOsd(1))
        osd->DrawText(x, y, text.c_str());
    return true;
}

void PutPresenterOsd(IDirect3DDevice9* device)
{
    OsdHost* host = GetOsdHost();
    if (!host)
        return;
    auto* osd = new PresenterOSD(device);
    OsdLock osdLock(host);
    host->SetOsd(1, osd);
    osd->LoadSettings();
}
