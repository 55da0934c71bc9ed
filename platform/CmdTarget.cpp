/*
 * Holds two lists of inclusive id ranges, one of command handlers and one of update handlers. Each
 * list is searched front to back, so the first registered entry that covers an id wins; a single
 * id is registered as a range of one.
 */
#include "platform/CmdTarget.h"

#include <utility>

bool CCmdTarget::HasCommandHandler(int id) const { return FindCommand(id) != nullptr; }

bool CCmdTarget::ExecuteCommand(int id) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry) return false;
    // Copy: the handler may change this target's map while it runs.
    const auto handler = entry->handler;
    handler(id);
    return true;
}

bool CCmdTarget::UpdateCommand(CCmdUI& state) const {
    for (const UpdateEntry& entry : m_Updates) {
        // Both ends are inclusive; an entry with first greater than last matches nothing.
        if (state.m_nID >= entry.first && state.m_nID <= entry.last) {
            entry.handler(state);
            return true;
        }
    }
    return false;
}

void CCmdTarget::OnCommand(int id, std::function<void()> handler) {
    // The handler takes no id, so it is wrapped to ignore the id that the map passes.
    m_Commands.push_back({id, id, [h = std::move(handler)](int) { h(); }});
}

void CCmdTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
    m_Commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(int id, std::function<void(CCmdUI&)> handler) {
    m_Updates.push_back({id, id, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(int first, int last, std::function<void(CCmdUI&)> handler) {
    m_Updates.push_back({first, last, std::move(handler)});
}

const CCmdTarget::CommandEntry* CCmdTarget::FindCommand(int id) const {
    for (const CommandEntry& entry : m_Commands) {
        if (id >= entry.first && id <= entry.last) return &entry;
    }
    return nullptr;
}
