#pragma once

#include <stdexcept>
#include <string>

// Everything that stops a run is one of these; the message is written for the user and says
// what is wrong and what is allowed.
class SimulationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parameter beyond what the simulation can run; raised before anything is written.
class ParameterError : public SimulationError {
public:
    using SimulationError::SimulationError;
};

// The data file, or a file put in place with it, could not be created or written; the message
// names the path and the reason.
class DataFileError : public SimulationError {
public:
    using SimulationError::SimulationError;
};

// The lattice could not be allocated, or the cholesterol could not be placed on it.
class LatticeError : public SimulationError {
public:
    using SimulationError::SimulationError;
};

// The lattice and the run's buffers do not fit in memory.
class LatticeMemoryError : public LatticeError {
public:
    using LatticeError::LatticeError;
};

// The system refused the run something it needs (a thread, say); the message says what.
class RunSystemError : public SimulationError {
public:
    using SimulationError::SimulationError;
};
