/*
 * Turns failing HRESULTs into _com_error exceptions; success codes, S_FALSE included, pass.
 */
#include "platform/msxml/msxml2ptr.h"

namespace MSXML2::vaz_detail {

void Check(HRESULT hr, IUnknown* self, const IID& iid)
{
    if (FAILED(hr))
        _com_issue_errorex(hr, self, iid);
}

}  // namespace MSXML2::vaz_detail
