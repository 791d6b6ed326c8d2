// Filter names as settings and menus hold them: moniker display names of
// registered filters, or "@ext:" descriptors of filters inside unregistered
// library files.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <strmif.h>

class ExternalFilterDesc {
public:
    ExternalFilterDesc() = default;

    // Fills every field from a descriptor text; on failure nothing changes.
    bool Parse(const wchar_t* text);
    bool Format(const wchar_t* path, const wchar_t* name, const GUID& clsid, const GUID& mediaType, int merit,
                bool flag);

    CString GetText() const { return text_; }
    CString GetName() const { return name_; }
    CString GetPath() const { return path_; }
    GUID GetMediaType() const { return mediaType_; }
    int GetMerit() const { return merit_; }
    bool GetFlag() const { return flag_; }
    // False while the CLSID is all zero.
    bool GetClsid(CLSID* clsid) const;

private:
    CString text_;
    CString path_;
    CString name_;
    CLSID clsid_ = GUID_NULL;
    GUID mediaType_ = GUID_NULL;
    int merit_ = 0;
    bool flag_ = true;
};

bool IsExternalFilterName(const wchar_t* name);
bool GetFilterClsidFromName(const wchar_t* name, CLSID* clsid);
bool GetFilterNameFromName(const wchar_t* name, CString& friendlyName);
// Names come from settings and configuration files: only the device form
// ("@device:...") is parsed, so no other text can fetch from the network or
// make an object of any class. Anything else gives MK_E_SYNTAX.
bool IsDeviceMonikerName(const wchar_t* displayName);
HRESULT ParseMonikerName(const wchar_t* displayName, IMoniker** moniker);
// Adds the device filter a moniker display name names to the graph, under its
// friendly name.
HRESULT AddDeviceFilter(IFilterGraph2* graph, const wchar_t* displayName, IBaseFilter** filter);
bool GetMonikerClsid(IMoniker* moniker, CLSID* clsid);
bool GetMonikerFriendlyName(IMoniker* moniker, CString& name);
// The player's own source, splitter and transform filters.
bool IsOwnSourceFilter(REFCLSID clsid);
