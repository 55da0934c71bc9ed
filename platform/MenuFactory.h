#pragma once

#include "ResourceTypes.h"

class CommandRouter;
class QMenu;
class QMenuBar;
class QWidget;

// Turns menu resources into Qt menus whose items carry their command ids, run them through
// the router and take their state from it each time a menu opens. The router must outlive
// the menus.
void FillMenuBar(QMenuBar* bar, const MenuResource& menu, const CommandRouter& router);
QMenu* CreatePopupMenu(const MenuItem& popup, QWidget* parent, const CommandRouter& router);
