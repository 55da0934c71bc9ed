#pragma once

#include "ResourceTypes.h"

#include <QString>

// Makes the set the program's resources; it must outlive every lookup.
void SetProgramResources(const ResourceSet& resources);

// nullptr when the program has no such resource.
const MenuResource* FindMenuResource(int id);
const AcceleratorResource* FindAcceleratorResource(int id);
// The first menu item that carries the command, searching the menus in resource order.
const MenuItem* FindMenuItem(int commandId);

// The string of that number; an empty string when there is none.
QString LoadResourceString(int id);

// A prompt string holds the status-bar prompt, a newline and the tooltip.
QString PromptPart(const QString& prompt);
QString TooltipPart(const QString& prompt);
