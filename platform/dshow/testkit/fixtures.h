// Locates the media clips generated into <build>/fixtures at build time.
#pragma once

#include <string>

namespace vaz::dshow::testkit {

// Full path of a fixture clip such as L"clip.avi"; empty when it does not exist.
std::wstring FixturePath(const wchar_t* name);

// Folder that holds the fixtures (next to the build's bin folder).
std::wstring FixtureDir();

}  // namespace vaz::dshow::testkit
