// Output files that lose nothing: a file is replaced only by a complete new
// one, nothing the program did not make is ever removed, and every write is
// checked.
//
// A regular file (or a new one) is written through a temporary file in the
// same folder, named NAME.part-XXXXXX, which is renamed over NAME when it is
// closed complete; until then NAME stays as it was, and after a failure the
// temporary is removed and NAME is left untouched. A run that is killed
// leaves NAME as it was and what it wrote in the temporary. A symbolic link
// is followed: the file it names gets the new contents and the link stays.
// A special file (/dev/null, /dev/full, a terminal, a FIFO that another
// program reads) is written directly and never removed; so is a regular file
// whose folder cannot take a temporary but which may itself be written.
//
// Use, for a trace, a screenshot or the settings file (a demo is checked
// with CheckOutputPath here and then opened by the demo writer,
// events/demo_writer.cpp, which writes it as the run goes):
//
//   std::string why;
//   if (!files::CheckOutputPath(path, why)) ... refuse the start: nothing opened
//   files::OutputFile out;
//   if (!out.Open(path, why)) ...        the target is still as it was
//   out.Write(bytes, n); out.Printf(...); out.Flush();  (a failure is kept)
//   if (!out.Close(why)) ...             report why once; the target is as it was
//
// Write and Printf never fail on their own: the first failure is kept and
// what follows is dropped, and Close (or Failed) tells. Flush hands the
// buffered bytes to the file at once, for a caller that writes as it goes
// (a demo, or a trace read through a FIFO while it is written).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace files {

// Checks, without opening or changing anything, that path can be written
// as an output: its folder exists and may be written, or it is an existing
// file that may be written and not a folder. False with the reason (an
// strerror text, or "it is a folder").
bool CheckOutputPath(const std::string& path, std::string& error);

// The call that puts a temporary's contents on the disk before it takes
// the target's name: fsync. A test puts in its place one that fails as a
// failing disk does; null puts fsync back.
void SetDiskSync(int (*sync)(int fd));

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an output still open is abandoned
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks path as CheckOutputPath does and opens the temporary (or the
  // special file). False with the reason; nothing is changed then.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen(void) const { return fd_ >= 0; }

  void Write(const void* data, size_t size);
  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes what is buffered; false once anything has failed.
  bool Flush(void);
  bool Failed(void) const { return failed_; }

  // Writes the rest, closes the file and puts it in the target's place.
  // False with the first failure since Open; the target is then as it was
  // (a special file has what reached it).
  bool Close(std::string& error);
  // Gives up: the temporary is removed and the target left as it was.
  void Abandon(void);

 private:
  void Fail(const std::string& why);

  int fd_ = -1;
  std::string target_;     // the file that receives the output
  std::string temporary_;  // empty when the target is written directly
  std::string buffer_;
  bool failed_ = false;
  std::string why_;        // the first failure
};

}  // namespace files
