/*
 * Gathers the six resource tables into one set, built once on the first call.
 */
#include "res/ProgramResources.h"

const ResourceSet& ProgramResources() {
    static const ResourceSet resources{MenuResources(),    StringResources(), AcceleratorResources(),
                                       ToolbarResources(), BitmapResources(), IconResources()};
    return resources;
}
