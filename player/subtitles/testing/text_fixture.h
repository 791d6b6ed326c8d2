// Subtitle files written by the tests, read back through the text file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/testutil/temp_folder_test.h"
#include "player/subtitles/encoded_text_file.h"
#include "player/subtitles/subtitle_readers.h"

namespace subtitles_testing {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);
// ASCII and Latin-1 text as UTF-16 units with the mark.
std::string Utf16LE(const std::wstring& text, bool mark = true);
std::string Utf8(const std::wstring& text);

class SubtitleFileTest : public TempFolderTest {
protected:
    SubtitleFileTest() : TempFolderTest(L"vaz_subtext_") {}
    std::filesystem::path File(const wchar_t* name = L"sub.txt") const { return dir_ / name; }
    // Writes the bytes and runs the reader over them into the store.
    bool Read(SubtitleReader reader, const std::string& bytes, SubtitleStore& store, int charSet = DEFAULT_CHARSET,
              const wchar_t* name = L"sub.txt");
};

}  // namespace subtitles_testing
