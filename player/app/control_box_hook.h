#pragma once
// The control box panel is made by its own dialog class, which registers its
// maker here at start-up; without one the view has no control box.
class CWnd;

// Creates the panel's window (hidden) for the view; the view owns the object
// and deletes it. Null when it could not be created.
using ControlBoxMaker = CWnd* (*)(CWnd* view);
void SetControlBoxMaker(ControlBoxMaker maker);
ControlBoxMaker GetControlBoxMaker();

// The running-filter information dialog likewise (created for the view,
// shown and centred by the maker; null when creation failed).
using FilterInfoMaker = CWnd* (*)(CWnd* view);
void SetFilterInfoMaker(FilterInfoMaker maker);
FilterInfoMaker GetFilterInfoMaker();
