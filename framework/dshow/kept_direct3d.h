// The Direct3D 9 object the start-up check made, kept for the presenters:
// under Wine every new object brings the adapter up again (about 0.3 s, on
// the way to the first picture).
#pragma once

struct IDirect3D9;

// Holds a reference to the object (null lets the held one go).
void KeepDirect3D9(IDirect3D9* d3d);
// The kept object with a reference for the caller; null when none is kept.
IDirect3D9* TakeKeptDirect3D9();
