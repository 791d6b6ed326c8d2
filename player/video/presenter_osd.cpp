/*
 * Draws outlined text with a D3DX font on a Direct3D 9 device and connects that drawer to slot 1
 * of the OSD host. PutPresenterOsd installs the object; DrawPresenterOsdMessage later fetches the
 * host's message and draws it through the slot. The font is made on the first draw that finds
 * none, and drawing runs under a fault guard. The object's own lock covers the font, while the
 * host's lock covers the slot.
 */
#include "player/video/presenter_osd.h"

#include <cwchar>

#include "framework/dshow/device_work.h"
#include "framework/system/fault_guard.h"
#include "player/video/d3dx9_library.h"
#include "player/video/osd_host.h"

// A null entry point is tolerated: CreateFont then makes no font and DrawText draws nothing.
PresenterOSD::PresenterOSD(IDirect3DDevice9* device)
    : PresenterOSD(device, reinterpret_cast<CreateFontFn>(D3DX9Entry("D3DXCreateFontW")))
{
}

PresenterOSD::PresenterOSD(IDirect3DDevice9* device, CreateFontFn createFont)
    : m_createFont(createFont), m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

PresenterOSD::~PresenterOSD()
{
    // The font goes before the device it was made on. The base destructor could not do this, as a
    // virtual call there no longer reaches this class.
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
    // Read while the lock is held, because another thread may drop the font right after Unlock.
    const bool has = m_font != nullptr;
    Unlock();
    return has;
}

namespace {

// Carries the arguments of one drawing through the single context pointer, since the guarded
// function captures nothing.
struct OutlinedText {
    IDirect3DDevice9* device;
    ID3DXFont* font;
    const wchar_t* text;
    int x, y;
    D3DCOLOR outline, fill;
};

}  // namespace

void PresenterOSD::DrawText(int x, int y, const wchar_t* text)
{
    Lock();
    // CreateFont takes the lock a second time on this thread, so the lock has to be re-entrant.
    if (!m_font)
        CreateFont();
    if (m_font && text) {
        // The macros reorder the Windows colour into ARGB and add the opacity: 0xC8 is 200 of 255,
        // about 78 %, for the outline, and 0xE6 is 230, about 90 %, for the fill. A pure red text
        // colour becomes 0xE6FF0000.
        OutlinedText call = {
            m_device,
            m_font,
            text,
            x,
            y,
            D3DCOLOR_ARGB(0xC8, GetRValue(m_outlineColor), GetGValue(m_outlineColor), GetBValue(m_outlineColor)),
            D3DCOLOR_ARGB(0xE6, GetRValue(m_textColor), GetGValue(m_textColor), GetBValue(m_textColor))};
        const GuardedCall draw = [](void* context) -> HRESULT {
            const auto* t = static_cast<const OutlinedText*>(context);
            const int length = int(wcslen(t->text));
            DrawOutlined(t->x, t->y, [&](int px, int py, bool isOutline) {
                // Only the top left corner matters; with DT_NOCLIP the zero right and bottom edges
                // do not cut the text off.
                RECT r = {px, py, 0, 0};
                t->font->DrawTextW(nullptr, t->text, length, &r, DT_NOCLIP, isOutline ? t->outline : t->fill);
            });
            FinishDeviceWork(t->device);  // before the guard thread ends
            return S_OK;
        };
        // Held for the call: messages answered while this thread waits may
        // drop the font.
        call.font->AddRef();
        HRESULT hr = S_OK;
        // The caller's drawing first, or it may land over the text.
        FinishDeviceWork(m_device);
        if (RunFaultGuarded(draw, &call, &hr, nullptr)) {
            call.font->Release();
        } else {
            // The thread that faulted stays parked inside the font, so the font
            // is never called again, not even to be released; the face goes
            // and the next font is made with the default one (or "Arial").
            if (m_font == call.font)
                m_font = nullptr;
            m_face.clear();
            CreateFont();
        }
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
    // A present rectangle starting at (100, 50) puts the text at (107, 57).
    if (!IsRectEmpty(&presentRect)) {
        x += presentRect.left;
        y += presentRect.top;
    }
    // Held from fetching the OSD until its drawing ends, because PutPresenterOsd replaces the
    // slot's object under the same lock.
    OsdLock osdLock(host);
    if (OvMMPlayer::OSD* osd = host->GetOsd(1))
        osd->DrawText(x, y, text.c_str());
    // True says that there was a message, even if slot 1 held no OSD to draw it.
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
    // Still under the host's lock, so a drawing through the slot cannot meet half-loaded settings.
    osd->LoadSettings();
}
