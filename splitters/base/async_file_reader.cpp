#include "splitters/base/async_file_reader.h"

CAsyncFileReader::CAsyncFileReader() : CUnknown(NAME("CAsyncFileReader"), nullptr) {}

CAsyncFileReader::CAsyncFileReader(LPCWSTR path, HRESULT* phr) : CAsyncFileReader()
{
    BOOL ok = path && OpenPath(path);
    if (phr)
        *phr = ok ? S_OK : E_FAIL;
}

CAsyncFileReader::CAsyncFileReader(const std::vector<PartListEntry>& parts, HRESULT* phr) : CAsyncFileReader()
{
    BOOL ok = OpenPartList(parts);
    if (phr)
        *phr = ok ? S_OK : E_FAIL;
}

STDMETHODIMP CAsyncFileReader::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAsyncReader)
        return GetInterface(static_cast<IAsyncReader*>(this), ppv);
    if (riid == __uuidof(ISyncReader))
        return GetInterface(static_cast<ISyncReader*>(this), ppv);
    if (riid == __uuidof(IFileHandle))
        return GetInterface(static_cast<IFileHandle*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CAsyncFileReader::SyncRead(LONGLONG position, LONG length, BYTE* buffer)
{
    ULONGLONG end = static_cast<ULONGLONG>(position) + static_cast<ULONGLONG>(static_cast<LONGLONG>(length));
    if (end > static_cast<ULONGLONG>(GetTotalLength()))
        return E_FAIL;
    try {
        if (SeekLogical(position, FILE_BEGIN) != position)
            return E_FAIL;
    } catch (const MultiFilesError&) {
        return E_FAIL;
    }
    if (ReadBytes(buffer, static_cast<DWORD>(length)) < static_cast<DWORD>(length))
        return E_FAIL;
    return S_OK;
}

STDMETHODIMP CAsyncFileReader::Length(LONGLONG* total, LONGLONG* available)
{
    LONGLONG size = GetTotalLength();
    if (total)
        *total = size;
    if (available)
        *available = size;
    return S_OK;
}

STDMETHODIMP_(LPCWSTR) CAsyncFileReader::GetCurrentPath()
{
    const auto& paths = Paths();
    int open = OpenIndex();
    if (open >= 0 && open < static_cast<int>(paths.size()))
        return paths[open];
    return paths.empty() ? L"" : paths[0].GetString();
}
