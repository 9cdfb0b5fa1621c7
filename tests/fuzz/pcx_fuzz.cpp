// Fuzz target of the PCX reader. The reader works on file names, so each
// input is put in a file in memory and read back through its /proc name;
// "egad.txt" appears in the working folder (tools/test-fuzz runs the target
// in a scratch folder). A read that succeeds must give a size that fits
// its pixel buffer: every pixel is looked at, so that the address sanitizer
// sees a buffer that is too small.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/pcx.h"

namespace {
int g_input = -1;
std::string g_inputName;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "pcx_fuzz: %s\n", why);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_input = memfd_create("pcx_fuzz_input", 0);
  if (g_input < 0) Fail("no file in memory for the input");
  g_inputName = "/proc/self/fd/" + std::to_string(g_input);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(g_input, 0) != 0) Fail("cannot empty the input file");
  for (size_t done = 0; done < size;) {
    ssize_t n = pwrite(g_input, data + done, size - done, (off_t)done);
    if (n <= 0) Fail("cannot write the input file");
    done += (size_t)n;
  }

  int width = -1, height = -1;
  ughgfx = nullptr;
  int ok = ReadPcx(g_inputName.c_str(), &width, &height);
  if (ok != 0 && ok != 1) Fail("result neither 1 nor 0");
  if (!ok) return 0;
  if (!ughgfx) Fail("success without pixels");
  if (width < 1 || height < 1) Fail("success with an empty size");
  // Every pixel is transparent black or carries the opaque bit.
  size_t n = (size_t)width * (size_t)height;
  for (size_t i = 0; i < n; i++)
    if (ughgfx[i] != 0 && !(ughgfx[i] & 0x8000)) Fail("a pixel without its alpha bit");
  std::free(ughgfx);
  ughgfx = nullptr;
  return 0;
}
