// The presenter's two shader lists as the picture options fill them: the
// user's shaders from the program's "shader" folder (first list) and the
// output-level shader (second list).
#pragma once

#include <windows.h>

#include <string>

namespace ovavf {
struct ISubtitlePresenter;
}
using ovavf::ISubtitlePresenter;

namespace OvMMPlayer {

// "ps_3_0" from pixel shader version 3.0 on, else "ps_2_0".
const char* PixelShaderProfile(DWORD pixelShaderVersion);

// A shader name from the option names a file of the shader folder itself:
// no path separators and no "..".
bool IsPlainShaderName(const std::wstring& name);

// Empties the first list, then (with pixel shader 2.0 and a names text)
// adds every readable, non-empty file of the "|"-separated names in order.
void LoadUserShaders(ISubtitlePresenter* presenter, const wchar_t* names, DWORD pixelShaderVersion);

// The presenter's part of an output level (0 TV range, 1 PC range) for the
// colour-space item: empties the second list and, for a YUV output with
// pixel shader 2.0, hands it the level shader. True when the level must go
// to the video transform instead.
bool SetOutputLevelShader(ISubtitlePresenter* presenter, int level, int colorSpace, DWORD pixelShaderVersion);

}  // namespace OvMMPlayer
