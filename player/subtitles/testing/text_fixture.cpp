/*
 * Writes subtitle bytes to disk and encodes wide text as UTF-16LE or UTF-8, so that tests can feed
 * exact bytes to a reader through a real file.
 */
#include "player/subtitles/testing/text_fixture.h"

#include <fstream>
#include <iterator>

namespace subtitles_testing {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps line ends and marks exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf16LE(const std::wstring& text, bool mark)
{
    std::string out = mark ? "\xFF\xFE" : "";
    for (wchar_t c : text) {
        // Low byte first: U+00E9 becomes E9 00.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool SubtitleFileTest::Read(SubtitleReader reader, const std::string& bytes, SubtitleStore& store, int charSet,
                            const wchar_t* name)
{
    WriteBytes(File(name), bytes);
    EncodedTextFile file;
    // EXPECT_TRUE records a failure without stopping, so the reader still runs afterwards.
    EXPECT_TRUE(file.OpenRead(File(name).c_str()));
    return reader(file, store, charSet);
}

}  // namespace subtitles_testing
