// The splitter file of MP4 and QuickTime movies: finds where the movie really
// starts and opens it with the atom kit through a byte stream over itself.
#pragma once

#include <memory>

#include "platform/mp4/ap4_file.h"
#include "splitters/base/splitter_file_ex.h"

class CMP4SplitterFile : public CBaseSplitterFileEx {
public:
    CMP4SplitterFile(IAsyncReader* reader, HRESULT* phr);
    ~CMP4SplitterFile() override;

    AP4_Movie* GetMovie() const { return m_file ? m_file->GetMovie() : nullptr; }
    int64_t GetStartOffset() const { return m_startOffset; }

    HRESULT OpenMovie();
    int64_t FindFileTypeBox();

private:
    std::unique_ptr<AP4_File> m_file;
};

// Kit byte stream that reads through a splitter file; positions are the splitter
// file's, 64-bit, so a movie beyond 4 GiB reads at its true offsets.
class AP4_AsyncReaderStream : public AP4_ByteStream {
public:
    explicit AP4_AsyncReaderStream(CBaseSplitterFile* file) : m_file(file) {}

    void AddReference() override;
    void Release() override;
    AP4_Result ReadPartial(void* buffer, AP4_Size count, AP4_Size& read) override;
    AP4_Result WritePartial(const void* buffer, AP4_Size count, AP4_Size& written) override;
    AP4_Result Seek(AP4_Position position) override;
    AP4_Result Tell(AP4_Position& position) override;
    AP4_Result GetSize(AP4_LargeSize& size) override;

private:
    ~AP4_AsyncReaderStream() override = default;
    LONG m_count = 1;
    CBaseSplitterFile* m_file;
};
