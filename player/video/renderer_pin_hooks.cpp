#include "player/video/renderer_pin_hooks.h"

#include <dvdmedia.h>
#include <uuids.h>

#include "platform/dshow/wxutil.h"

volatile LONGLONG SegmentStart = 0;
volatile double SegmentRate = 1.0;
volatile LONGLONG FrameDuration = 0;
volatile bool SerializeReceive = true;

namespace {

using NewSegmentFn = HRESULT(STDMETHODCALLTYPE*)(IPin*, REFERENCE_TIME, REFERENCE_TIME, double);
using ReceiveFn = HRESULT(STDMETHODCALLTYPE*)(IMemInputPin*, IMediaSample*);

// Entry positions counting QueryInterface as 0; the tables hold pointers, so
// their sizes follow the pointer width (144 and 72 bytes on x86-64).
constexpr int kPinEntries = 18, kNewSegmentEntry = 17;
constexpr int kMemInputEntries = 9, kReceiveEntry = 6;

struct HookState {
    CCritSec hookLock;
    CCritSec receiveLock;
    IPin* pin = nullptr;  // not reference counted: the graph owns the renderer
    IMemInputPin* memInput = nullptr;
    void** pinTable = nullptr;
    void** receiveTable = nullptr;
    NewSegmentFn savedNewSegment = nullptr;
    ReceiveFn savedReceive = nullptr;
};

HookState& State()
{
    static HookState state;
    return state;
}
// Made during static initialisation, before any streaming thread exists.
HookState& g_state = State();

// Wine's renderers and its own transforms share one input-pin table, so the
// patched entries are reached by every such pin in the process (the sound
// renderer's too): only the hooked pin is timed and serialised.
HRESULT STDMETHODCALLTYPE HookedNewSegment(IPin* self, REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    NewSegmentFn saved;
    bool other;
    {
        CAutoLock lock(&g_state.hookLock);
        saved = g_state.savedNewSegment;
        other = g_state.pin && self != g_state.pin;
        if (!other && g_state.pin) {
            AM_MEDIA_TYPE mt = {};
            if (SUCCEEDED(g_state.pin->ConnectionMediaType(&mt))) {
                if ((mt.formattype == FORMAT_VideoInfo || mt.formattype == FORMAT_VideoInfo2 ||
                     mt.formattype == FORMAT_MPEGVideo || mt.formattype == FORMAT_MPEG2Video) &&
                    mt.pbFormat && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
                    FrameDuration = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame;
                if (mt.cbFormat)
                    CoTaskMemFree(mt.pbFormat);
                if (mt.pUnk)
                    mt.pUnk->Release();
            }
        }
        if (!other) {
            SegmentStart = start;
            SegmentRate = rate;
        }
    }
    return saved ? saved(self, start, stop, rate) : E_FAIL;
}

// The saved Receive is called outside the hook lock: a paused renderer blocks
// inside it, and the graph reset and NewSegment must not wait behind that.
HRESULT STDMETHODCALLTYPE HookedReceive(IMemInputPin* self, IMediaSample* sample)
{
    ReceiveFn saved;
    bool hooked;
    {
        CAutoLock lock(&g_state.hookLock);
        saved = g_state.savedReceive;
        hooked = self == g_state.memInput;
    }
    const bool serialize = SerializeReceive && hooked;
    if (serialize)
        g_state.receiveLock.Lock();
    const HRESULT hr = saved ? saved(self, sample) : E_FAIL;
    if (serialize)
        g_state.receiveLock.Unlock();
    return hr;
}

// Saves the table's own entry and puts the hook in. A table that already
// holds the hook (patched for a pin of the same class) keeps its saved entry;
// a saved entry is never taken from another table.
template <class Fn>
bool PatchEntry(void** table, int entries, int index, Fn hook, void**& patched, Fn& saved)
{
    if (table[index] == reinterpret_cast<void*>(hook))
        return patched == table && saved;
    DWORD old;
    if (!VirtualProtect(table, entries * sizeof(void*), PAGE_WRITECOPY, &old))
        return false;
    saved = reinterpret_cast<Fn>(table[index]);
    patched = table;
    table[index] = reinterpret_cast<void*>(hook);
    DWORD ignored;
    VirtualProtect(table, entries * sizeof(void*), old, &ignored);
    return true;
}

// Puts the saved entry back when the table still holds the hook, and forgets
// the table. When the table cannot be written the hook stays and keeps
// forwarding to the saved entry.
template <class Fn>
void RestoreEntry(int entries, int index, Fn hook, void**& patched, Fn& saved)
{
    void** table = patched;
    if (!table)
        return;
    if (table[index] == reinterpret_cast<void*>(hook) && saved) {
        DWORD old;
        if (!VirtualProtect(table, entries * sizeof(void*), PAGE_WRITECOPY, &old))
            return;
        table[index] = reinterpret_cast<void*>(saved);
        DWORD ignored;
        VirtualProtect(table, entries * sizeof(void*), old, &ignored);
    }
    patched = nullptr;
    saved = nullptr;
}

}  // namespace

void UnhookRendererInputPin()
{
    CAutoLock lock(&g_state.hookLock);
    RestoreEntry(kPinEntries, kNewSegmentEntry, &HookedNewSegment, g_state.pinTable, g_state.savedNewSegment);
    RestoreEntry(kMemInputEntries, kReceiveEntry, &HookedReceive, g_state.receiveTable, g_state.savedReceive);
    g_state.pin = nullptr;
    g_state.memInput = nullptr;
}

bool HookRendererInputPin(IPin* pin, IMemInputPin* memInputPin)
{
    CAutoLock lock(&g_state.hookLock);
    if (!pin || !memInputPin || (GetVersion() & 0x80000000u))
        return false;
    SegmentStart = 0;
    FrameDuration = kDefaultFrameDuration;
    UnhookRendererInputPin();
    void** pinTable = *reinterpret_cast<void***>(pin);
    void** receiveTable = *reinterpret_cast<void***>(memInputPin);
    // Half a hook is undone at once: both entries or neither.
    if (!PatchEntry(pinTable, kPinEntries, kNewSegmentEntry, &HookedNewSegment, g_state.pinTable,
                    g_state.savedNewSegment) ||
        !PatchEntry(receiveTable, kMemInputEntries, kReceiveEntry, &HookedReceive, g_state.receiveTable,
                    g_state.savedReceive)) {
        UnhookRendererInputPin();
        return false;
    }
    g_state.pin = pin;
    g_state.memInput = memInputPin;
    return true;
}

bool IsRendererInputPinHooked()
{
    CAutoLock lock(&g_state.hookLock);
    return g_state.pin != nullptr;
}
