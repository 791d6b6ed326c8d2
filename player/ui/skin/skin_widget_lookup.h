#pragma once
// The first widget of an id (case-sensitive) over every skin host's sections,
// in the section registry's order; null for an empty id.
namespace KW::Window::UI {
class XWindow;
}

KW::Window::UI::XWindow* FindSkinWidget(const wchar_t* id);
