// The exit code of steps that run at process exit (the screenshot, the
// demo's last lines): one that fails marks the run failed and lets the
// others still run, and the run then ends with code 1.
#pragma once

namespace files {

// Called first in main, before anything else is set to run at exit, so
// that its check runs last.
void HoldExitStatus(void);
// A step run at exit failed (it has said why): the run ends with code 1.
void MarkExitFailure(void);

}  // namespace files
