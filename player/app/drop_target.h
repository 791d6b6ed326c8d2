#pragma once
// The shell's drop target for the media types' "DropTarget" verb: COM starts
// the player (or hands it "Embedding"), the player registers a single-use
// class object, and the shell drops its selection, which opens like files
// dropped on the window.
#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include <string>
#include <vector>

// {474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}
inline constexpr CLSID CLSID_VazDropTarget = {
    0x474A9F84, 0x7B3E, 0x412C, {0xB3, 0xFD, 0xCA, 0x9E, 0x76, 0xBC, 0xFF, 0x32}};

// The ID lists of a "Shell IDList Array" block that lie wholly inside it:
// the parent's offset and those of the items whose lists are well formed.
// No parent when the block itself is malformed.
struct IdListBlock {
    bool valid = false;
    size_t parent = 0;
    std::vector<size_t> items;
};
IdListBlock CheckIdListBlock(const BYTE* block, size_t size);
// File-system paths of the block's items; items without one are skipped.
std::vector<std::wstring> PathsOfIdListBlock(const BYTE* block, size_t size);

class VazDropTarget : public IDropTarget, public IObjectWithSite {
public:
    VazDropTarget() = default;
    VazDropTarget(const VazDropTarget&) = delete;
    VazDropTarget& operator=(const VazDropTarget&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    STDMETHODIMP SetSite(IUnknown* site) override;
    STDMETHODIMP GetSite(REFIID riid, void** site) override;

    // The paths of the last drop, for its opening.
    const std::vector<std::wstring>& DroppedPaths() const { return m_paths; }

private:
    virtual ~VazDropTarget();

    LONG m_refs = 1;
    IDataObject* m_data = nullptr;
    IUnknown* m_site = nullptr;
    HWND m_siteWindow = nullptr;
    std::vector<std::wstring> m_paths;
};

// Hands out its one object to every activation; its life is its owner's.
template <class T>
class CStaticClassFactory : public IClassFactory {
public:
    explicit CStaticClassFactory(T* object) : m_object(object) { m_object->AddRef(); }
    virtual ~CStaticClassFactory()
    {
        if (m_cookie)
            ::CoRevokeClassObject(m_cookie);
        m_object->Release();
    }
    CStaticClassFactory(const CStaticClassFactory&) = delete;
    CStaticClassFactory& operator=(const CStaticClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_object->QueryInterface(riid, object);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    DWORD m_cookie = 0;

private:
    T* m_object;
};

// Kind 10 of the command record: registers the class object (single use).
bool RegisterDropTargetClassObject();
// The main frame on 0x3903: revokes it; nothing when none is held.
void RevokeDropTargetClassObject();
bool IsDropTargetClassObjectHeld();
