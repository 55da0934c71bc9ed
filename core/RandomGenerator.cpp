#include "RandomGenerator.h"

RandomGenerator& ProgramRandomGenerator() {
    static RandomGenerator generator;
    return generator;
}
