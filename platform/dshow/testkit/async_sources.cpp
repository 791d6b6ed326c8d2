#include "platform/dshow/testkit/async_sources.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace vaz::dshow::testkit {

// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C02}
static const GUID CLSID_MemoryAsyncSource = {
    0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x02}};
// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C03}
static const GUID CLSID_FileAsyncSource = {
    0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x03}};

MemoryStream::MemoryStream(std::vector<BYTE> data, DWORD alignment)
    : m_data(std::move(data)), m_available(static_cast<LONGLONG>(m_data.size())), m_alignment(alignment ? alignment : 1)
{}

HRESULT MemoryStream::SetPointer(LONGLONG llPos)
{
    if (llPos < 0 || llPos > static_cast<LONGLONG>(m_data.size()))
        return S_FALSE;
    m_pos = llPos;
    return S_OK;
}

HRESULT MemoryStream::Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL, LPDWORD pdwBytesRead)
{
    InterlockedIncrement(&m_reads);
    if (DWORD delay = m_readDelay)
        Sleep(delay);
    LONGLONG left = static_cast<LONGLONG>(m_data.size()) - m_pos;
    DWORD n = static_cast<DWORD>(std::min<LONGLONG>(left, dwBytesToRead));
    if (n)
        memcpy(pbBuffer, m_data.data() + m_pos, n);
    m_pos += n;
    *pdwBytesRead = n;
    return S_OK;
}

LONGLONG MemoryStream::Size(LONGLONG* pSizeAvailable)
{
    if (pSizeAvailable)
        *pSizeAvailable = m_available;
    return static_cast<LONGLONG>(m_data.size());
}

FileStream::~FileStream()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

HRESULT FileStream::Open(const wchar_t* path)
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_file == INVALID_HANDLE_VALUE ? HRESULT_FROM_WIN32(GetLastError()) : S_OK;
}

HRESULT FileStream::SetPointer(LONGLONG llPos)
{
    LARGE_INTEGER li;
    li.QuadPart = llPos;
    return SetFilePointerEx(m_file, li, nullptr, FILE_BEGIN) ? S_OK : S_FALSE;
}

HRESULT FileStream::Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL, LPDWORD pdwBytesRead)
{
    return ReadFile(m_file, pbBuffer, dwBytesToRead, pdwBytesRead, nullptr) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

LONGLONG FileStream::Size(LONGLONG* pSizeAvailable)
{
    LARGE_INTEGER size = {};
    GetFileSizeEx(m_file, &size);
    if (pSizeAvailable)
        *pSizeAvailable = size.QuadPart;
    return size.QuadPart;
}

MemoryAsyncSource::MemoryAsyncSource(MemoryStream* stream, const GUID& subtype, HRESULT* phr)
    : CAsyncReader(NAME("Memory async source"), nullptr, stream, phr, CLSID_MemoryAsyncSource), m_stream(stream)
{
    m_mt.SetType(&MEDIATYPE_Stream);
    m_mt.SetSubtype(&subtype);
}

MemoryAsyncSource::~MemoryAsyncSource()
{
    // The reader's I/O must stop before the stream goes.
    m_Io.BeginFlush();
    m_Io.AsyncInactive();
    delete m_stream;
}

MemoryAsyncSource* MemoryAsyncSource::Create(std::vector<BYTE> data, const GUID& subtype, DWORD alignment)
{
    HRESULT hr = S_OK;
    auto* source = new MemoryAsyncSource(new MemoryStream(std::move(data), alignment), subtype, &hr);
    source->AddRef();
    return source;
}

FileAsyncSource::FileAsyncSource(FileStream* stream, HRESULT* phr)
    : CAsyncReader(NAME("File async source"), nullptr, stream, phr, CLSID_FileAsyncSource), m_stream(stream)
{}

FileAsyncSource::~FileAsyncSource()
{
    m_Io.BeginFlush();
    m_Io.AsyncInactive();
    delete m_stream;
}

FileAsyncSource* FileAsyncSource::Create()
{
    HRESULT hr = S_OK;
    auto* source = new FileAsyncSource(new FileStream(), &hr);
    source->AddRef();
    return source;
}

STDMETHODIMP FileAsyncSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CAsyncReader::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP FileAsyncSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pszFileName, E_POINTER);
    CAutoLock lock(&m_csFilter);
    if (m_mt.majortype != GUID_NULL)
        return E_UNEXPECTED;  // one file per filter
    HRESULT hr = m_stream->Open(pszFileName);
    if (FAILED(hr))
        return hr;
    m_path = pszFileName;
    if (pmt) {
        m_mt = *pmt;
    } else {
        m_mt.SetType(&MEDIATYPE_Stream);
        GUID sub = StreamSubtypeForPath(m_path);
        m_mt.SetSubtype(&sub);
    }
    IncrementPinVersion();
    return S_OK;
}

STDMETHODIMP FileAsyncSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CheckPointer(ppszFileName, E_POINTER);
    HRESULT hr = AMGetWideString(m_path.c_str(), ppszFileName);
    if (SUCCEEDED(hr) && pmt)
        hr = CopyMediaType(pmt, &m_mt);
    return hr;
}

GUID StreamSubtypeForPath(const std::wstring& path)
{
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return GUID_NULL;
    std::wstring ext = path.substr(dot);
    for (auto& c : ext)
        c = static_cast<wchar_t>(towlower(c));
    struct Entry {
        const wchar_t* ext;
        const GUID* subtype;
    };
    static const Entry kMap[] = {
        {L".avi", &MEDIASUBTYPE_Avi},         {L".wav", &MEDIASUBTYPE_WAVE},
        {L".mpg", &MEDIASUBTYPE_MPEG1System}, {L".mpeg", &MEDIASUBTYPE_MPEG1System},
        {L".mp3", &MEDIASUBTYPE_MPEG1Audio},  {L".ts", &MEDIASUBTYPE_MPEG2_TRANSPORT},
        {L".asf", &MEDIASUBTYPE_Asf},         {L".wmv", &MEDIASUBTYPE_Asf},
    };
    for (const Entry& e : kMap) {
        if (ext == e.ext)
            return *e.subtype;
    }
    return GUID_NULL;
}

std::vector<BYTE> ReadWholeFile(const std::wstring& path)
{
    std::vector<BYTE> data;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return data;
    LARGE_INTEGER size = {};
    GetFileSizeEx(f, &size);
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!data.empty() && !ReadFile(f, data.data(), static_cast<DWORD>(data.size()), &read, nullptr))
        read = 0;
    data.resize(read);
    CloseHandle(f);
    return data;
}

}  // namespace vaz::dshow::testkit
