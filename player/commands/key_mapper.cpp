#include "player/commands/key_mapper.h"

#include <algorithm>

namespace OvMMPlayer {

bool IsDvdKeyMapCommand(int command)
{
    if (command >= 296 && command <= 428)
        return true;
    if (command >= 0x3000 && command <= 0x31FD)
        return true;
    // A chapter of a DVD title: the title menu in the high half.
    const unsigned high = static_cast<unsigned>(command) >> 16;
    const unsigned low = static_cast<unsigned>(command) & 0xFFFF;
    return high >= 298 && high <= 426 && low >= 0x3033 && low <= 0x3132;
}

void KeyMapper::AppendKey(int command, DWORD key)
{
    m_commands[command].push_back(key);
}

void KeyMapper::DropKey(int command, DWORD key)
{
    auto it = m_commands.find(command);
    if (it == m_commands.end())
        return;
    std::vector<DWORD>& keys = it->second;
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at != keys.end())
        keys.erase(at);
    if (keys.empty())
        m_commands.erase(it);
}

void KeyMapper::AddBinding(DWORD key, int command)
{
    auto it = m_keys.find(key);
    if (it != m_keys.end()) {
        if (it->second != command)
            ReassignKey(key, command);
        return;
    }
    m_keys.emplace(key, command);
    AppendKey(command, key);
}

void KeyMapper::ReassignKey(DWORD key, int command)
{
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return;
    const int old = it->second;
    it->second = command;
    DropKey(old, key);
    AppendKey(command, key);
}

void KeyMapper::RemoveBinding(DWORD key, int command)
{
    // A key that moved on to another command stays with it.
    auto it = m_keys.find(key);
    if (it == m_keys.end() || it->second != command)
        return;
    m_keys.erase(it);
    DropKey(command, key);
}

void KeyMapper::RemoveCommand(int command)
{
    auto it = m_commands.find(command);
    if (it == m_commands.end())
        return;
    const std::vector<DWORD> keys = it->second;
    for (DWORD key : keys)
        RemoveBinding(key, command);
}

void KeyMapper::RebindKey(int command, int source)
{
    RemoveCommand(command);
    auto it = m_commands.find(source);
    if (it == m_commands.end())
        return;
    const std::vector<DWORD> keys = it->second;
    for (DWORD key : keys)
        AddBinding(key, command);
}

void KeyMapper::AddOptionBinding(DWORD key, int page, int value)
{
    if (HasKey(key))
        return;
    m_keys.emplace(key, static_cast<int>((static_cast<unsigned>(page) << 16) | 0x80000000u |
                                         (static_cast<unsigned>(value) & 0xFFFF)));
}

int KeyMapper::GetCommand(DWORD key) const
{
    auto it = m_keys.find(key);
    return it == m_keys.end() ? 0 : it->second;
}

int KeyMapper::GetKeyCount(int command) const
{
    auto it = m_commands.find(command);
    return it == m_commands.end() ? 0 : static_cast<int>(it->second.size());
}

int KeyMapper::GetKeys(int command, std::vector<DWORD>& keys) const
{
    auto it = m_commands.find(command);
    if (it == m_commands.end())
        return 0;
    keys.insert(keys.end(), it->second.begin(), it->second.end());
    return static_cast<int>(it->second.size());
}

}  // namespace OvMMPlayer
