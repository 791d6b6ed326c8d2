// What the builders share: the configured filter of a container type and
// loading a path into a source.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <optional>
#include <string>

#include "player/graph/filter_config_model.h"

namespace OvMMPlayer::Util {

// A copy of the configured filter of MEDIATYPE_Stream with the subtype, when
// it exists and is not disabled: a settings import on the window thread makes
// every record anew while a graph builds.
std::optional<FilterOverride> FindCountingEntry(const GUID& subtype, bool alternate);
// Load(path) through the filter's IFileSourceFilter; E_NOINTERFACE without one.
HRESULT LoadPath(IBaseFilter* filter, const std::wstring& path);

}  // namespace OvMMPlayer::Util
