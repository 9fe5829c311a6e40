/*
 * Prints which main-thread-only use ran on another thread, then aborts the process.
 */
#include "engine/core/MainThread.h"

#include <cstdio>
#include <cstdlib>

namespace engine::main_thread {

void ReportWrongThread(const char* what) {
  std::fprintf(stderr, "fatal: %s was used off the main thread; hand the work over with Engine::Post\n", what);
  std::abort();
}

}  // namespace engine::main_thread
