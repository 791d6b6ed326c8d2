// Resource module of the class library: where string tables are read.
#include "platform/mfc/afxstr.h"

namespace {
HINSTANCE g_resource = nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resource ? g_resource : ::GetModuleHandleW(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInst)
{
    g_resource = hInst;
}
