/*
 * Finds where the movie starts and has the atom kit parse it through AP4_AsyncReaderStream, which
 * passes reads and seeks on to the splitter file. Opening runs from the constructor, and only when
 * the base class succeeded. The stream keeps a bare pointer to the splitter file, so the kit's
 * file is dropped while that object still exists.
 */
#include "splitters/mp4/mp4_splitter_file.h"

#include <cstring>

namespace {
constexpr int kCacheSize = 65536;
// Junk a file may carry before its file-type box.
constexpr int64_t kFileTypeSearchEnd = 512;
}  // namespace

CMP4SplitterFile::CMP4SplitterFile(IAsyncReader* reader, HRESULT* phr)
    : CBaseSplitterFileEx(reader, phr, kCacheSize, true, false)
{
    if (phr && SUCCEEDED(*phr))
        *phr = OpenMovie();
}

CMP4SplitterFile::~CMP4SplitterFile()
{
    m_file.reset();
}

// Returns the position of the four-character code, not of the box, or -1. The search starts at the
// current position.
int64_t CMP4SplitterFile::FindFileTypeBox()
{
    int64_t length = GetLength();
    for (int64_t pos = GetPos(); pos < kFileTypeSearchEnd && pos + 4 <= length; pos++) {
        BYTE code[4];
        Seek(pos);
        if (ReadByteRun(code, 4) == S_OK && memcmp(code, "ftyp", 4) == 0)
            return pos;
    }
    return -1;
}

HRESULT CMP4SplitterFile::OpenMovie()
{
    BYTE code[4] = {};
    Seek(4);
    if (ReadByteRun(code, 4) != S_OK || memcmp(code, "ftyp", 4) != 0) {
        // Position 4 has just been tested.
        Seek(5);
        int64_t at = FindFileTypeBox();
        if (at >= 0) {
            // The box's size field comes 4 bytes before its code: a code at 104 moves the start by
            // 100.
            m_startOffset += at - 4;
            GetLength(true);
        }
    }
    // Bytes cached under the old start offset would be wrong under the new one.
    m_cacheLen = 0;
    Seek(0);
    m_file.reset();
    auto* stream = new (std::nothrow) AP4_AsyncReaderStream(this);
    if (!stream)
        return E_OUTOFMEMORY;
    m_file = std::make_unique<AP4_File>(*stream, AP4_DefaultAtomFactory::Instance);
    // Gives up the creation reference, as m_count starts at 1.
    stream->Release();
    return m_file->GetMovie() ? S_OK : E_FAIL;
}

void AP4_AsyncReaderStream::AddReference()
{
    InterlockedIncrement(&m_count);
}

void AP4_AsyncReaderStream::Release()
{
    if (InterlockedDecrement(&m_count) == 0)
        delete this;
}

AP4_Result AP4_AsyncReaderStream::ReadPartial(void* buffer, AP4_Size count, AP4_Size& read)
{
    int64_t remaining = m_file->GetLength() - m_file->GetPos();
    if (remaining < 0)
        remaining = 0;
    // Near the end the read is shortened: 100 bytes asked with 30 left reads 30.
    if (remaining < int64_t(count)) {
        read = AP4_Size(remaining);
        count = AP4_Size(remaining);
    }
    if (remaining == 0)
        return AP4_ERROR_EOS;
    // Re-seeking to the current position drops a partly consumed bit buffer.
    m_file->Seek(m_file->GetPos());
    if (m_file->ReadByteRun(static_cast<BYTE*>(buffer), count) != S_OK) {
        read = 0;
        return AP4_ERROR_READ_FAILED;
    }
    read = count;
    return AP4_SUCCESS;
}

AP4_Result AP4_AsyncReaderStream::WritePartial(const void*, AP4_Size, AP4_Size& written)
{
    written = 0;
    return AP4_ERROR_WRITE_FAILED;
}

AP4_Result AP4_AsyncReaderStream::Seek(AP4_Position position)
{
    // A larger value would turn negative in the cast.
    if (position > AP4_Position(INT64_MAX))
        return AP4_FAILURE;
    m_file->Seek(int64_t(position));
    return m_file->GetPos() == int64_t(position) ? AP4_SUCCESS : AP4_FAILURE;
}

AP4_Result AP4_AsyncReaderStream::Tell(AP4_Position& position)
{
    position = AP4_Position(m_file->GetPos());
    return AP4_SUCCESS;
}

AP4_Result AP4_AsyncReaderStream::GetSize(AP4_LargeSize& size)
{
    size = AP4_LargeSize(std::max<int64_t>(m_file->GetLength(), 0));
    return AP4_SUCCESS;
}
