#pragma once
// One key map of the player: key codes to commands and each command to the
// keys bound to it, in binding order. A key is bound to at most one command.
#include <windows.h>

#include <unordered_map>
#include <vector>

namespace OvMMPlayer {

// Modifier bits of a key code.
inline constexpr DWORD kKeyShift = 0x2000000;
inline constexpr DWORD kKeyAlt = 0x4000000;
inline constexpr DWORD kKeyCtrl = 0x8000000;
// Set in every mouse code.
inline constexpr DWORD kKeyMouse = 0x1000000;

// Whether a command lives in the DVD key map rather than the main one.
bool IsDvdKeyMapCommand(int command);

class KeyMapper {
public:
    KeyMapper() = default;
    KeyMapper(const KeyMapper&) = delete;
    KeyMapper& operator=(const KeyMapper&) = delete;
    virtual ~KeyMapper() = default;

    // Binds the key; a key bound before moves to the command.
    void AddBinding(DWORD key, int command);
    // Moves a bound key to another command; nothing for an unbound key.
    void ReassignKey(DWORD key, int command);
    // Unbinds the key when it is bound to that command; nothing otherwise.
    void RemoveBinding(DWORD key, int command);
    void RemoveCommand(int command);
    // Gives every key of the source command to the command.
    void RebindKey(int command, int source);
    // Binds a free key to option value (page, value); the code has bit 31 set.
    void AddOptionBinding(DWORD key, int page, int value);

    bool HasKey(DWORD key) const { return m_keys.count(key) != 0; }
    // The command code bound to the key, 0 when none.
    int GetCommand(DWORD key) const;
    bool HasCommand(int command) const { return m_commands.count(command) != 0; }
    int GetKeyCount(int command) const;
    // Appends the command's keys in binding order; their number.
    int GetKeys(int command, std::vector<DWORD>& keys) const;

    static bool IsMouseCode(DWORD key) { return (key & kKeyMouse) != 0; }

private:
    void AppendKey(int command, DWORD key);
    void DropKey(int command, DWORD key);

    std::unordered_map<DWORD, int> m_keys;
    std::unordered_map<int, std::vector<DWORD>> m_commands;
};

}  // namespace OvMMPlayer
