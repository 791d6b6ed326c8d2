/*
 * Defines the class identifier of the VMR-7 presenter and checks the factory's arguments, the
 * output pointer before the identifier.
 */
#include "player/video/ddraw_presenter_factory.h"

const CLSID CLSID_VMR7AllocatorPresenter = {
    0x495cf191, 0x810d, 0x44c7, {0x92, 0xc5, 0xe7, 0xd4, 0x6a, 0xe0, 0x0f, 0x44}};

HRESULT CreateDDrawAllocatorPresenter(REFCLSID clsid, HWND, ISubtitlePresenter** out)
{
    if (!out)
        return E_POINTER;
    if (clsid != CLSID_VMR7AllocatorPresenter)
        return E_FAIL;
    return E_FAIL;
}
