// The section interfaces of the system's MPEG-2 data services (a BDA transport
// information filter or the demultiplexer's PSI output). mingw-w64's
// mpeg2data.h declares them with their methods in alphabetical order, not in
// the system's slot order, so a call through those declarations reaches the
// wrong method of a real filter; these keep the system's order. Only the
// types of that header are used.
#pragma once

#include <windows.h>
#include <mpeg2data.h>

namespace vaz::dshow {

struct IMpeg2Data;

EXTERN_C const IID DECLSPEC_SELECTANY IID_ISectionListSystem = {
    0xAFEC1EB5, 0x2A64, 0x46C6, {0xBF, 0x4B, 0xAE, 0x3C, 0xCB, 0x6A, 0xFD, 0xB0}};
EXTERN_C const IID DECLSPEC_SELECTANY IID_IMpeg2DataSystem = {
    0x9B396D40, 0xF380, 0x4E3C, {0xA5, 0x14, 0x1A, 0x82, 0xBF, 0x6E, 0xBF, 0xE6}};

struct ISectionList : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(MPEG_REQUEST_TYPE requestType, IMpeg2Data* data, PMPEG_CONTEXT context,
                                                 PID pid, TID tid, PMPEG2_FILTER filter, DWORD timeout,
                                                 HANDLE done) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitializeWithRawSections(PMPEG_PACKET_LIST sections) = 0;
    virtual HRESULT STDMETHODCALLTYPE CancelPendingRequest() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfSections(WORD* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSectionData(WORD number, DWORD* rawLength, PSECTION* section) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProgramIdentifier(PID* pid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTableIdentifier(TID* tid) = 0;
};

struct IMpeg2Data : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSection(PID pid, TID tid, PMPEG2_FILTER filter, DWORD timeout,
                                                 ISectionList** sections) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTable(PID pid, TID tid, PMPEG2_FILTER filter, DWORD timeout,
                                               ISectionList** sections) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamOfSections(PID pid, TID tid, PMPEG2_FILTER filter, HANDLE ready,
                                                          IMpeg2Stream** stream) = 0;
};

}  // namespace vaz::dshow
