// A test fixture with an empty filter graph of Wine's filter graph manager.
#pragma once

#include "platform/atl/atlbase.h"

#include <gtest/gtest.h>

#include <strmif.h>
#include <uuids.h>

namespace dshow_test {

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                                  reinterpret_cast<void**>(&graph_)));
    }
    void TearDown() override
    {
        graph_.Release();
        CoUninitialize();
    }
    // Adds a filter made with one reference, which the result takes over.
    CComPtr<IBaseFilter> Add(IBaseFilter* f, const wchar_t* name)
    {
        CComPtr<IBaseFilter> p;
        p.Attach(f);
        EXPECT_HRESULT_SUCCEEDED(graph_->AddFilter(p, name));
        return p;
    }
    CComPtr<IGraphBuilder> graph_;
};

}  // namespace dshow_test
