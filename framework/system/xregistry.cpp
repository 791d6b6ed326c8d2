/*
 * Forwards registry operations to a COM service and chooses between that service and direct
 * registry access. Each forwarding method converts its arguments to COM types, makes one call and
 * turns the HRESULT into a bool or string. RegHelper creates the object on first use and owns it
 * until its own destruction.
 */
#include "framework/system/xregistry.h"

#include "framework/system/elevation.h"

#include <oleauto.h>

namespace OvMMPlayer {

namespace {

// BSTR for one call, freed at scope exit.
class Bstr {
public:
    // Null text becomes an empty BSTR. As a temporary in a call's argument list, the object lives
    // until that call returns, so the callee can use the string throughout.
    explicit Bstr(const wchar_t* text) : b_(SysAllocString(text ? text : L"")) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return b_; }

private:
    BSTR b_;
};

VARIANT_BOOL ToVariantBool(bool b)
{
    // VARIANT_TRUE is -1, not 1, so a plain cast of the bool would give the wrong value.
    return b ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

XRegistry::XRegistry(IRegistryService* service) : service_(service)
{
    if (service_)
        service_->AddRef();
}

XRegistry::~XRegistry()
{
    if (service_)
        service_->Release();
}

bool XRegistry::SetRootKey(HKEY root)
{
    // The handle value of a predefined root is sign-extended from 32 bits.
    if (service_->SetRootKey(static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(root))) < 0)
        return false;
    // Reached only after the service accepted the root, so a refusal leaves the local root
    // unchanged.
    SetLocalRoot(root);
    return true;
}

bool XRegistry::DeleteKey(const wchar_t* path, bool recursive)
{
    return service_->DeleteKey(Bstr(path), ToVariantBool(recursive)) >= 0;
}

bool XRegistry::DeleteValue(const wchar_t* name)
{
    return service_->DeleteValue(Bstr(name)) >= 0;
}

bool XRegistry::SetKey(const wchar_t* path, bool create)
{
    if (service_->SetKey(Bstr(path), ToVariantBool(create)) < 0)
        return false;
    SetLocalPath(path);
    return true;
}

std::wstring XRegistry::ReadString(const wchar_t* name, const wchar_t* defaultValue)
{
    BSTR text = nullptr;
    HRESULT hr = service_->ReadString(Bstr(name), Bstr(defaultValue), &text);
    // Only S_OK delivers the service's text; S_FALSE is a success code too, yet yields the
    // caller's default. SysStringLen keeps embedded zeros.
    std::wstring result = hr == S_OK ? std::wstring(text ? text : L"", text ? SysStringLen(text) : 0)
                                     : std::wstring(defaultValue ? defaultValue : L"");
    SysFreeString(text);
    return result;
}

bool XRegistry::WriteString(const wchar_t* name, const wchar_t* value)
{
    return service_->WriteString(Bstr(name), Bstr(value)) >= 0;
}

bool XRegistry::AssociateExtension(const wchar_t* program, const wchar_t* extension, DWORD number)
{
    return service_->AssociateExtension(Bstr(program), Bstr(extension), static_cast<LONG>(number)) >= 0;
}

RegHelper::~RegHelper()
{
    delete registry_;
}

CRegistry* RegHelper::GetRegistry()
{
    if (registry_)
        return registry_;
    IRegistryService* service = nullptr;
    GetRegistryService(&service);
    if (service) {
        registry_ = new XRegistry(service);
        // XRegistry has added its own reference, so this drops the one obtained from
        // GetRegistryService.
        service->Release();
    } else {
        // The fallback is stored as well, so a service that appears later is not picked up by this
        // helper.
        registry_ = new CRegistry();
    }
    return registry_;
}

}  // namespace OvMMPlayer
