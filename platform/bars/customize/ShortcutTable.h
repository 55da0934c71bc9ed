#pragma once

#include <QKeySequence>
#include <QList>

#include <utility>
#include <vector>

// The keys of each command, in the order of the window's actions, with the rule that a key
// belongs to one command at a time. The Keyboard page reads the actions into a table, changes
// it and writes back the commands whose keys changed.
class ShortcutTable {
public:
    // Appends a command and its keys; a command added again replaces its keys.
    void Add(int command, QList<QKeySequence> keys);
    // The keys of the command, none for a command the table does not know.
    QList<QKeySequence> Keys(int command) const;
    // The first command, in the order added, that has the key; 0 for none.
    int CommandOf(const QKeySequence& key) const;
    // Gives the key to the command, taking it from the command that had it. The commands whose
    // keys changed, in the order they changed; none (and nothing changed) for command 0, an
    // empty key, or a key the command has already.
    std::vector<int> Assign(int command, const QKeySequence& key);
    // Takes the key from the command; false when the command is 0 or does not have it.
    bool Remove(int command, const QKeySequence& key);

private:
    QList<QKeySequence>* Find(int command);

    std::vector<std::pair<int, QList<QKeySequence>>> m_Entries;
};
