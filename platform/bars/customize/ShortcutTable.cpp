/*
 * Keeps the commands in a vector of pairs searched in order, so every lookup is linear and
 * CommandOf gives the earliest-added command that holds a key.
 */
#include "platform/bars/customize/ShortcutTable.h"

#include <algorithm>

QList<QKeySequence>* ShortcutTable::Find(int command) {
    // The projection compares only the command id of each pair.
    const auto entry = std::ranges::find(m_Entries, command, &std::pair<int, QList<QKeySequence>>::first);
    return entry == m_Entries.end() ? nullptr : &entry->second;
}

void ShortcutTable::Add(int command, QList<QKeySequence> keys) {
    if (QList<QKeySequence>* known = Find(command)) {
        *known = std::move(keys);
    } else {
        m_Entries.emplace_back(command, std::move(keys));
    }
}

QList<QKeySequence> ShortcutTable::Keys(int command) const {
    for (const auto& [id, keys] : m_Entries) {
        if (id == command) return keys;
    }
    return {};
}

int ShortcutTable::CommandOf(const QKeySequence& key) const {
    for (const auto& [id, keys] : m_Entries) {
        if (keys.contains(key)) return id;
    }
    return 0;
}

std::vector<int> ShortcutTable::Assign(int command, const QKeySequence& key) {
    if (command == 0 || key.isEmpty()) return {};
    std::vector<int> changed;
    // Example: command 5 takes Ctrl+S from command 3. The key leaves 3's list, goes to the end of
    // 5's list, and the result is {3, 5}. Had 5 held it already, the result would be empty.
    if (const int owner = CommandOf(key); owner != 0) {
        if (owner == command) return {};
        // Find cannot be null here, since CommandOf just found the owner in the table.
        Find(owner)->removeAll(key);
        changed.push_back(owner);
    }
    if (!Find(command)) Add(command, {});
    Find(command)->append(key);
    changed.push_back(command);
    return changed;
}

bool ShortcutTable::Remove(int command, const QKeySequence& key) {
    QList<QKeySequence>* keys = command == 0 ? nullptr : Find(command);
    // removeAll drops every copy of the key, and the result is true when at least one went.
    return keys && keys->removeAll(key) > 0;
}
