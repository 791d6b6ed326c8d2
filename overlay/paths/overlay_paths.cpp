#include "overlay/paths/overlay_paths.h"

#include "overlay/client/overlay_content.h"
#include "overlay/client/player_app.h"
#include "overlay/entry/shared_block.h"

#include <windows.h>

namespace {

std::wstring InFolder(const wchar_t* folder, const wchar_t* name)
{
    std::wstring path = GetOverlayFilePath(folder);
    if (name)
        path += std::wstring(L"\\") + name;
    return path;
}

}  // namespace

std::wstring GetOverlayFilePath(const wchar_t* name)
{
    HookClient* client = TheHookClient();
    return client ? client->GetModuleFilePath(name) : std::wstring();
}

std::wstring GetSkinsFolderPath(const wchar_t* name)
{
    return InFolder(L"skins", name);
}

std::wstring GetLangFolderPath(const wchar_t* name)
{
    return InFolder(L"lang", name);
}

std::wstring GetUrlFolderPath(const wchar_t* name)
{
    return InFolder(L"url", name);
}

std::wstring GetSkinFilePath(const wchar_t* name)
{
    auto* app = dynamic_cast<PlayerApp*>(TheHookClient());
    std::wstring skin;
    bool settings = false;
    if (app)
        app->WithPlayerWindow([&](OverlayPlayerWindow& window) {
            settings = window.HasSettings();
            skin = window.SkinName();
        });
    if (!settings)
        return {};
    std::wstring path = GetSkinsFolderPath(skin.c_str());
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        path = path.substr(0, path.find_last_of(L'\\'));  // an archive: the folder that holds it
    if (name)
        path += std::wstring(L"\\") + name;
    return path;
}

std::wstring GetDefaultLanguageFileName()
{
    const wchar_t* name = SharedBlock().languageFile;
    size_t length = wcsnlen(name, 261);
    return length ? std::wstring(name, length) : std::wstring(L"korean.xml");
}

uint64_t GetFileLength(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size))
        size.QuadPart = 0;
    CloseHandle(file);
    return static_cast<uint64_t>(size.QuadPart);
}
