#pragma once

#include "platform/ResourceTypes.h"

#include <vector>

// The program's resource set: hand it to SetProgramResources at start-up.
const ResourceSet& ProgramResources();

// The tables behind it, one file each.
const std::vector<MenuResource>& MenuResources();
const std::vector<StringResource>& StringResources();
const std::vector<AcceleratorResource>& AcceleratorResources();
const std::vector<ToolbarResource>& ToolbarResources();
const std::vector<BitmapResource>& BitmapResources();
const std::vector<IconResource>& IconResources();
