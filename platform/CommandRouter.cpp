/*
 * Asks an ordered list of command targets, first for a command's state and then to run it; null
 * targets are skipped in both walks.
 */
#include "platform/CommandRouter.h"

#include "platform/CmdTarget.h"

#include <QAction>

namespace {
constexpr char kCommandIdProperty[] = "commandId";
}

CCmdUI CommandRouter::QueryState(int id) const {
    CCmdUI state(id);
    for (const CCmdTarget* target : m_Targets) {
        if (!target) continue;
        // Within one target the update handler is asked first; a target with only a command
        // handler ends the walk with the command enabled.
        if (target->UpdateCommand(state)) return state;
        if (target->HasCommandHandler(id)) return state;  // enabled
    }
    state.Enable(false);
    return state;
}

bool CommandRouter::Execute(int id) const {
    if (!QueryState(id).m_bEnabled) return false;
    for (CCmdTarget* target : m_Targets) {
        if (target && target->ExecuteCommand(id)) return true;
    }
    return false;
}

int CommandRouter::CommandId(const QAction* action) {
    return action->property(kCommandIdProperty).toInt();
}

void CommandRouter::SetCommandId(QAction* action, int id) { action->setProperty(kCommandIdProperty, id); }
