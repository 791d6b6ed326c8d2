// Test filter library graph_capture_fixture.dll: its DllRegisterServer
// registers two filters through the filter mapper, writes their COM and
// filter keys under HKEY_CLASSES_ROOT and probes the registry on the way.
#pragma once

#include <windows.h>

// Registers through IFilterMapper2 with merit 0x600001: one input pin
// listing XVID, a type without a subtype, then DIVX; and an output pin.
inline constexpr GUID CLSID_CaptureFixtureDecoder = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x01}};
// Only an output pin, merit 0x400000, version-1 registration.
inline constexpr GUID CLSID_CaptureFixtureSource = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x02}};
// The decoder's one property page.
inline constexpr GUID CLSID_CaptureFixturePage = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x03}};

// Registered through the other routes a library may take (SetCaptureRoutes):
// CoCreateInstanceEx, CoGetClassObject and a delay-loaded helper library.
inline constexpr GUID CLSID_CaptureRouteEx = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x04}};
inline constexpr GUID CLSID_CaptureRouteClassObject = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x05}};
inline constexpr GUID CLSID_CaptureRouteHelper = {
    0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x06}};
inline constexpr wchar_t kCaptureRouteExName[] = L"Capture Route Ex";
inline constexpr wchar_t kCaptureRouteClassObjectName[] = L"Capture Route Class Object";
inline constexpr wchar_t kCaptureRouteHelperName[] = L"Capture Route Helper";
// Written by the helper under HKEY_CLASSES_ROOT.
inline constexpr wchar_t kHelperKey[] = L"VazCaptureFixture.Helper";
// Values straight under HKEY_CURRENT_USER: one the library sets through a
// pointer it looked up in DllMain, one it deletes through a delay-loaded
// import.
inline constexpr wchar_t kCachedValue[] = L"VazCaptureRouteCached";
inline constexpr wchar_t kDelayedValue[] = L"VazCaptureRouteDelayed";

inline constexpr wchar_t kVictimKey[] = L"Software\\VazPlayerTests\\CaptureVictim";
inline constexpr wchar_t kCaptureFixtureLibrary[] = L"graph_capture_fixture.dll";
inline constexpr wchar_t kCaptureFixtureDecoderName[] = L"Capture Fixture Decoder";
inline constexpr wchar_t kCaptureFixtureSourceName[] = L"Capture Fixture Source";

// What the library saw during its last DllRegisterServer.
struct CaptureProbe {
    int registerCalls;
    LONG openReadResult;
    HKEY openReadKey;
    HKEY openWriteKey;
    LONG setOnWriteKey;
    LONG queryOnWriteKey;
    DWORD queryOnWriteKeySize;
    LONG enumOnWriteKey;
    LONG infoOnWriteKey;
    HRESULT createOldMapper;
    HRESULT createMapper2;
    HRESULT createMapper2Aggregated;
    HRESULT createMapper2OtherInterface;
    HRESULT createMapper2NoOutput;
    LONG deleteUnderRoot;
    LONG setThroughLookup;  // RegSetValueW found by GetProcAddress  // of kVictimKey under HKEY_CURRENT_USER
    HRESULT registerDecoder;
    HRESULT registerSource;
    int pageActivations;
    int pageObjects;
    // The further routes.
    LONG cachedSet;
    LONG delayedDelete;
    HRESULT registerEx;
    HRESULT registerClassObject;
    HRESULT registerHelper;
};

using CaptureProbeFn = const CaptureProbe*(STDAPICALLTYPE*)();
// Called from inside DllRegisterServer, so a test can act during a capture.
using CaptureCallbackFn = void(STDAPICALLTYPE*)(void (*)());
using CaptureRoutesFn = void(STDAPICALLTYPE*)(BOOL on);
using CreateOldMapperFn = HRESULT(STDAPICALLTYPE*)();
