// What the player-window tests run on: a framework without a device over a
// real game window (800 x 600 client area), textures sized by their file
// names ("40x20.bmp"), and a library folder of the test's own with its
// "skins", "lang" and "url" folders.
#pragma once

#include "overlay/client/overlay_neighbours.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <windows.h>

#include <cstdio>
#include <string>

class NameSizedLoader : public D3DResLoader {
public:
    using D3DResLoader::D3DResLoader;

protected:
    bool HasDevice() override { return true; }
    D3DTexture* TextureFromFile(const std::wstring& path) override
    {
        size_t cut = path.find_last_of(L"\\/|");
        std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
        unsigned w = 0, h = 0;
        if (swscanf(name.c_str(), L"%ux%u", &w, &h) != 2 || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return nullptr;
        return new SizedTexture(w, h);
    }
};

class ViewFramework : public FakeFramework {
public:
    ViewFramework() : loader_(this, &bridge_)
    {
        RECT r = {0, 0, 800, 600};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        gameWindow_ = CreateWindowW(L"STATIC", L"game", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left,
                                    r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        deviceWindow_ = gameWindow_;
    }
    ~ViewFramework() override
    {
        Shutdown();
        DestroyWindow(gameWindow_);
    }
    D3DResLoader* GetResLoader() override { return &loader_; }
    bool GetScreenSize(SIZE* size) override
    {
        *size = {1024, 768};
        return true;
    }
    HWND GameWindow() const { return gameWindow_; }

private:
    D3DXBridge bridge_;
    NameSizedLoader loader_;
    HWND gameWindow_;
};

// A folder of the test's own standing in for the library's folder.
class LibraryFolder {
public:
    LibraryFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"vaz_overlay_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                  std::to_wstring(++Counter());
        CreateDirectoryW(folder_.c_str(), nullptr);
        Current() = folder_;
        OverlayNeighbours neighbours = saved_;
        neighbours.libraryFilePath = [](const wchar_t* name) { return name ? Current() + L"\\" + name : Current(); };
        neighbours.hostPath = [] { return std::wstring(L"C:\\games\\test.exe"); };
        BindOverlayNeighbours(neighbours);
    }
    ~LibraryFolder()
    {
        BindOverlayNeighbours(saved_);
        RemoveTree(folder_);
    }
    const std::wstring& Root() const { return folder_; }
    std::wstring Path(const std::wstring& relative) const { return folder_ + L"\\" + relative; }
    // Writes the file, making its folders.
    void Write(const std::wstring& relative, const std::string& bytes) const
    {
        std::wstring path = Path(relative);
        for (size_t slash = path.find(L'\\', folder_.size() + 1); slash != std::wstring::npos;
             slash = path.find(L'\\', slash + 1))
            CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        if (FILE* out = _wfopen(path.c_str(), L"wb")) {
            fwrite(bytes.data(), 1, bytes.size(), out);
            fclose(out);
        }
    }
    void MakeFolder(const std::wstring& relative) const { CreateDirectoryW(Path(relative).c_str(), nullptr); }

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    static std::wstring& Current()
    {
        static std::wstring current;
        return current;
    }
    static void RemoveTree(const std::wstring& folder)
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = data.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                std::wstring path = folder + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                    DeleteFileW(path.c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }
    OverlayNeighbours saved_ = GetOverlayNeighbours();
    std::wstring folder_;
};

// A skin document whose sections and items the tests look at.
inline std::string SampleSkin(const std::string& name = "main", const std::string& script = "")
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<skin name='" + name + "'>" +
           (script.empty() ? "" : "<script><![CDATA[" + script + "]]></script>") +
           "<section name='top' x='0' y='0' w='#' h='20'>"
           "<static id='caption' x='0' y='0' w='200' h='20' text_color_3d_0='#FF0000' text_color_3d_1='#00ff00'/>"
           "<button id='sys_minimize' img='40x20.bmp'/><button id='control_box' img='40x20.bmp'/>"
           "<button id='vazravelo' img='40x20.bmp' x='210' y='0'/></section>"
           "<section name='player_view' x='10' y='20' w='#-20' h='#-60'/>"
           "<section name='play_list' x='0' y='0' w='10' h='10'/>"
           "<section name='control' x='0' y='#-40' w='#' h='40'>"
           "<slider id='seek' x='0' y='0' w='200' h='10' back='100x10.bmp' active='100x10.bmp' thumb='10x10.bmp'"
           " active2='100x10.bmp' onchangedpos='OnSeek'/>"
           "<slider id='volume' x='210' y='0' w='100' h='10' back='100x10.bmp' active='100x10.bmp'"
           " thumb='10x10.bmp' active2='100x10.bmp'/>"
           "<digit id='time_status' img='120x10.bmp' x='0' y='20' unit='1234567890:/'/>"
           "<button id='play' img='40x20.bmp' x='320' y='0' onclick='OnPlay'/>"
           "<button id='plain' img='40x20.bmp' x='370' y='0'/>"
           "<check id='mute' img='40x20.bmp' x='420' y='0'/>"
           "<static id='fivehex' text_color_3d_0='#12345' text_color_3d_1='#000000'/>"
           "<static id='onecolour' text_color_3d_0='#FF0000'/></section>"
           "<section name='left' x='0' y='20' w='10' h='#-60'/>"
           "<section name='right' x='#-10' y='20' w='10' h='#-60'/>"
           "</skin>";
}

// The pictures SampleSkin names, written into a skin folder (relative).
inline void WriteSamplePictures(const LibraryFolder& folder, const std::wstring& skin)
{
    for (const wchar_t* picture : {L"40x20.bmp", L"100x10.bmp", L"10x10.bmp", L"120x10.bmp", L"200x100.bmp"})
        folder.Write(skin + L"\\" + picture, "BM");
}
