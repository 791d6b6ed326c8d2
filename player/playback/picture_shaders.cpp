/*
 * Fills the presenter's two shader lists, Reserved13 for the user's shaders and Reserved14 for the
 * output level. Both fillers first empty their list with a null call, then check the pixel shader
 * version and hand over source text with a matching profile name. Shaders left from an earlier
 * setting therefore go even when no new one follows.
 */
#include "player/playback/picture_shaders.h"

#include "framework/system/folders.h"
#include "player/subtitles/subtitle_interfaces.h"
#include "player/video/shader_sources.h"

namespace OvMMPlayer {

namespace {

// Versions are compared as plain numbers, so the caller's value must have this same form.
constexpr DWORD kPixelShader20 = 0xFFFF0200;
constexpr DWORD kPixelShader30 = 0xFFFF0300;

std::string Narrow(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted,
    // and empty text gives an empty string.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                            nullptr);
    return narrow;
}

bool IsRgbOutput(int colorSpace)
{
    return colorSpace >= 6 && colorSpace <= 9;
}

}  // namespace

const char* PixelShaderProfile(DWORD pixelShaderVersion)
{
    return pixelShaderVersion < kPixelShader30 ? "ps_2_0" : "ps_3_0";
}

bool IsPlainShaderName(const std::wstring& name)
{
    return name.find_first_of(L"\\/") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

void LoadUserShaders(ISubtitlePresenter* presenter, const wchar_t* names, DWORD pixelShaderVersion)
{
    if (!presenter)
        return;
    presenter->Reserved13(nullptr, nullptr);
    if (!names || pixelShaderVersion < kPixelShader20)
        return;
    const std::wstring folder = GetProgramFilePath(L"shader") + L"\\";
    const std::wstring text = names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'|', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring name = text.substr(start, end - start);
        // Moved on before the checks, so that a skipped name cannot hold the loop in place.
        start = end + 1;
        // The option names files of the shader folder, never a path out of it.
        if (!IsPlainShaderName(name))
            continue;
        const std::wstring source = ReadTextFileAnsi((folder + name).c_str());
        if (source.empty())
            continue;
        std::string narrow = Narrow(source);
        presenter->Reserved13(narrow.data(), const_cast<char*>(PixelShaderProfile(pixelShaderVersion)));
    }
}

bool SetOutputLevelShader(ISubtitlePresenter* presenter, int level, int colorSpace, DWORD pixelShaderVersion)
{
    if (presenter)
        presenter->Reserved14(nullptr, nullptr);
    // An RGB output leaves the level to the video transform; the list has already been emptied.
    if (IsRgbOutput(colorSpace))
        return true;
    if (presenter && pixelShaderVersion >= kPixelShader20) {
        // 16..235 stretched to the full range; the PC range needs no shader.
        std::string source = level == 0 ? LoadShaderSource(kOutputLevelShaderId) : std::string();
        if (source.empty())
            return false;
        // Once the presenter takes the shader, the transform must not apply the level too. If it
        // refuses, the result is true and the transform gets the level.
        if (SUCCEEDED(presenter->Reserved14(source.data(), const_cast<char*>(PixelShaderProfile(pixelShaderVersion)))))
            return false;
    }
    return true;
}

}  // namespace OvMMPlayer
