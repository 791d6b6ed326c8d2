#pragma once
// Folders whose contents the program loads code from must be on this
// machine: a drive letter of a fixed, removable or optical drive, never a
// share or a network drive.

// Whether the text names a folder that exists on a drive of this machine.
bool IsExistingLocalFolder(const wchar_t* path);
