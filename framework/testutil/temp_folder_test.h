// A test fixture with an empty folder of its own (dir_), removed after each
// test. Fixtures that start program copies skip themselves inside a copy.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/testutil/program_copy.h"

class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(const wchar_t* tag, bool startsCopies = false) : tag_(tag), startsCopies_(startsCopies) {}
    void SetUp() override
    {
        if (startsCopies_ && ProgramCopy::IsCopy())
            GTEST_SKIP();
        dir_ = ProgramCopy::FreshTempFolder(tag_);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;

private:
    const wchar_t* tag_;
    bool startsCopies_;
};
