#pragma once

// Processes a test started (the simulated engine, the application) end with
// the test program: when it returns, fails or crashes. Engines run in process
// groups of their own (setsid), so the end of the test program would not reach
// them; the group of each direct child that leads one is ended instead.

namespace kit {

// Kills the process group of every child of this program that leads a group
// of its own. Safe to call from a signal handler.
void endChildProcesses();

// Ends the children also when the program dies of a fatal signal (after
// QtTest's own crash report, which hands the signal on).
void endChildProcessesOnCrash();

} // namespace kit
