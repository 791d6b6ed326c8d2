// The bookmark picture with its caption, as the bookmark dialogs show it.
#include "player/library/bookmarks.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
#include <gdiplus.h>

#include "framework/system/current_objects.h"
#include "platform/atl/atlbase.h"
#include "platform/mfcwin/gdi.h"
#include "player/library/gdiplus_font.h"

namespace OvMMPlayer {

namespace {

// GetSysColor carries no alpha, so 255 is supplied to make the colour fully opaque.
Gdiplus::Color OpaqueSystemColour(int index)
{
    COLORREF c = GetSysColor(index);
    return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

std::wstring CaptionFontFace()
{
    LOGFONTW font = {};
    // A failed call or an empty face name falls through to the fixed font.
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0) && font.lfFaceName[0])
        return font.lfFaceName;
    return L"Arial";
}

}  // namespace

bool RenderBookmarkThumbnail(const ThumbnailBlob* thumbnail, CBitmap& bitmap, const wchar_t* caption)
{
    if (!thumbnail || thumbnail->length() <= 0)
        return false;
    // Read from memory: no temporary file to leave behind.
    CComPtr<IStream> stream;
    // Attach takes over the reference the call returns; a plain assignment would add a second one
    // and leak the stream.
    stream.Attach(SHCreateMemStream(thumbnail->bytes(), static_cast<UINT>(thumbnail->length())));
    if (!stream)
        return false;
    Gdiplus::Image picture(stream);
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() == 0)
        return false;
    const int pw = static_cast<int>(picture.GetWidth());
    const int ph = static_cast<int>(picture.GetHeight());
    const wchar_t* text = caption ? caption : L"";

    const std::unique_ptr<Gdiplus::Font> font = MakeGdiplusFont(CaptionFontFace().c_str(), 9, false);

    PlayViewHooks* view = GetPlayViewHooks();
    Gdiplus::RectF bounds;
    {
        // The caption is measured before the sheet exists, because its width decides how wide the
        // sheet must be.
        Gdiplus::Graphics measure(view ? view->GetViewWindow() : nullptr);
        measure.MeasureString(text, -1, font.get(), Gdiplus::PointF(0, 0), &bounds);
    }
    const int mw = static_cast<int>(bounds.Width);
    const int mh = static_cast<int>(bounds.Height);

    // A 100 x 50 picture with a caption measuring 120 x 15 gives a sheet of 220 x 50.
    Gdiplus::Bitmap sheet(pw + mw, std::max(ph, mh), PixelFormat24bppRGB);
    if (sheet.GetLastStatus() != Gdiplus::Ok)
        return false;
    {
        // This scope ends the Graphics before the sheet is converted to an HBITMAP.
        Gdiplus::Graphics g(&sheet);
        g.DrawImage(&picture, 0, 0, pw, ph);
        Gdiplus::SolidBrush back(OpaqueSystemColour(COLOR_MENU));
        g.FillRectangle(&back, pw, 0, static_cast<int>(sheet.GetWidth()) - pw, static_cast<int>(sheet.GetHeight()));
        Gdiplus::SolidBrush ink(OpaqueSystemColour(COLOR_MENUTEXT));
        // The one-pixel offset keeps the text off the picture's edge and the top.
        g.DrawString(text, -1, font.get(), Gdiplus::PointF(static_cast<float>(pw + 1), 1.0f), &ink);
    }
    HBITMAP handle = nullptr;
    if (sheet.GetHBITMAP(Gdiplus::Color(0, 0, 0), &handle) != Gdiplus::Ok || !handle)
        return false;
    // The old bitmap goes only once the new handle exists, and it must go first, since Attach
    // expects an empty object. From then on bitmap owns the handle.
    bitmap.DeleteObject();
    bitmap.Attach(handle);
    return true;
}

}  // namespace OvMMPlayer
