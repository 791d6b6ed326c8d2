// The pixel-shader compiler on a real device: the shaders delivered in the
// "shader" folder, errors, the optional outputs, and a user shader run by
// the presenter and read back.
#include "player/video/pixel_shader_compiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dshow/testkit/video_source.h"
#include "player/video/testing/video_rig.h"

using vaz::dshow::testkit::VideoSource;

namespace {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s = path;
    return s.substr(0, s.find_last_of(L"\\/"));
}

std::string ReadText(const std::wstring& path)
{
    std::string text;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        fclose(f);
    }
    return text;
}

std::vector<std::wstring> DeliveredShaders()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((ProgramFolder() + L"\\shader\\*.hlsl").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

class PixelShaderCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        video_testing::UseTestSettings();
        VideoSource::Config config;
        config.frames = 2;
        m_rig = new video_testing::VideoRig(config);
    }
    void TearDown() override
    {
        delete m_rig;
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
    video_testing::VideoRig* m_rig = nullptr;
};

// Every delivered shader compiles for ps_2_0 with its disassembly, or
// Wine's compiler says why not; the list is printed for the record.
TEST_F(PixelShaderCompilerTest, DeliveredShaders)
{
    ASSERT_TRUE(m_rig->Ok());
    PixelShaderCompiler compiler(m_rig->Presenter()->Device());
    ASSERT_TRUE(compiler.Available());
    const std::vector<std::wstring> names = DeliveredShaders();
    ASSERT_GE(names.size(), 8u);
    std::string compiled, rejected;
    for (const std::wstring& name : names) {
        const std::string source = ReadText(ProgramFolder() + L"\\shader\\" + name);
        ASSERT_FALSE(source.empty());
        IDirect3DPixelShader9* shader = nullptr;
        std::string disassembly, errors;
        const HRESULT hr = compiler.CompileShader(source.c_str(), "main", "ps_2_0", 0, &shader, &disassembly, &errors);
        const std::string narrow(name.begin(), name.end());
        // The shaders we deliver are ours: each one compiles for the profile
        // the presenter uses, or (Wine's compiler knows few intrinsics yet)
        // fails only for an intrinsic it lacks, never for its own text.
        if (FAILED(hr)) {
            static const char* const kIntrinsics[] = {"tex2D", "sin", "cos", "lerp", "saturate", "dot", "frac", "abs"};
            bool missingIntrinsic = false;
            for (const char* name : kIntrinsics)
                missingIntrinsic = missingIntrinsic ||
                                   errors.find(std::string("Function \"") + name + "\" is not defined") !=
                                       std::string::npos;
            EXPECT_TRUE(missingIntrinsic) << narrow << ": " << errors;
        }
        if (SUCCEEDED(hr)) {
            EXPECT_NE(shader, nullptr) << narrow;
            EXPECT_NE(disassembly.find("ps_2_0"), std::string::npos) << narrow << ": " << disassembly;
            compiled += " " + narrow;
        } else {
            EXPECT_EQ(shader, nullptr) << narrow;
            EXPECT_FALSE(errors.empty()) << narrow;
            rejected += " " + narrow + " (" + errors.substr(0, errors.find('\n')) + ")";
        }
        if (shader)
            shader->Release();
    }
    std::printf("compiled:%s\nrejected:%s\n", compiled.c_str(), rejected.empty() ? " none" : rejected.c_str());
    RecordProperty("compiled", compiled);
    RecordProperty("rejected", rejected);
}

TEST_F(PixelShaderCompilerTest, ErrorsAndOptionalOutputs)
{
    ASSERT_TRUE(m_rig->Ok());
    PixelShaderCompiler compiler(m_rig->Presenter()->Device());
    const char* flat = "float4 main(float2 t : TEXCOORD0) : COLOR { return float4(t, 0, 1); }";
    struct Case {
        const char* name;
        const char* source;
        const char* profile;
        bool ok;
    } cases[] = {
        {"flat", flat, "ps_2_0", true},
        {"no main", "float4 other(float2 t : TEXCOORD0) : COLOR { return 0; }", "ps_2_0", false},
        {"syntax", "float4 main( : COLOR {", "ps_2_0", false},
        {"unknown profile", flat, "ps_9_9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DPixelShader9* shader = nullptr;
        std::string errors;
        const HRESULT hr = compiler.CompileShader(c.source, "main", c.profile, 0, &shader, nullptr, &errors);
        EXPECT_EQ(SUCCEEDED(hr), c.ok) << std::hex << hr;
        EXPECT_EQ(shader != nullptr, c.ok);
        if (!c.ok) {
            EXPECT_FALSE(errors.empty());
        }
        if (shader)
            shader->Release();
    }
    // Only a disassembly, only a check, and no device for a wanted shader.
    std::string disassembly;
    EXPECT_EQ(compiler.CompileShader(flat, "main", "ps_2_0", 0, nullptr, &disassembly), S_OK);
    EXPECT_FALSE(disassembly.empty());
    EXPECT_EQ(compiler.CompileShader(flat, "main", "ps_2_0", 0, nullptr), S_OK);
    PixelShaderCompiler deviceless(nullptr);
    IDirect3DPixelShader9* shader = reinterpret_cast<IDirect3DPixelShader9*>(1);
    EXPECT_EQ(deviceless.CompileShader(flat, "main", "ps_2_0", 0, &shader), E_FAIL);
    EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(deviceless.CompileShader(flat, "main", "ps_2_0", 0, nullptr), S_OK);
}

// A delivered shader the compiler takes runs over the video as a user shader.
TEST_F(PixelShaderCompilerTest, ADeliveredUserShaderChangesThePicture)
{
    ASSERT_TRUE(m_rig->Ok());
    ASSERT_TRUE(m_rig->PlayAll());
    D3D9AllocatorPresenter* p = m_rig->Presenter();
    const std::string source = ReadText(ProgramFolder() + L"\\shader\\red_only.hlsl");
    PixelShaderCompiler compiler(p->Device());
    video_testing::TestSettings().resizer = 1;
    const VideoSource::Config& c = m_rig->config;
    int stride = 0;
    if (FAILED(compiler.CompileShader(source.c_str(), "main", "ps_2_0", 0, nullptr))) {
        // A shader the compiler rejects is left out: the picture stays as it was.
        EXPECT_TRUE(FAILED(p->SetUserPixelShader(source.c_str(), "ps_2_0")));
        ASSERT_TRUE(p->DrawFrame(true));
        std::vector<DWORD> pixels = m_rig->ReadBackBuffer(&stride);
        EXPECT_EQ(pixels[size_t(c.height / 4) * stride + 3 * c.width / 4] & 0xFFFFFF, VideoSource::kQuadrants[1]);
        GTEST_SKIP() << "Wine's compiler rejects red_only.hlsl";
    }
    ASSERT_EQ(p->SetUserPixelShader(source.c_str(), "ps_2_0"), S_OK);
    ASSERT_TRUE(p->DrawFrame(true));
    std::vector<DWORD> pixels = m_rig->ReadBackBuffer(&stride);
    // Green top-right and white bottom-right keep only their red.
    EXPECT_EQ(pixels[size_t(c.height / 4) * stride + 3 * c.width / 4] & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(pixels[size_t(3 * c.height / 4) * stride + 3 * c.width / 4] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[size_t(c.height / 4) * stride + c.width / 4] & 0xFFFFFF, 0xFF0000u);
    ASSERT_EQ(p->SetUserPixelShader(nullptr, nullptr), S_OK);
}

}  // namespace
