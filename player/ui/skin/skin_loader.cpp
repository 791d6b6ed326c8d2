/*
 * Turns a skin's XML into live sections and widgets on a window. LoadSkinXml reads the document
 * from a file or an archive, settles the window's frame and size, and walks the section elements:
 * LoadSection makes each section, and LoadWidget each widget in it, with LoadState carrying the
 * shared settings down. Pictures are also drawn into a ComposedImage on the way, and the window's
 * shape is cut from that at the end. The old sections are removed only once the new document has
 * been accepted, so a failed read leaves them in place.
 */
#include "player/ui/skin/skin_loader.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "framework/ui/monitor.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/mfcwin/afxwin.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_expression.h"
#include "player/ui/skin/skin_list_target.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/skin/skin_play_view.h"
#include "player/ui/skin/skin_read_cache.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/ui/skin/window_frame.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;

namespace {

bool IsTrue(const std::wstring& value)
{
    return SameSkinName(value.c_str(), L"true");
}

// A missing attribute comes back as something other than a string and gives empty text, so callers
// cannot tell it from an empty one.
std::wstring Attribute(MSXML2::IXMLDOMElementPtr& element, const wchar_t* name)
{
    _variant_t value = element->getAttribute(name);
    return value.vt == VT_BSTR && value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
}

// Skin documents come from outside: nothing they name is fetched and no DTD
// is read.
void MakeSafe(MSXML2::IXMLDOMDocument2Ptr& document)
{
    // With asynchronous loading off, load returns after parsing, and its result can be tested at
    // once.
    document->Putasync(VARIANT_FALSE);
    document->PutresolveExternals(VARIANT_FALSE);
    document->PutvalidateOnParse(VARIANT_FALSE);
    // Not every parser version honours ProhibitDTD; HasDoctype stands behind it.
    auto* raw = static_cast<::IXMLDOMDocument2*>(document.GetInterfacePtr());
    // Raw interface calls return error codes and do not throw, so a parser that lacks the property
    // does not end the load.
    raw->setProperty(_bstr_t(L"ProhibitDTD"), _variant_t(true));
    raw->setProperty(_bstr_t(L"SelectionLanguage"), _variant_t(L"XPath"));
}

bool HasDoctype(MSXML2::IXMLDOMDocument2Ptr& document)
{
    return HasDocumentType(static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr()));
}

bool LoadFromFile(MSXML2::IXMLDOMDocument2Ptr& document, const wchar_t* path)
{
    // The order matters: the comment check reads the file before the parser sees it, while the
    // doctype check needs a loaded document.
    return !FileHasBrokenComment(path) && document->load(_variant_t(path)) == VARIANT_TRUE && !HasDoctype(document);
}

// From memory, so the prolog's encoding is honoured and nothing is written.
bool LoadFromBytes(MSXML2::IXMLDOMDocument2Ptr& document, const std::string& bytes)
{
    if (HasBrokenComment(bytes.data(), bytes.size()))
        return false;
    // A movable block of 0 bytes has no memory to lock, so empty input still gets one byte.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!memory)
        return false;
    if (void* p = ::GlobalLock(memory)) {
        memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(memory);
    }
    CComPtr<IStream> stream;
    // TRUE hands the memory to the stream, which frees it on its last release; it is freed by hand
    // only when no stream was made.
    if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        ::GlobalFree(memory);
        return false;
    }
    ULARGE_INTEGER size;
    size.QuadPart = bytes.size();
    // The block may be larger than asked for, and the stream starts at the block's size. Cutting
    // it to the real length keeps stray bytes after the document from the parser.
    stream->SetSize(size);
    // true adds a reference, so the variant and the smart pointer each release their own.
    _variant_t source(static_cast<IUnknown*>(stream.p), true);
    return document->load(source) == VARIANT_TRUE && !HasDoctype(document);
}

// A memory picture compatible with the screen, filled black.
class ComposedImage {
public:
    ComposedImage(int width, int height)
    {
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = CreateScreenBitmap(width, height);
        // old_ is set only when both the device context and the bitmap exist, so Copy can use it
        // as the sign that drawing is possible.
        if (dc_ && bitmap_) {
            old_ = ::SelectObject(dc_, bitmap_);
            RECT all{0, 0, width, height};
            ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
    }
    ~ComposedImage()
    {
        // A bitmap cannot be deleted while it is selected into a device context.
        Deselect();
        if (bitmap_)
            ::DeleteObject(bitmap_);
        if (dc_)
            ::DeleteDC(dc_);
    }
    // A plain copy, cut to the picture's own size.
    void Copy(HBITMAP image, RECT at)
    {
        if (!image || !old_)
            return;
        const SIZE size = BitmapSize(image);
        // A picture 50 wide placed at 10 to 200 ends at 60. A smaller rectangle stays as it is, so
        // the picture is cut and not shrunk.
        at.right = std::min<LONG>(at.right, at.left + size.cx);
        at.bottom = std::min<LONG>(at.bottom, at.top + size.cy);
        DrawBitmapTransparent(dc_, at, image, kBlitCopy, kSkinKeyColour);
    }
    // Puts the original bitmap back so that the composed one can be used elsewhere, as a bitmap
    // fits into one device context at a time. Copy does nothing afterwards, and neither does a
    // second call.
    void Deselect()
    {
        if (old_)
            ::SelectObject(dc_, old_);
        old_ = nullptr;
    }
    HBITMAP Bitmap() const { return bitmap_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

std::wstring ClockText()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    wchar_t text[16];
    swprintf(text, 16, L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    return text;
}

// The settings of one load, filled in by LoadSkinXml. The pointers are borrowed; archive is null
// for a skin on disk, and view may be null.
struct LoadState {
    CWnd* target = nullptr;
    CUnzipper* archive = nullptr;
    std::wstring imageFolder;
    std::wstring windowName;
    bool mainSkin = false;
    // Whether static widgets count toward the window's shape. It goes off when the skin sets a
    // usable window size and on again when it asks for a frame; section backgrounds count in both
    // cases.
    bool composeStatics = true;
    SkinPlayView* view = nullptr;
    // Measured after the frame and size changes; section expressions are evaluated against these.
    int clientWidth = 0;
    int clientHeight = 0;
};

// The special binding and the common attributes of one widget element.
void LoadWidget(LoadState& state, CSkinWnd* section, const RECT& sectionRect, MSXML2::IXMLDOMElementPtr& element,
                ComposedImage& composed)
{
    const std::wstring tag = static_cast<const wchar_t*>(element->GettagName());
    auto attr = [&](const wchar_t* name) { return Attribute(element, name); };
    const std::wstring name = attr(L"name"), id = attr(L"id"), cmd = attr(L"cmd"), tooltip = attr(L"tooltip");
    const std::wstring x = attr(L"x"), y = attr(L"y"), w = attr(L"w"), h = attr(L"h");
    const std::wstring img = SkinImagePath(state.imageFolder, attr(L"img").c_str());
    attr(L"rgn");
    attr(L"exclusive");
    // Guards each use of state.view below: widgets are bound to the player only in the main skin,
    // and only when a play view exists.
    const bool special = state.mainSkin && state.view;
    HWND target = state.target->m_hWnd;
    XWindow* widget = nullptr;

    if (SameSkinName(tag.c_str(), L"static")) {
        XStatic* image = section->AddStatic(x.c_str(), y.c_str(), w.c_str(), h.c_str(), img.c_str(), id.c_str(),
                                            tooltip.c_str(), kSkinKeyColour, state.archive);
        // A static notifies the window only when the skin asks for it; buttons and sliders are
        // given the message when they are made.
        if (image && IsTrue(attr(L"notify"))) {
            image->SetHost(target);
            image->SetNotification(kMsgWidgetNotify, 0);
        }
        if (image && special && SameSkinName(id.c_str(), L"center_text"))
            state.view->SetCenterTextWidget(image);
        if (image && state.composeStatics) {
            // ComputeRect answers relative to the section, while the composed picture uses client
            // coordinates: a static at 10 in a section at 100 is drawn at 110.
            RECT at = image->ComputeRect(sectionRect.right - sectionRect.left, sectionRect.bottom - sectionRect.top);
            ::OffsetRect(&at, sectionRect.left, sectionRect.top);
            composed.Copy(image->GetBitmap(), at);
        }
        widget = image;
    } else if (SameSkinName(tag.c_str(), L"button") || SameSkinName(tag.c_str(), L"check")) {
        const bool check = SameSkinName(tag.c_str(), L"check");
        XButton* button = check ? section->AddCheckButton(x.c_str(), y.c_str(), w.c_str(), h.c_str(), img.c_str(),
                                                          id.c_str(), tooltip.c_str(), kMsgWidgetNotify, 0,
                                                          kSkinKeyColour, state.archive)
                                : section->AddButton(x.c_str(), y.c_str(), w.c_str(), h.c_str(), img.c_str(),
                                                     id.c_str(), tooltip.c_str(), kMsgWidgetNotify, 0,
                                                     kSkinKeyColour, state.archive);
        if (button) {
            // The cast holds because the same flag chose AddCheckButton above.
            if (check)
                static_cast<XCheckButton*>(button)->CreateRegion();
            button->SetHost(target);
            button->SetScriptFunction(attr(L"onclick").c_str());
        }
        widget = button;
    } else if (SameSkinName(tag.c_str(), L"slider") || SameSkinName(tag.c_str(), L"vslider")) {
        const bool vertical = SameSkinName(tag.c_str(), L"vslider");
        const std::wstring back = SkinImagePath(state.imageFolder, attr(L"back").c_str());
        const std::wstring active = SkinImagePath(state.imageFolder, attr(L"active").c_str());
        const std::wstring active2 = SkinImagePath(state.imageFolder, attr(L"active2").c_str());
        const std::wstring thumb = SkinImagePath(state.imageFolder, attr(L"thumb").c_str());
        XProgress* slider =
            vertical ? section->AddVSlider(x.c_str(), y.c_str(), w.c_str(), h.c_str(), back.c_str(), active.c_str(),
                                           thumb.c_str(), active2.c_str(), id.c_str(), tooltip.c_str(),
                                           kMsgWidgetNotify, 0, kSkinKeyColour, state.archive)
                     : section->AddSlider(x.c_str(), y.c_str(), w.c_str(), h.c_str(), back.c_str(), active.c_str(),
                                          thumb.c_str(), active2.c_str(), id.c_str(), tooltip.c_str(),
                                          kMsgWidgetNotify, 0, kSkinKeyColour, state.archive);
        if (slider) {
            slider->SetHost(target);
            // Script functions and player bindings are for horizontal sliders; a "vslider" with
            // the id "seek" or "volume" stays unbound.
            if (!vertical) {
                slider->SetScriptFunction(attr(L"onchangedpos").c_str());
                if (special && SameSkinName(id.c_str(), L"seek")) {
                    state.view->SetSeekSlider(slider);
                    // The seek slider starts disabled, unlike the volume slider.
                    slider->SetEnabled(false);
                } else if (special && SameSkinName(id.c_str(), L"volume")) {
                    state.view->SetVolumeSlider(slider);
                    slider->SetRange(100);
                }
            }
        }
        widget = slider;
    } else if (SameSkinName(tag.c_str(), L"digit")) {
        XDigit* digit = section->AddDigit(x.c_str(), y.c_str(), w.c_str(), h.c_str(), img.c_str(), id.c_str(),
                                          tooltip.c_str(), kSkinKeyColour, state.archive);
        if (digit) {
            const std::wstring unit = attr(L"unit");
            // Without the attribute the digit keeps the unit it was made with.
            if (!unit.empty())
                digit->SetUnit(unit.c_str(), true);
            if (special && SameSkinName(id.c_str(), L"time_status")) {
                digit->SetText(L"00:00:00/00:00:00", true);
                state.view->SetTimeStatusWidget(digit);
            } else if (special && SameSkinName(id.c_str(), L"clock")) {
                digit->SetText(ClockText().c_str(), true);
                state.view->SetClockWidget(digit);
            }
        }
        widget = digit;
    }
    // An unknown tag or a widget that could not be made is skipped, and the rest of the section
    // still loads.
    if (!widget)
        return;
    widget->SetCommand(cmd.c_str());
    const std::wstring shadow = attr(L"text_color_3d_0"), face = attr(L"text_color_3d_1");
    // The two colours work as a pair: when one is missing, the other is ignored.
    if (!shadow.empty() && !face.empty())
        widget->SetTextShadowColors(true, ParseHtmlColor(shadow.c_str()), ParseHtmlColor(face.c_str()));
    widget->SetText(name.c_str());
    widget->SetId(id.c_str());
    widget->SetTextColor(ParseHtmlColor(attr(L"text_color").c_str()));
    // The window's name decides this, so it applies to each of its widgets whatever their type.
    if (SameSkinName(state.windowName.c_str(), L"control_pannel"))
        widget->SetControlPanelStyle(true);
}

// Makes one section with its background and widgets, or hands the layout on for the two reserved
// names, whose child elements are not read.
void LoadSection(LoadState& state, MSXML2::IXMLDOMElementPtr& element, ComposedImage& composed)
{
    const std::wstring name = Attribute(element, L"name"), back = Attribute(element, L"back");
    const std::wstring x = Attribute(element, L"x"), y = Attribute(element, L"y");
    const std::wstring w = Attribute(element, L"w"), h = Attribute(element, L"h");
    // Without a play view this name is not special, and the element becomes an ordinary section.
    if (SameSkinName(name.c_str(), L"player_view") && state.view) {
        state.view->SetVideoAreaExpressions(x.c_str(), y.c_str(), w.c_str(), h.c_str());
        return;
    }
    if (SameSkinName(name.c_str(), L"play_list")) {
        // Windows of other types ignore the element, and no section is made for it either way.
        if (auto* list = dynamic_cast<SkinListTarget*>(state.target)) {
            auto colour = [&](const wchar_t* key) { return ParseHtmlColor(Attribute(element, key).c_str()); };
            list->SetListLayoutExpressions(x.c_str(), y.c_str(), w.c_str(), h.c_str());
            list->SetListColors(colour(L"text"), colour(L"back"), colour(L"select"), colour(L"active"),
                                colour(L"active_text"));
        }
        return;
    }
    CSkinWnd* section = CreateSkinSection(x.c_str(), y.c_str(), w.c_str(), h.c_str(), state.target, name.c_str());
    if (!section)
        return;
    section->SetSkinWindowName(state.windowName.c_str());
    section->SetPlayView(state.view);
    // In the main skin the section named "top" is marked as such; in other windows the sections
    // forward no input.
    if (state.mainSkin)
        section->SetTop(SameSkinName(name.c_str(), L"top"));
    else
        section->SetForwardInput(false);
    // In client coordinates; it places the background and shifts the statics in the composed
    // picture.
    const RECT rect =
        ComputeSkinRect(x.c_str(), y.c_str(), w.c_str(), h.c_str(), state.clientWidth, state.clientHeight);
    if (!back.empty()) {
        const std::wstring image = SkinImagePath(state.imageFolder, back.c_str());
        // The background is a static without an id that fills the section. It is added before the
        // widgets, so they are also drawn over it in the composed picture.
        if (XStatic* background =
                section->AddStatic(L"0", L"0", L"#", L"#", image.c_str(), L"", L"", kSkinKeyColour, state.archive))
            composed.Copy(background->GetBitmap(), rect);
    }
    MSXML2::IXMLDOMNodeListPtr children = element->GetchildNodes();
    for (long i = 0, n = children->Getlength(); i < n; ++i) {
        MSXML2::IXMLDOMNodePtr child = children->Getitem(i);
        // Child nodes include text and comments as well as elements.
        if (!child || child->GetnodeType() != NODE_ELEMENT)
            continue;
        MSXML2::IXMLDOMElementPtr widget(child);
        LoadWidget(state, section, rect, widget, composed);
    }
}

// Picks the window that gets the shape. The main skin's target lies in another window, so its
// owner is taken, or its parent when it has none; the answer can be null.
HWND ShapedWindow(const LoadState& state)
{
    HWND target = state.target->m_hWnd;
    if (!state.mainSkin)
        return target;
    if (HWND owner = ::GetWindow(target, GW_OWNER))
        return owner;
    return ::GetParent(target);
}

}  // namespace

// Compares without regard to case. Null matches nothing, not even another null.
bool SameSkinName(const wchar_t* a, const wchar_t* b)
{
    return a && b && _wcsicmp(a, b) == 0;
}

// Joins a picture name from the skin to the folder and gives empty text for a name that could lead
// out of it. "img\a.png" is accepted; "\a.png", "C:a.png" and "img\..\..\a.png" are not.
std::wstring SkinImagePath(const std::wstring& folder, const wchar_t* value)
{
    if (!value || !*value)
        return {};
    const std::wstring text = value;
    // A colon is refused anywhere in the name, which covers drive letters with and without a
    // backslash.
    if (text[0] == L'\\' || text[0] == L'/' || text.find(L':') != std::wstring::npos)
        return {};
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = text.size();
        // Whole parts are compared, so a name such as "a..b.png" is still allowed.
        if (text.compare(start, end - start, L"..") == 0)
            return {};
        // For the last part end is the text's size, so start goes one past it and the loop ends.
        start = end + 1;
    }
    return folder + L"\\" + text;
}

// Returns true once the document has a section element, even if that section could not be made.
// Bad arguments, an unreadable document or one without sections give false.
bool LoadSkinXml(const wchar_t* path, const wchar_t* windowName, CWnd* target, CUnzipper* archive)
{
    if (!path || !target || !target->m_hWnd)
        return false;
    MSXML2::IXMLDOMDocument2Ptr document;
    if (FAILED(document.CreateInstance(__uuidof(MSXML2::DOMDocument))))
        return false;
    // Widgets share pictures: each file or entry is read once per load.
    SkinReadCache reads;
    LoadState state;
    state.target = target;
    state.archive = archive;
    state.view = GetSkinPlayView();
    try {
        MakeSafe(document);
        // In an archive path names the folder that holds skin.xml; on disk it names the XML file
        // itself.
        if (archive) {
            std::string bytes;
            if (!ReadSkinArchiveEntry(archive, (std::wstring(path) + L"\\skin.xml").c_str(), bytes) ||
                !LoadFromBytes(document, bytes))
                return false;
            state.imageFolder = path;
        } else {
            if (!LoadFromFile(document, path))
                return false;
            state.imageFolder = GetFullPath(path, true);
        }
    } catch (const _com_error&) {
        return false;
    }

    bool result = false;
    try {
        // Done after the document has loaded, and before the new sections are made for the same
        // window.
        DestroySkinSections(target);
        RECT client{};
        target->GetClientRect(&client);
        state.windowName = windowName ? windowName : L"";
        MSXML2::IXMLDOMElementPtr skin(document->selectSingleNode(L"//skin"));
        if (skin) {
            const std::wstring name = Attribute(skin, L"name");
            // A name in the document wins over the caller's, so it must be settled before mainSkin
            // is worked out.
            if (!name.empty())
                state.windowName = name;
        }
        state.mainSkin = SameSkinName(state.windowName.c_str(), L"main");
        // Null when the target has no frame to switch; the frame steps are then left out.
        auto* frame = dynamic_cast<WindowFrame*>(target);
        if (frame) {
            frame->SetFrame(false);
            // Without its frame the window's client area is larger.
            target->GetClientRect(&client);
        }
        if (state.mainSkin) {
            MSXML2::IXMLDOMNodePtr script = document->selectSingleNode(L"//skin/script");
            // Set even without a script element, so that the previous skin's script is not run
            // again.
            Singleton<ScriptManager>::Instance()->SetScriptText(script ? static_cast<const wchar_t*>(script->Gettext())
                                                                       : L"");
        }
        MSXML2::IXMLDOMElementPtr window(document->selectSingleNode(L"//skin/window"));
        if (window) {
            const int width = _wtoi(Attribute(window, L"width").c_str());
            // Missing or non-numeric text gives 0, which fails the test below and leaves the
            // window's size alone.
            const int height = _wtoi(Attribute(window, L"height").c_str());
            // The window's picture is composed at this size: a side past the cap is refused.
            if (width > 10 && height > 10 && width <= kMaxSkinWindowSide && height <= kMaxSkinWindowSide) {
                ::SetWindowPos(target->m_hWnd, HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE);
                // Measured again, because the sections are laid out in the resized client area.
                target->GetClientRect(&client);
                state.composeStatics = false;
            }
            if (IsTrue(Attribute(window, L"frame"))) {
                if (frame)
                    frame->SetFrame(true);
                state.composeStatics = true;
            }
        }
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        state.clientWidth = client.right;
        state.clientHeight = client.bottom;
        ComposedImage composed(client.right, client.bottom);
        MSXML2::IXMLDOMNodeListPtr sections = document->selectNodes(L"//skin/section");
        for (long i = 0, n = sections->Getlength(); i < n; ++i) {
            result = true;
            MSXML2::IXMLDOMElementPtr section(sections->Getitem(i));
            if (section)
                LoadSection(state, section, composed);
        }
        // The bitmap must be out of its device context before the region is made from it.
        composed.Deselect();

        HWND shaped = ShapedWindow(state);
        // A window with a caption or border keeps its rectangular outline. The style is read
        // before the skin script runs, so a change made by the script does not count here.
        const bool wantShape = shaped && !(::GetWindowLongPtrW(shaped, GWL_STYLE) & (WS_CAPTION | WS_BORDER));
        if (state.mainSkin) {
            // Run after the sections are built, so that InitScript starts with the widgets in
            // place.
            Singleton<ScriptManager>::Instance()->RunSkinScript();
            // Posted and not sent, so the window handles it when messages are next pumped, after
            // this load has returned.
            if (shaped)
                ::PostMessageW(shaped, WM_SIZE, 0, 0);
        } else {
            ::PostMessageW(target->m_hWnd, WM_SIZE, 0, 0);
        }
        if (shaped) {
            // Otherwise the null region gives the window back its full rectangle and drops a shape
            // left by an earlier skin.
            if (wantShape && composed.Bitmap()) {
                // On success the system owns the region and it must not be deleted; only a failed
                // SetWindowRgn leaves it to this code.
                if (HRGN region = CreateRegionFromBitmap(composed.Bitmap(), kSkinKeyColour))
                    if (!::SetWindowRgn(shaped, region, TRUE))
                        ::DeleteObject(region);
            } else {
                ::SetWindowRgn(shaped, nullptr, TRUE);
            }
        }
    } catch (const _com_error&) {
        // Sections made before the error stay, and the result tells whether the walk had reached
        // one.
        return result;
    }
    return result;
}
