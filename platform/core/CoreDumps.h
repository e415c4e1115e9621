#pragma once
// The programs hold secrets in memory while they run (the radio password, the
// protection answer, the access code). A crash where core dumps are enabled
// would write them to the disk, so each program switches core dumps off at
// the very start of main(): the core size limit becomes 0 and the process is
// marked not dumpable (which also keeps other processes of the same user from
// attaching a debugger to read its memory).
//
// A developer who needs a core dump sets TQ318_CORE_DUMPS=1 in the
// environment; then nothing is changed.
namespace tq {

inline constexpr const char* kCoreDumpsVariable = "TQ318_CORE_DUMPS";

// Switches core dumps off unless the variable asks for them; true when they
// are off afterwards.
bool SwitchOffCoreDumps();

}  // namespace tq
