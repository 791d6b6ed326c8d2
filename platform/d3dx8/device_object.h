// The COM side shared by the D3DX 8 objects: reference counting, IUnknown
// and the device they were made for (one reference held).
#pragma once

#include "platform/d3dx8/d3dx8.h"

template <class Interface>
class DeviceObject : public Interface {
public:
    explicit DeviceObject(IDirect3DDevice8* device) : device_(device) { device_->AddRef(); }
    virtual ~DeviceObject() { device_->Release(); }
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override
    {
        device_->AddRef();
        *device = device_;
        return S_OK;
    }

protected:
    IDirect3DDevice8* device_;

private:
    LONG references_ = 1;
};
