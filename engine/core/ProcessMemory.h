#pragma once
// The process's resident memory, for the memory figures the game prints with --stats and the
// benchmarks report: the peak since the start, and what is resident now split into the
// process's own allocations (anonymous) and pages of mapped files (the code of the program
// and of the libraries it loaded, a graphics driver's among them). Zero where the system does
// not say.
namespace sd::ProcessMemory {

/// Highest resident set since the process started, in megabytes (1024 * 1024 bytes).
double peakMegabytes();

struct Resident {
    double totalMb = 0;
    double anonymousMb = 0;  // heap, stacks, driver allocations
    double filesMb = 0;      // mapped files: program and library code
    double sharedMb = 0;     // shared memory (X11 shared images and the like)
};
/// What is resident now.
Resident now();

}  // namespace sd::ProcessMemory
