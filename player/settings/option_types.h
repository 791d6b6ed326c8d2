#pragma once
// Table rows and codes shared by option pages and values.
#include <windows.h>
#include <cstdint>

namespace OvMMPlayer {
class PlayerHandler;
namespace Option {

class Value;

// Value type codes, also stored in the value table.
enum ValueType : int {
    kTypeNone = 0,
    kTypeString = 1,
    kTypeBool = 2,
    kTypeInt = 3,
    kTypeColor = 4,
    kTypePercent = 5,
    kTypeGroup = 6,
    kTypeRange = 7,
};

// Control kinds of the control table.
enum ControlKind : int {
    kCtrlCheck = 0,
    kCtrlRadio = 1,
    kCtrlButton = 2,
    kCtrlColor = 3,
    kCtrlCombo = 4,
    kCtrlGroupBox = 5,
    kCtrlText = 6,
    kCtrlEdit = 7,
    kCtrlSlider = 8,
    kCtrlSpin = 9,
    kCtrlPage = 10,
    kCtrlListBox = 11,
    kCtrlCheckList = 12,
};

// Player events that re-apply option values (Director::ApplyByFlag).
enum ApplyPhase : unsigned {
    kPhaseStartup = 0x1,
    kPhaseOpened = 0x2,
    kPhasePaused = 0x4,
    kPhaseResumed = 0x8,
    kPhaseStopped = 0x10,
    kPhaseViewDestroy = 0x20,
    kPhaseBeforeRender = 0x40,
    kPhaseGraphReady = 0x80,
    kPhaseEnded = 0x200,
    kPhaseSkinLoaded = 0x400,
    kPhaseRunning = 0x800,
    kPhasePresenter = 0x1000,
    kPhasePresenterNotify = 0x1600,
};

// An apply callback is an operation of the player handler taking the value.
using ApplyCallback = int (PlayerHandler::*)(Value*);

// Rows hold texts, a member-function pointer and defaults that may be a text
// pointer, so the fields are pointer-sized rather than 32-bit.
struct ValueTableRow {
    INT_PTR type;                 // ValueType; 0 = empty row
    INT_PTR controlId;            // 0 = no control
    INT_PTR defaultValue;         // number, or for strings a const wchar_t* (may be null)
    const wchar_t* key;           // registry and XML value name
    const wchar_t* languagePath;  // own language node for the "default" lookup, or null
    ApplyCallback apply;          // null = not applied
    INT_PTR phaseMask;            // ApplyPhase bits
    INT_PTR enablingValue;        // index of a boolean that must be true; 0 = always

    const wchar_t* DefaultText() const { return reinterpret_cast<const wchar_t*>(defaultValue); }
};

struct ControlTableRow {
    INT_PTR kind;                     // ControlKind
    const wchar_t* skinWidget;        // widget of the skin window, or null
    const wchar_t* controlBoxWidget;  // widget of the control box, or null
    const wchar_t* languagePath;      // relative, or absolute when it starts with "//"; null = no text
};

// Word of a value type code ("string", "boolean", ...); null for any other code.
const wchar_t* GetValueTypeName(int typeCode);

}  // namespace Option
}  // namespace OvMMPlayer
