#pragma once

#include "platform/ResourceTypes.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <vector>

// Makes the set the program's resources; it must outlive every lookup.
void SetProgramResources(const ResourceSet& resources);

// nullptr when the program has no such resource.
const MenuResource* FindMenuResource(int id);
const AcceleratorResource* FindAcceleratorResource(int id);
// The first menu item that carries the command, searching the menus in resource order.
const MenuItem* FindMenuItem(int commandId);

const ToolbarResource* FindToolbarResource(int id);
// A null image when the program has no such bitmap.
QImage LoadBitmapResource(int id);
// Every image of the icon, largest first; empty when there is no such icon.
std::vector<IconImage> LoadIconImages(int id);
// The icon for windows, made of its full-colour images.
QIcon LoadIconResource(int id);
// A toolbar's bitmap cut into images of the button width, in order, the toolbar background made
// transparent: the n-th button that is not a separator shows the n-th image. Empty when the
// toolbar or the bitmap is missing.
std::vector<QImage> ToolbarButtonImages(int toolbarId, int bitmapId);

// The string of that number; an empty string when there is none.
QString LoadResourceString(int id);

// A prompt string holds the status-bar prompt, a newline and the tooltip.
QString PromptPart(const QString& prompt);
QString TooltipPart(const QString& prompt);
