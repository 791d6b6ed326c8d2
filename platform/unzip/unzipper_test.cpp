/*
 * Writes small archives with WriteZipFixture into a temporary folder and reads them back through
 * CUnzipper. Covered are name lookup, extraction to disk, reading into memory at the exact size
 * limit, and files that are no archive. Each test removes its files and then the folder, which can
 * only be removed when empty.
 */
#include "platform/unzip/unzipper.h"
#include "platform/unzip/zip_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The process id in the name keeps test programs running at the same time apart.
std::string TempFolder()
{
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    std::string folder = std::string(path) + "vaz_unzip_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Unzipper, FindsAndExtractsEntries)
{
    std::string folder = TempFolder();
    std::string archive = folder + "skin.zip";
    // Larger than the 16384-byte read buffer, so extraction takes seven reads with data: six full
    // ones and 1696 bytes.
    std::string big(100000, 'x');
    ASSERT_TRUE(WriteZipFixture(archive, {{"img/btn.bmp", "button"}, {"Skin.XML", big}}));

    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(archive.c_str()));
    // Separator and case both have to match; only the case can be waived, as the third lookup
    // does.
    EXPECT_FALSE(zip.GotoFile("img\\btn.bmp"));
    EXPECT_FALSE(zip.GotoFile("skin.xml"));
    EXPECT_TRUE(zip.GotoFile("skin.xml", true));
    EXPECT_EQ(zip.CurrentName(), "Skin.XML");
    ASSERT_TRUE(zip.UnzipCurrent(folder.c_str(), "skin.xml"));
    EXPECT_EQ(ReadFile(folder + "skin.xml"), big);
    ASSERT_TRUE(zip.GotoFile("img/btn.bmp"));
    ASSERT_TRUE(zip.UnzipCurrent(folder.c_str(), "btn.bmp"));
    EXPECT_EQ(ReadFile(folder + "btn.bmp"), "button");
    zip.CloseZip();

    DeleteFileA((folder + "skin.xml").c_str());
    DeleteFileA((folder + "btn.bmp").c_str());
    DeleteFileA(archive.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(Unzipper, ReadsAnEntryIntoMemoryWithinItsCap)
{
    std::string folder = TempFolder();
    std::string archive = folder + "memory.zip";
    std::string big(100000, 'y');
    ASSERT_TRUE(WriteZipFixture(archive, {{"skin.xml", big}, {"empty", ""}}));

    CUnzipper zip;
    std::string bytes = "old";
    // No archive is open yet, so there is no current entry to read.
    EXPECT_FALSE(zip.ReadCurrent(bytes, 1000));
    ASSERT_TRUE(zip.OpenZip(archive.c_str()));
    ASSERT_TRUE(zip.GotoFile("skin.xml"));
    // One byte under the entry's size must refuse it, while the exact size below must pass. The
    // refusal leaves the entry current, so no new lookup is needed.
    EXPECT_FALSE(zip.ReadCurrent(bytes, big.size() - 1));
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(zip.ReadCurrent(bytes, big.size()));
    EXPECT_EQ(bytes, big);
    ASSERT_TRUE(zip.GotoFile("empty"));
    // An empty entry fits a limit of zero and is a success, unlike a refused one that also leaves
    // no bytes.
    ASSERT_TRUE(zip.ReadCurrent(bytes, 0));
    EXPECT_TRUE(bytes.empty());
    zip.CloseZip();
    DeleteFileA(archive.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(Unzipper, RefusesWhatIsNoArchive)
{
    std::string folder = TempFolder();
    std::string path = folder + "broken.zip";
    // Starts like a zip entry but lacks the central directory that opening looks for. The
    // temporary stream closes at the end of the statement, so the bytes are on disk before
    // OpenZip.
    std::ofstream(path, std::ios::binary) << "PK\x03\x04 this is not an archive";
    CUnzipper zip;
    EXPECT_FALSE(zip.OpenZip(path.c_str()));
    EXPECT_FALSE(zip.OpenZip((folder + "missing.zip").c_str()));
    // After failed opens the object is simply closed, and its calls return false.
    EXPECT_FALSE(zip.GotoFile("any"));
    EXPECT_FALSE(zip.UnzipCurrent(folder.c_str(), "any"));
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
