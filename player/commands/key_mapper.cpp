/*
 * Keeps two tables in step: m_keys gives the one command of a key, and m_commands gives the keys
 * of a command in binding order. Changes to ordinary bindings touch both, with AppendKey and
 * DropKey looking after the second. Option bindings stand in m_keys alone, marked by bit 31, so
 * they never show up in the key lists. ExecuteKey looks a pressed key up in m_keys and passes its
 * command to the owner's play view.
 */
#include "player/commands/key_mapper.h"

#include <algorithm>

#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"

namespace OvMMPlayer {

namespace {

// Marks a code in m_keys as an option: the page sits in bits 16 to 30 and the value in the low 16
// bits. Page 4, value 2 is 0x80040002, negative when read as an int.
constexpr unsigned kOptionBinding = 0x80000000u;

}  // namespace

KeyMapper::KeyMapper(PlayerHandler* owner) : m_owner(owner)
{
    m_names.rehash(257);
}

bool IsDvdKeyMapCommand(int command)
{
    if (InRange(command, MenuId::kDvd, MenuId::kDvdAudio) || InRange(command, ItemId::kFirstDvd, ItemId::kLastDvd))
        return true;
    // A chapter of a DVD title: the title menu in the high half.
    const int high = static_cast<int>(static_cast<unsigned>(command) >> 16);
    // For 298 << 16 | 0x3033 the high half is 298, the first title menu, and the low half is
    // 12339, the first chapter, so the command belongs to the DVD map.
    const int low = command & 0xFFFF;
    return InRange(high, MenuId::kFirstDvdTitle, MenuId::kLastDvdTitle) &&
           InRange(low, ItemId::kFirstDvdChapter, ItemId::kLastDvdChapter);
}

// Does not look for duplicates; callers make sure the key is not in the list yet.
void KeyMapper::AppendKey(int command, DWORD key)
{
    m_commands[command].push_back(key);
}

void KeyMapper::DropKey(int command, DWORD key)
{
    auto it = m_commands.find(command);
    // Also the way out when the key held an option binding, which has no list.
    if (it == m_commands.end())
        return;
    std::vector<DWORD>& keys = it->second;
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at != keys.end())
        keys.erase(at);
    // An empty list is removed, so HasCommand is true only for a command with at least one key.
    if (keys.empty())
        m_commands.erase(it);
}

void KeyMapper::AddBinding(DWORD key, int command)
{
    auto it = m_keys.find(key);
    if (it != m_keys.end()) {
        // Binding a key to its present command again changes nothing, so it keeps its place in the
        // list.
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
    // The old command is read before it is overwritten, as DropKey needs it to find the list the
    // key leaves.
    const int old = it->second;
    it->second = command;
    DropKey(old, key);
    AppendKey(command, key);
}

void KeyMapper::RemoveBinding(DWORD key, int command)
{
    // A key the caller believes bound to the command may have moved to
    // another since (a later user binding of the same key): that binding
    // stays, or the other command would keep a key that runs nothing.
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
    // A copy, because RemoveBinding erases from the stored list and, with the last key, the map
    // entry itself.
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
    // Copied for the same reason: each AddBinding takes the key out of the source's list during
    // the loop.
    const std::vector<DWORD> keys = it->second;
    for (DWORD key : keys)
        AddBinding(key, command);
}

void KeyMapper::AddOptionBinding(DWORD key, int page, int value)
{
    if (HasKey(key))
        return;
    // The value is cut to 16 bits so that a negative one cannot spill into the page bits.
    m_keys.emplace(key, static_cast<int>((static_cast<unsigned>(page) << 16) | kOptionBinding |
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
    // Appends without clearing, so the returned number covers this command's keys and not the
    // whole vector.
    keys.insert(keys.end(), it->second.begin(), it->second.end());
    return static_cast<int>(it->second.size());
}

std::wstring KeyMapper::GetKeysText(int command) const
{
    std::wstring joined;
    auto it = m_commands.find(command);
    if (it == m_commands.end())
        return joined;
    for (DWORD key : it->second) {
        std::wstring text;
        // A key without a name is skipped before the comma is added, so it leaves no gap in the
        // text.
        if (!KeyCodeToText(key, text, false))
            continue;
        if (!joined.empty())
            joined += L", ";
        joined += text;
    }
    return joined;
}

void KeyMapper::AddName(const wchar_t* name, int command)
{
    if (name)
        m_names[name] = command;
}

int KeyMapper::FindName(const wchar_t* name) const
{
    auto it = name ? m_names.find(name) : m_names.end();
    return it == m_names.end() ? 0 : it->second;
}

std::wstring KeyMapper::GetKeysTextByName(const wchar_t* name) const
{
    auto it = name ? m_names.find(name) : m_names.end();
    return it == m_names.end() ? std::wstring() : GetKeysText(it->second);
}

// True means the key is bound, even if there was no owner or view to run the command.
bool KeyMapper::ExecuteKey(DWORD key)
{
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return false;
    // Taken out of the table first, so the rest does not lean on the iterator should the command
    // change the bindings.
    const int code = it->second;
    m_executing = true;
    if (m_owner) {
        const unsigned bits = static_cast<unsigned>(code);
        if (bits & kOptionBinding) {
            // Bound options are only looked up; what a key should do to
            // one is not settled.
            m_owner->GetOptionValue(static_cast<int>((bits & ~kOptionBinding) >> 16), static_cast<int>(bits & 0xFFFF));
        } else if (HandlerView* view = m_owner->GetPlayView()) {
            view->ExecuteCommand(code);
        }
    }
    m_executing = false;
    return true;
}

}  // namespace OvMMPlayer
