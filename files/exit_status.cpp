/*
 * An atexit handler turns a flag set by earlier exit steps into exit code 1.
 */
#include "files/exit_status.h"

#include <cstdio>
#include <cstdlib>

namespace files {

namespace {
bool g_failed = false;

void EndWithFailureWhenMarked(void) {
  if (!g_failed) return;
  // _Exit need not flush open streams.
  std::fflush(nullptr);
  std::_Exit(1);
}
}  // namespace

void HoldExitStatus(void) { std::atexit(EndWithFailureWhenMarked); }

void MarkExitFailure(void) { g_failed = true; }

}  // namespace files
