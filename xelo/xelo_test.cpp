// Loads the built xelo.dll the way the player does and checks its exports work.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>

namespace {

std::filesystem::path BinDir()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

struct Library {
    HMODULE h = LoadLibraryW((BinDir() / L"xelo.dll").c_str());
    ~Library()
    {
        if (h)
            FreeLibrary(h);
    }
    template <class F>
    F Get(const char* name)
    {
        return reinterpret_cast<F>(GetProcAddress(h, name));
    }
};

TEST(Xelo, CpuCountMatchesTheSystem)
{
    Library lib;
    ASSERT_NE(lib.h, nullptr);
    auto cpuCount = lib.Get<int(__cdecl*)()>("cpuCount");
    ASSERT_NE(cpuCount, nullptr);
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    EXPECT_EQ(cpuCount(), static_cast<int>(info.dwNumberOfProcessors));
}

TEST(Xelo, ExportsTheDecodingAndScalingLibraries)
{
    Library lib;
    ASSERT_NE(lib.h, nullptr);
    for (const char* name : {"sws_scale", "pp_postprocess", "avfilter_get_by_name", "mpg123_decode"})
        EXPECT_NE(lib.Get<FARPROC>(name), nullptr) << name;

    // The deinterlacer is really inside.
    auto getFilter = lib.Get<const void*(__cdecl*)(const char*)>("avfilter_get_by_name");
    EXPECT_NE(getFilter("yadif"), nullptr);

    auto init = lib.Get<int(__cdecl*)()>("mpg123_init");
    EXPECT_EQ(init(), 0);  // MPG123_OK
}

}  // namespace
