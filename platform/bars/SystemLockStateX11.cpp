/*
 * Reads a lock key's state from the X server's named keyboard indicator, answering unknown when
 * there is no X display, no such indicator atom, or the query fails.
 */
#include "platform/bars/SystemLockState.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

std::optional<bool> QuerySystemLockState(LockKey key) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    const char* name = key == LockKey::Caps ? "Caps Lock" : key == LockKey::Num ? "Num Lock" : "Scroll Lock";
    // True asks only for an existing atom, so none is created here.
    const Atom indicator = XInternAtom(display, name, True);
    if (indicator == None) return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr)) return std::nullopt;
    return on != False;
}
