#include "overlay/testing/fake_player.h"

#include <d3d9.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <cstdio>
#include <cstring>

namespace {

uint32_t OffsetIn(HMODULE module, void* function)
{
    return static_cast<uint32_t>(reinterpret_cast<BYTE*>(function) - reinterpret_cast<BYTE*>(module));
}

}  // namespace

FakePlayer::FakePlayer()
{
    WSAStartup(MAKEWORD(2, 2), &wsa_);
}

FakePlayer::~FakePlayer()
{
    Unhook();
    if (library_)
        FreeLibrary(library_);
    if (listener_ != INVALID_SOCKET)
        closesocket(listener_);
    if (tokenMapping_)
        CloseHandle(tokenMapping_);
    if (view_)
        DestroyWindow(view_);
    WSACleanup();
}

bool FakePlayer::MeasureOffsets()
{
    HMODULE d3d9 = LoadLibraryW(L"d3d9.dll");
    auto create = reinterpret_cast<IDirect3D9*(WINAPI*)(UINT)>(GetProcAddress(d3d9, "Direct3DCreate9"));
    IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d)
        return false;
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = view_;
    IDirect3DDevice9* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, view_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &pp, &device);
    void** d3dTable = *reinterpret_cast<void***>(d3d);
    block_.d3d9CreateDevice = OffsetIn(d3d9, d3dTable[16]);
    if (SUCCEEDED(hr)) {
        void** table = *reinterpret_cast<void***>(device);
        const int kIndex[5] = {16, 17, 41, 42, 43};  // Reset, Present, BeginScene, EndScene, Clear
        for (int i = 0; i < 5; ++i)
            block_.d3d9Device[i] = OffsetIn(d3d9, table[kIndex[i]]);
        IDirect3DSwapChain9* chain = nullptr;
        if (SUCCEEDED(device->GetSwapChain(0, &chain))) {
            block_.d3d9SwapChainPresent = OffsetIn(d3d9, (*reinterpret_cast<void***>(chain))[3]);
            chain->Release();
        }
        device->Release();
    }
    d3d->Release();

    HMODULE dinput8 = LoadLibraryW(L"dinput8.dll");
    auto inputCreate = reinterpret_cast<HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, void**, IUnknown*)>(
        GetProcAddress(dinput8, "DirectInput8Create"));
    IDirectInput8W* input = nullptr;
    if (inputCreate && SUCCEEDED(inputCreate(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                             reinterpret_cast<void**>(&input), nullptr))) {
        IDirectInputDevice8W* mouse = nullptr;
        if (SUCCEEDED(input->CreateDevice(GUID_SysMouse, &mouse, nullptr))) {
            void** table = *reinterpret_cast<void***>(mouse);
            block_.dinput8W[0] = OffsetIn(dinput8, table[9]);
            block_.dinput8W[1] = OffsetIn(dinput8, table[10]);
            mouse->Release();
        }
        input->Release();
    }
    return SUCCEEDED(hr) && block_.d3d9SwapChainPresent && block_.dinput8W[0] && MeasureD3D8Offsets(view_, block_);
}

bool FakePlayer::Start()
{
    view_ = CreateWindowW(L"STATIC", L"play view", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    if (!view_)
        return error_ = "view", false;
    // The token the overlay must send first.
    char token[KW::kOverlayTokenLength + 1];
    for (int i = 0; i < KW::kOverlayTokenLength; ++i)
        token[i] = "0123456789abcdef"[(GetTickCount() * 7 + i * 13 + GetCurrentProcessId()) % 16];
    token[KW::kOverlayTokenLength] = 0;
    token_ = token;
    tokenMapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof token,
                                       KW::kOverlayTokenMapping);
    void* view = tokenMapping_ ? MapViewOfFile(tokenMapping_, FILE_MAP_WRITE, 0, 0, sizeof token) : nullptr;
    if (!view)
        return error_ = "token", false;
    std::memcpy(view, token, sizeof token);
    UnmapViewOfFile(view);

    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(19329);
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) || listen(listener_, 4))
        return error_ = "listen", false;

    if (!MeasureOffsets())
        return error_ = "offsets", false;
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = 0;
    wcscpy(block_.playerFolder, folder);
    wcscpy(block_.languageFile, L"korean.xml");
    block_.playView = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(view_));

    library_ = LoadLibraryW((std::wstring(folder) + L"\\VazRV.dll").c_str());
    if (!library_)
        return error_ = "load", false;
    auto initialize = reinterpret_cast<int(WINAPI*)(const KW::OverlayDataBlock*)>(GetProcAddress(library_, "Initialize"));
    if (!initialize || initialize(nullptr) != 0 || initialize(&block_) != 1)
        return error_ = "initialize", false;
    return true;
}

bool FakePlayer::SetLanguageFile(const wchar_t* name)
{
    wcsncpy(block_.languageFile, name, 260);
    auto initialize = reinterpret_cast<int(WINAPI*)(const KW::OverlayDataBlock*)>(GetProcAddress(library_, "Initialize"));
    return initialize && initialize(&block_) == 1;
}

bool FakePlayer::Hook()
{
    hooks_[0] = SetWindowsHookExW(WH_MOUSE, reinterpret_cast<HOOKPROC>(GetProcAddress(library_, "MouseProc")),
                                  library_, 0);
    hooks_[1] = SetWindowsHookExW(WH_CALLWNDPROCRET,
                                  reinterpret_cast<HOOKPROC>(GetProcAddress(library_, "WndProcRet")), library_, 0);
    return hooks_[0] && hooks_[1];
}

void FakePlayer::Unhook()
{
    for (HHOOK& h : hooks_)
        if (h) {
            UnhookWindowsHookEx(h);
            h = nullptr;
        }
}

SOCKET FakePlayer::Accept(DWORD milliseconds)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    timeval wait = {static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1)
        return INVALID_SOCKET;
    return accept(listener_, nullptr, nullptr);
}

std::string FakePlayer::ReadUntil(SOCKET peer, const std::string& needle, DWORD milliseconds)
{
    std::string text;
    DWORD start = GetTickCount();
    while (text.find(needle) == std::string::npos && GetTickCount() - start < milliseconds) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(peer, &readable);
        timeval wait = {0, 100000};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1)
            continue;
        char buffer[1024];
        int n = recv(peer, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    return text;
}
