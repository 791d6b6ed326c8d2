// Releases a held COM reference and clears the pointer (nothing when it is null).
#pragma once

template <class T>
void SafeRelease(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}
