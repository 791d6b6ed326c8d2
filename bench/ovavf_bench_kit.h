// What the ovavf.dll benchmarks share: filters loaded by file name, the clip
// folder, and a source handing parsed packets out from memory as fast as they
// are taken (so a transform's own pace shows apart from a splitter's).
#pragma once

#include "platform/dshow/streams.h"

#include <wrl/client.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The system's null renderer (qedit); mingw-w64 does not declare it.
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

inline std::wstring ClipDir()
{
    wchar_t exe[MAX_PATH] = {};
    std::wstring path(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    path.resize(path.find_last_of(L"\\/"));
    path.resize(path.find_last_of(L"\\/"));
    return path + L"\\fixtures\\bench\\";
}

inline Microsoft::WRL::ComPtr<IBaseFilter> LoadFilter(const wchar_t* dll, REFCLSID clsid)
{
    HMODULE m = LoadLibraryW(dll);
    auto get =
        m ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(GetProcAddress(m, "DllGetClassObject"))
          : nullptr;
    Microsoft::WRL::ComPtr<IClassFactory> factory;
    Microsoft::WRL::ComPtr<IBaseFilter> filter;
    if (get && SUCCEEDED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf()))))
        factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf()));
    return filter;
}

using Packets = std::vector<std::vector<uint8_t>>;

class PacketSource : public CSource {
public:
    // Packets go out with the given type, each lasting duration (100-ns units).
    PacketSource(const Packets* packets, const CMediaType& type, REFERENCE_TIME duration)
        : CSource(L"Packet source", nullptr, GUID_NULL)
    {
        HRESULT hr = S_OK;
        new Stream(this, packets, type, duration, &hr);  // the filter owns its pins
    }

private:
    class Stream : public CSourceStream {
    public:
        Stream(PacketSource* owner, const Packets* packets, const CMediaType& type, REFERENCE_TIME duration,
               HRESULT* phr)
            : CSourceStream(L"Packets", phr, owner, L"Out"), m_packets(packets), m_type(type), m_duration(duration)
        {}
        HRESULT GetMediaType(CMediaType* mt) override
        {
            *mt = m_type;
            return S_OK;
        }
        HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override
        {
            size_t biggest = 0;
            for (const auto& p : *m_packets)
                biggest = std::max(biggest, p.size());
            props->cBuffers = 8;
            props->cbBuffer = long(biggest);
            ALLOCATOR_PROPERTIES actual;
            return alloc->SetProperties(props, &actual);
        }
        HRESULT FillBuffer(IMediaSample* sample) override
        {
            if (m_next >= m_packets->size())
                return S_FALSE;
            const auto& p = (*m_packets)[m_next];
            BYTE* dst = nullptr;
            sample->GetPointer(&dst);
            memcpy(dst, p.data(), p.size());
            sample->SetActualDataLength(long(p.size()));
            REFERENCE_TIME start = REFERENCE_TIME(m_next) * m_duration, stop = start + m_duration;
            sample->SetTime(&start, &stop);
            sample->SetSyncPoint(m_next == 0);
            ++m_next;
            return S_OK;
        }

    private:
        const Packets* m_packets;
        CMediaType m_type;
        REFERENCE_TIME m_duration;
        size_t m_next = 0;
    };
};

}  // namespace bench
