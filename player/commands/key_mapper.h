#pragma once
// One key map of the player: key codes to commands and each command to the
// keys bound to it, in binding order. A key is bound to at most one command.
// The main map also names commands, for the key lists of skin tooltips.
#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "player/commands/key_codes.h"

namespace OvMMPlayer {

class PlayerHandler;

// Whether a command lives in the DVD key map rather than the main one.
bool IsDvdKeyMapCommand(int command);

class KeyMapper {
public:
    // The owner runs the commands of ExecuteKey; none runs nothing.
    explicit KeyMapper(PlayerHandler* owner = nullptr);
    KeyMapper(const KeyMapper&) = delete;
    KeyMapper& operator=(const KeyMapper&) = delete;
    virtual ~KeyMapper() = default;

    // Binds the key; a key bound before moves to the command.
    void AddBinding(DWORD key, int command);
    // Moves a bound key to another command; nothing for an unbound key.
    void ReassignKey(DWORD key, int command);
    // Unbinds the key from the command; nothing when it is bound to another.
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
    // The texts of the command's keys joined by ", "; keys without a name
    // are left out.
    std::wstring GetKeysText(int command) const;

    // The name table: command names to identifiers.
    void AddName(const wchar_t* name, int command);
    // 0 when the name is not in the table.
    int FindName(const wchar_t* name) const;
    int GetNameCount() const { return static_cast<int>(m_names.size()); }
    std::wstring GetKeysTextByName(const wchar_t* name) const;

    // Runs what the key is bound to: a command through the owner's play
    // view, or an option value looked up. True when the key is bound,
    // whatever the command did.
    bool ExecuteKey(DWORD key);
    // True only while ExecuteKey runs a command.
    bool WasKeyHandled() const { return m_executing; }

    static bool IsMouseCode(DWORD key) { return (key & kKeyMouse) != 0; }

private:
    void AppendKey(int command, DWORD key);
    void DropKey(int command, DWORD key);

    std::unordered_map<DWORD, int> m_keys;
    std::unordered_map<int, std::vector<DWORD>> m_commands;
    PlayerHandler* m_owner;
    bool m_executing = false;
    std::unordered_map<std::wstring, int> m_names;
};

}  // namespace OvMMPlayer
