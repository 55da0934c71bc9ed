#include "ProgramResources.h"

const ResourceSet& ProgramResources() {
    static const ResourceSet resources{MenuResources(), StringResources(), AcceleratorResources()};
    return resources;
}
