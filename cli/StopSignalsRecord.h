#pragma once

// What each system's source of stop signals (StopSignalsPosix.cpp, StopSignalsWindows.cpp)
// shares: records the signal (the first one stays), sets the stop flag, and says whether a
// WorkStopsItself object lives, so that the caller leaves the ending to the work.
namespace cli {

bool RecordStopSignal(int signal);

}  // namespace cli
