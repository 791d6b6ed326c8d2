// Registry objects for association code: XRegistry forwards key and string
// operations to the (elevated) registry service; RegHelper hands out one
// registry object per process, a plain CRegistry when the service is missing.
#pragma once

#include "framework/system/registry.h"
#include "framework/system/registry_service.h"

namespace OvMMPlayer {

class XRegistry : public CRegistry {
public:
    explicit XRegistry(IRegistryService* service);  // takes its own reference
    ~XRegistry() override;
    XRegistry(const XRegistry&) = delete;
    XRegistry& operator=(const XRegistry&) = delete;

    // A forwarded root or key that the service accepted is mirrored locally,
    // so the local tests (KeyExists, ValueExists, ...) look where the service
    // acts.
    bool SetRootKey(HKEY root) override;
    bool DeleteKey(const wchar_t* path, bool recursive) override;
    bool DeleteValue(const wchar_t* name) override;
    bool SetKey(const wchar_t* path, bool create) override;
    std::wstring ReadString(const wchar_t* name, const wchar_t* defaultValue) override;
    bool WriteString(const wchar_t* name, const wchar_t* value) override;
    bool AssociateExtension(const wchar_t* program, const wchar_t* extension, DWORD number) override;

private:
    IRegistryService* service_;
};

class RegHelper {
public:
    RegHelper() = default;
    virtual ~RegHelper();
    RegHelper(const RegHelper&) = delete;
    RegHelper& operator=(const RegHelper&) = delete;

    // Created on the first call (not thread-safe: the first call comes from
    // the interface thread); the same object afterwards.
    CRegistry* GetRegistry();

private:
    CRegistry* registry_ = nullptr;
};

}  // namespace OvMMPlayer
