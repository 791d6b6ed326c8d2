/*
 * Holds the text settings and announces real changes. Each setter compares under the lock, stores
 * a new value and calls the virtual OnSettingChanged, whose base version drops the font if
 * DropsFont says so. LoadSettings mutes those drops while it applies a whole page, then announces
 * once.
 */
#include "player/video/osd.h"

#include <cmath>
#include <cwchar>

#include "framework/system/current_objects.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"

namespace OvMMPlayer {

namespace {
using OvMMPlayer::Option::kSetOsdPage;
}

void OSD::LoadSettings()
{
    Option::Director* director = GetOptionDirector();
    Option::Page* page = director ? director->GetPage(kSetOsdPage) : nullptr;
    if (!page)
        return;
    m_notify = false;
    const Option::IndexRange range = page->GetValueRange();
    for (int i = range.first; i < range.end; ++i)
        page->Apply(i);
    // Must be set again before the notice, since DropsFont answers false while it is off.
    m_notify = true;
    OnSettingChanged(kAll);
}

void OSD::OnSettingChanged(int kind)
{
    if (DropsFont(kind)) {
        Lock();
        DropFont();
        Unlock();
    }
}

bool OSD::DropsFont(int kind) const
{
    if (!m_notify || kind > 5 || kind == kColor)
        return false;
    // FontHeight uses the scale only while auto-size is on, so otherwise the font stays valid.
    if (kind == kScale)
        return m_autoSize;
    return true;
}

void OSD::SetFont(const wchar_t* face, int size, bool bold, bool italic)
{
    // The notice is sent with the lock held, and handlers such as the base one lock again, so the
    // lock has to be re-entrant.
    Lock();
    const wchar_t* f = face ? face : L"";
    const bool changed = _wcsicmp(m_face.c_str(), f) != 0 || size != m_size || bold != m_bold || italic != m_italic;
    if (changed) {
        m_face = f;
        m_size = size;
        m_bold = bold;
        m_italic = italic;
        OnSettingChanged(kFont);
    }
    Unlock();
}

void OSD::SetTextColor(COLORREF color)
{
    Lock();
    if (color != m_textColor) {
        m_textColor = color;
        OnSettingChanged(kColor);
    }
    Unlock();
}

void OSD::SetOutlineColor(COLORREF color)
{
    Lock();
    if (color != m_outlineColor) {
        m_outlineColor = color;
        OnSettingChanged(kColor);
    }
    Unlock();
}

void OSD::SetAutoSize(bool on)
{
    Lock();
    if (on != m_autoSize) {
        m_autoSize = on;
        OnSettingChanged(kAutoSize);
    }
    Unlock();
}

void OSD::SetScale(float factor)
{
    Lock();
    // Compared with the stored scale, so small steps add up: from 1.0, 1.0005 is ignored and
    // 1.00125 is taken.
    if (std::fabs(factor - m_scale) > 0.001f) {
        m_scale = factor;
        OnSettingChanged(kScale);
    }
    Unlock();
}

void OSD::SetSize(int size)
{
    Lock();
    if (size != m_size) {
        m_size = size;
        OnSettingChanged(kFont);
    }
    Unlock();
}

}  // namespace OvMMPlayer
