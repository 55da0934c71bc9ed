#include "platform/bars/KeyLockState.h"

#include <QGuiApplication>

#ifdef RAFTMERE_HAVE_XKB
#include <X11/XKBlib.h>
#endif

namespace {

std::function<std::optional<bool>(LockKey)>& Source() {
    static std::function<std::optional<bool>(LockKey)> source;
    return source;
}

std::optional<bool> QuerySystem(LockKey key) {
#ifdef RAFTMERE_HAVE_XKB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    const char* name = key == LockKey::Caps ? "Caps Lock" : key == LockKey::Num ? "Num Lock" : "Scroll Lock";
    const Atom indicator = XInternAtom(display, name, True);
    if (indicator == None) return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr)) return std::nullopt;
    return on != False;
#else
    (void)key;
    return std::nullopt;
#endif
}

}  // namespace

std::optional<bool> QueryLockState(LockKey key) { return Source() ? Source()(key) : QuerySystem(key); }

void SetLockStateSource(std::function<std::optional<bool>(LockKey)> source) { Source() = std::move(source); }
