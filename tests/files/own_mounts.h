// A mount namespace of a test's own: the body runs in a child process that
// has one, where it may mount a small tmpfs or make a folder read-only
// without the test's process or any other seeing it (the mounts end with
// the child). The suite runs as root, to whom permissions deny nothing:
// a read-only mount or a full filesystem still do.
#pragma once
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

struct OwnMountsRun {
  bool ran = false;    // false: the body did not run to its end (the report says why)
  bool denied = false; // the system gives this process no mount namespace
  std::string report;  // what the body returned
};

template <typename Body>
OwnMountsRun RunInOwnMounts(Body body) {
  OwnMountsRun run;
  int ends[2];
  if (pipe(ends) != 0) {
    run.report = std::string("no pipe: ") + std::strerror(errno);
    return run;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string report;
    int code = 0;
    // Private below the root: nothing mounted here propagates back.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      report = std::string("no mount namespace of its own: ") + std::strerror(errno);
      code = 77;
    } else {
      report = body();
    }
    for (size_t done = 0; done < report.size();) {
      ssize_t n = write(ends[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(code);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    run.report = std::string("no child: ") + std::strerror(errno);
    return run;
  }
  char chunk[4096];
  for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) run.report.append(chunk, n);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.denied = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  if (!WIFEXITED(status)) run.report += " (the child was ended by a signal)";
  return run;
}
