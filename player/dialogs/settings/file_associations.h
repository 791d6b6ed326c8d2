#pragma once
// The association table's run-time marks and what is done over it: per-row
// and bulk association, the AutoPlay handlers, the drop target's server key,
// and the set-up command's registration modes.

namespace FileAssoc {
// The rows the Associate page lists: 0 up to the empty row.
inline constexpr int kListedRows = 46;
bool IsAssociated(int row);
void SetAssociated(int row, bool associated);
// Clears every mark (a process that only runs a set-up command starts so).
void ClearMarks();
}  // namespace FileAssoc

bool AssociateFileType(int row);
bool UnassociateFileType(int row);
void AssociateAllFileTypes();
void AssociateDefaultFileTypes();
void UnassociateAllFileTypes();
void RegisterAutoPlayHandlers();
void UnregisterAutoPlayHandlers();
bool RegisterDropTargetServer();
void UnregisterDropTargetServer();

// The set-up command: modes 0 "regall", 1 "regsimple", 2 "regnone", 3 "regclear".
void RunRegistrationMode(int mode);
// The first start after an update: the drop target's server and the link scheme.
void RunUpdateRegistrationSteps();
