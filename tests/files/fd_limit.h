// Resource limits lowered for the length of a test: no descriptor left to
// open, or files no larger than a few bytes.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

// While it lives, opening any further file fails with "Too many open files".
class NoFreeDescriptor {
 public:
  NoFreeDescriptor() {
    getrlimit(RLIMIT_NOFILE, &old_);
    int lowest = open("/dev/null", O_RDONLY);  // the descriptor the next open would take
    close(lowest);
    rlimit none = old_;
    none.rlim_cur = static_cast<rlim_t>(lowest);
    setrlimit(RLIMIT_NOFILE, &none);
  }
  ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_;
};

// While it lives, a write past `bytes` of a file fails with "File too
// large" (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_;
  void (*old_signal_)(int);
};
