/*
 * Collects the presenters' options into one struct, either through a replaceable reader function
 * or from the option pages. The struct starts with its fallback values, and only an option that is
 * found with the expected type overwrites one. VideoSurfaceMode then derives the frame's storage
 * mode from the result.
 */
#include "player/video/presenter_settings.h"

#include <atomic>

#include "framework/system/current_objects.h"
#include "player/settings/director.h"
#include "player/settings/values.h"

namespace {

using namespace OvMMPlayer::Option;

constexpr int kSubtitlePage = 12, kVideoPage = 14;
constexpr int kEvrOutput = 8;

// Atomic, so that replacing the reader on one thread does not race with a read on another.
std::atomic<PresenterSettingsReader> g_reader{nullptr};

template <class T, class F>
void ReadInto(Page* page, const wchar_t* key, F&& store)
{
    // The cast gives null both for a missing key and for a value of another type; the fallback
    // then stays.
    if (auto* v = dynamic_cast<T*>(FindOptionValue(page, key)))
        store(v->Get());
}

}  // namespace

OvMMPlayer::Option::Value* FindOptionValue(OvMMPlayer::Option::Page* page, const wchar_t* key)
{
    // Accepting null lets callers pass on a page lookup's result unchecked.
    if (!page)
        return nullptr;
    for (int i = 0; i < page->GetValueCount(); ++i) {
        Value* v = page->GetValue(i);
        if (v && v->GetKey().CompareNoCase(key) == 0)
            return v;
    }
    return nullptr;
}

namespace {

PresenterSettings ReadOptionPages()
{
    PresenterSettings s;
    Director* director = GetOptionDirector();
    if (!director)
        return s;
    Page* video = director->GetPage(kVideoPage);
    Page* subtitle = director->GetPage(kSubtitlePage);
    ReadInto<ValueInt>(video, L"Output", [&](int v) { s.output = v; });
    ReadInto<ValueInt>(video, L"VMR79Surface", [&](int v) { s.surfaceOption = v; });
    ReadInto<ValueInt>(video, L"D3DResizer", [&](int v) { s.resizer = v; });
    ReadInto<ValueBool>(video, L"LockBackBuffer", [&](bool v) { s.lockBackBuffer = v; });
    ReadInto<ValueBool>(video, L"DXVACorrectSize", [&](bool v) { s.dxvaCorrectSize = v; });
    ReadInto<ValueBool>(video, L"NoResetDisplayChanging", [&](bool v) { s.noResetDisplayChanging = v; });
    ReadInto<ValueBool>(subtitle, L"ExtendVideoBySize", [&](bool v) { s.extendVideoBySize = v; });
    return s;
}

}  // namespace

PresenterSettings ReadPresenterSettings()
{
    // Loaded once, so the pointer tested is the one called even if it is replaced in between.
    PresenterSettingsReader reader = g_reader.load();
    return reader ? reader() : ReadOptionPages();
}

void SetPresenterSettingsReader(PresenterSettingsReader reader)
{
    g_reader.store(reader);
}

// Option values 0, 1 and 2 become modes 1, 2 and 3. The fallbacks, output -1 and surface option 2,
// thus also give mode 3.
int VideoSurfaceMode(const PresenterSettings& settings)
{
    if (settings.output == kEvrOutput)
        return 3;
    return settings.surfaceOption + 1;
}
