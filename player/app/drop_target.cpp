#include "player/app/drop_target.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <memory>

#include "framework/system/current_objects.h"
#include "player/app/main_frame.h"
#include "player/app/play_view.h"
#include "platform/mfcwin/afxwin.h"

namespace {

std::unique_ptr<CStaticClassFactory<VazDropTarget>> g_factory;

UINT IdListFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(CFSTR_SHELLIDLIST);
    return format;
}

// The end of a well-formed ID list from offset (its terminator included),
// or 0 when it runs past the block or holds an item shorter than its size field.
size_t IdListEnd(const BYTE* block, size_t size, size_t offset)
{
    size_t at = offset;
    for (;;) {
        if (at > size || size - at < sizeof(USHORT))
            return 0;
        USHORT cb;
        std::memcpy(&cb, block + at, sizeof(cb));
        if (cb == 0)
            return at + sizeof(USHORT);
        if (cb < sizeof(USHORT) || cb > size - at)
            return 0;
        at += cb;
    }
}

}  // namespace

IdListBlock CheckIdListBlock(const BYTE* block, size_t size)
{
    IdListBlock result;
    UINT count = 0;
    if (!block || size < sizeof(UINT))
        return result;
    std::memcpy(&count, block, sizeof(count));
    // The count and its offsets must fit before anything else is read.
    const size_t header = sizeof(UINT) * (static_cast<size_t>(count) + 2);
    if (count > size / sizeof(UINT) || header > size)
        return result;
    auto offsetAt = [&](size_t index) {
        UINT offset;
        std::memcpy(&offset, block + sizeof(UINT) * (index + 1), sizeof(offset));
        return static_cast<size_t>(offset);
    };
    const size_t parent = offsetAt(0);
    if (parent < header || !IdListEnd(block, size, parent))
        return result;
    result.valid = true;
    result.parent = parent;
    for (size_t i = 0; i < count; ++i) {
        const size_t item = offsetAt(i + 1);
        if (item >= header && IdListEnd(block, size, item))
            result.items.push_back(item);
    }
    return result;
}

std::vector<std::wstring> PathsOfIdListBlock(const BYTE* block, size_t size)
{
    std::vector<std::wstring> paths;
    const IdListBlock lists = CheckIdListBlock(block, size);
    if (!lists.valid)
        return paths;
    const auto parent = reinterpret_cast<PCIDLIST_ABSOLUTE>(block + lists.parent);
    for (size_t offset : lists.items) {
        PIDLIST_ABSOLUTE full = ::ILCombine(parent, reinterpret_cast<PCUIDLIST_RELATIVE>(block + offset));
        if (!full)
            continue;
        IShellItem* item = nullptr;
        if (SUCCEEDED(::SHCreateShellItem(nullptr, nullptr, full, &item)) && item) {
            PWSTR name = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) && name) {
                paths.emplace_back(name);
                ::CoTaskMemFree(name);
            }
            item->Release();
        }
        ::ILFree(full);
    }
    return paths;
}

VazDropTarget::~VazDropTarget()
{
    if (m_data)
        m_data->Release();
    if (m_site)
        m_site->Release();
}

STDMETHODIMP VazDropTarget::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IDropTarget || riid == IID_IUnknown)
        *object = static_cast<IDropTarget*>(this);
    else if (riid == IID_IObjectWithSite)
        *object = static_cast<IObjectWithSite*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) VazDropTarget::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) VazDropTarget::Release()
{
    const LONG left = ::InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP VazDropTarget::SetSite(IUnknown* site)
{
    if (m_site)
        m_site->Release();
    m_site = nullptr;
    if (site)
        site->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&m_site));
    return S_OK;
}

STDMETHODIMP VazDropTarget::GetSite(REFIID riid, void** site)
{
    if (!site)
        return E_POINTER;
    *site = nullptr;
    return m_site ? m_site->QueryInterface(riid, site) : E_FAIL;
}

STDMETHODIMP VazDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect)
{
    if (m_data)
        m_data->Release();
    m_data = nullptr;
    if (data)
        data->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&m_data));
    m_siteWindow = nullptr;
    IOleWindow* window = nullptr;
    if (m_site && SUCCEEDED(m_site->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window))) && window) {
        window->GetWindow(&m_siteWindow);
        window->Release();
    }

    m_paths.clear();
    FORMATETC format{static_cast<CLIPFORMAT>(IdListFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (m_data && SUCCEEDED(m_data->GetData(&format, &medium))) {
        const SIZE_T size = ::GlobalSize(medium.hGlobal);
        if (const void* source = size ? ::GlobalLock(medium.hGlobal) : nullptr) {
            std::unique_ptr<BYTE[]> copy(new BYTE[size]());
            std::memcpy(copy.get(), source, size);
            ::GlobalUnlock(medium.hGlobal);
            ::ReleaseStgMedium(&medium);
            m_paths = PathsOfIdListBlock(copy.get(), size);
        } else {
            ::ReleaseStgMedium(&medium);
        }
    }

    CPlayView* view = GetPlayView();
    if (view && !m_paths.empty()) {
        if (OvMMPlayer::PlaylistPeer* list = view->GetPlayerHandler()->GetPlaylist(); list && list->GetWindow())
            list->Clear();
        view->SetActivateAfterOpen(true);
        if (m_paths.size() == 1)
            view->GetPlayerHandler()->OpenFile(m_paths[0], true);
        else
            view->GetPlayerHandler()->OpenDroppedFiles(m_paths, true);
    }
    if (effect)
        *effect = DROPEFFECT_NONE;
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(kMsgDropTargetUsed, 0, 0);
    return S_OK;
}

bool RegisterDropTargetClassObject()
{
    auto* target = new (std::nothrow) VazDropTarget;
    if (!target)
        return false;
    // A factory still held from an earlier activation gives way to the new one.
    g_factory = std::make_unique<CStaticClassFactory<VazDropTarget>>(target);
    const HRESULT hr = ::CoRegisterClassObject(CLSID_VazDropTarget, g_factory.get(), CLSCTX_LOCAL_SERVER,
                                               REGCLS_SINGLEUSE, &g_factory->m_cookie);
    target->Release();
    return SUCCEEDED(hr);
}

void RevokeDropTargetClassObject()
{
    g_factory.reset();
}

bool IsDropTargetClassObjectHeld()
{
    return g_factory != nullptr;
}
