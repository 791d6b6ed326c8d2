#include "player/playback/dvd_position_file.h"

#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"

#include <ole2.h>

namespace OvMMPlayer::Player {

namespace {

constexpr DWORD kReadMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr DWORD kWriteMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

bool FileMissing(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace

DvdPositionFile DvdPositionFile::Default()
{
    return DvdPositionFile(GetDataFilePath(L"DVDPosition.bmk"));
}

bool DvdPositionFile::Save(const std::wstring& key, IDvdState* state)
{
    CComQIPtr<IPersistStream> persist(state);
    if (key.empty() || !persist)
        return false;
    // Opened for reading and writing and created only when missing: a file
    // that cannot be opened for another reason (locked, damaged) keeps the
    // other discs' positions untouched.
    CComPtr<IStorage> storage;
    if (FAILED(::StgOpenStorage(path_.c_str(), nullptr, kWriteMode, nullptr, 0, &storage))) {
        if (!FileMissing(path_) ||
            FAILED(::StgCreateDocfile(path_.c_str(), kWriteMode | STGM_FAILIFTHERE, 0, &storage)))
            return false;
    }
    CComPtr<IStream> stream;
    if (FAILED(storage->OpenStream(key.c_str(), nullptr, kWriteMode, 0, &stream)) &&
        FAILED(storage->CreateStream(key.c_str(), kWriteMode | STGM_CREATE, 0, 0, &stream)))
        return false;
    // A shorter state than the one before leaves no tail behind.
    stream->SetSize(ULARGE_INTEGER{});
    return SUCCEEDED(::OleSaveToStream(persist, stream));
}

HRESULT DvdPositionFile::Load(const std::wstring& key, IDvdState* current, IDvdState** state)
{
    if (!state)
        return E_POINTER;
    *state = nullptr;
    CComQIPtr<IPersist> own(current);
    if (key.empty() || !own)
        return E_INVALIDARG;
    CComPtr<IStorage> storage;
    HRESULT hr = ::StgOpenStorage(path_.c_str(), nullptr, kReadMode, nullptr, 0, &storage);
    if (FAILED(hr))
        return hr;
    CComPtr<IStream> stream;
    hr = storage->OpenStream(key.c_str(), nullptr, kReadMode, 0, &stream);
    if (FAILED(hr))
        return hr;
    // The stream names the class that reads it: only the navigator state's
    // own class is created from the file.
    CLSID stored = {};
    CLSID expected = {};
    if (FAILED(::ReadClassStm(stream, &stored)) || FAILED(own->GetClassID(&expected)) || stored != expected)
        return E_FAIL;
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return ::OleLoadFromStream(stream, IID_IDvdState, reinterpret_cast<void**>(state));
}

bool DvdPositionFile::Delete(const std::wstring& key)
{
    if (key.empty())
        return false;
    CComPtr<IStorage> storage;
    if (FAILED(::StgOpenStorage(path_.c_str(), nullptr, kWriteMode, nullptr, 0, &storage)))
        return false;
    return SUCCEEDED(storage->DestroyElement(key.c_str()));
}

}  // namespace OvMMPlayer::Player
