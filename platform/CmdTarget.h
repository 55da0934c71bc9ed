#pragma once

#include "platform/CmdUI.h"

#include <functional>
#include <vector>

// Something that can serve commands: its command map pairs command ids (or ranges of them)
// with handlers, and optionally with update handlers that set the command's state.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    bool HasCommandHandler(int id) const;
    // Runs the handler of id; false when this target has none.
    bool ExecuteCommand(int id);
    // Lets the update handler of id set the state; false when this target has none.
    bool UpdateCommand(CCmdUI& state) const;

protected:
    void OnCommand(int id, std::function<void()> handler);
    void OnCommandRange(int first, int last, std::function<void(int id)> handler);
    void OnUpdateCommand(int id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandRange(int first, int last, std::function<void(CCmdUI&)> handler);

private:
    struct CommandEntry {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    struct UpdateEntry {
        int first;
        int last;
        std::function<void(CCmdUI&)> handler;
    };
    const CommandEntry* FindCommand(int id) const;

    std::vector<CommandEntry> m_Commands;  // searched in the order of registration
    std::vector<UpdateEntry> m_Updates;
};
