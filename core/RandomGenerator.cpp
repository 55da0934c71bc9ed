/*
 * Holds the process's single generator, created on first use with state 1.
 */
#include "core/RandomGenerator.h"

RandomGenerator& ProgramRandomGenerator() {
    static RandomGenerator generator;
    return generator;
}
