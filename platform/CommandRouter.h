#pragma once

#include "platform/CmdUI.h"

#include <vector>

class CCmdTarget;
class QAction;

// Offers a command to its targets in order (in a frame: the view, the document, the frame,
// the application). The first target that handles it runs it. A command that no target
// handles is disabled, and a disabled command is never run, whether it comes from a menu,
// a key or a button.
class CommandRouter {
public:
    void SetTargets(std::vector<CCmdTarget*> targets) { m_Targets = std::move(targets); }

    // The state of the command: the first update handler on the way decides; without one,
    // the command is enabled exactly when a target on the way handles it.
    CCmdUI QueryState(int id) const;
    // Runs the command if it is enabled; true when it ran.
    bool Execute(int id) const;

    // The command id an action carries (0: none).
    static int CommandId(const QAction* action);
    static void SetCommandId(QAction* action, int id);

private:
    std::vector<CCmdTarget*> m_Targets;
};
