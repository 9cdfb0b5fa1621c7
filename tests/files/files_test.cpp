// The files room: which file a path names, outputs that replace a file only
// when complete and never remove what they did not make, inputs that are
// refused rather than waited on or read without end, the empty diagnostic
// file that follows no link, names made fit for a message, and the names
// Windows keeps for its devices.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/device_names.h"
#include "files/empty_file.h"
#include "files/file_identity.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "tests/files/fd_limit.h"
#include "tests/files/own_mounts.h"
#include "tests/game/pcx_fixture.h"
#include "tests/shell_run.h"

namespace {

namespace fs = std::filesystem;
using shell_test::ReadFile;

// The tests name their files by relative paths and Names() lists ".", so an expected list of names
// holds only if the working folder starts out empty.
class FilesTest : public ScratchDirTest {
 protected:
  // The unnamed stream is closed at the end of the statement, so the text is in the file before
  // the next line of a test runs. A file already there is overwritten.
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the working folder: a temporary left behind shows here.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order. Sorting lets the tests compare whole lists and pick
    // a name by its index.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// a/f exists and a/new is never made, so the two halves of the test cover both ways to know a
// file: by the file itself, and by its folder and last name.
TEST_F(FilesTest, LinksAndDotsNameTheSameFileAndAFileNotYetMadeIsKnownByItsFolder) {
  fs::create_directory("a");
  Put("a/f", "x");
  fs::create_symlink("a/f", "link");
  fs::create_hard_link("a/f", "hard");
  fs::create_symlink("a/new", "dangling");
  const std::string abs = (dir_ / "a" / "f").string();
  // A hard link shares no path text with a/f and has no link to resolve, so comparing resolved
  // paths would not be enough here.
  for (const char* same : {"a/../a/f", "./a/f", "link", "hard", "a//f"}) {
    EXPECT_TRUE(files::SameFile(files::IdentifyFile("a/f"), files::IdentifyFile(same))) << same;
  }
  EXPECT_TRUE(files::SameFile(files::IdentifyFile("a/f"), files::IdentifyFile(abs)));
  for (const char* same : {"a/../a/new", "./a/new", "dangling"}) {
    EXPECT_TRUE(files::SameFile(files::IdentifyFile("a/new"), files::IdentifyFile(same))) << same;
  }
  EXPECT_FALSE(files::SameFile(files::IdentifyFile("a/new"), files::IdentifyFile("a/other")));
  EXPECT_FALSE(files::SameFile(files::IdentifyFile("a/f"), files::IdentifyFile("a/new")));
  // With the folder missing too there is nothing to know the file by. Such an identity equals
  // nothing, not even one made from the same path.
  EXPECT_FALSE(files::IdentifyFile("missing/new").known);
  EXPECT_FALSE(files::SameFile(files::IdentifyFile("missing/x"), files::IdentifyFile("missing/x")))
      << "a path that names nothing is the same as nothing";
  EXPECT_TRUE(files::IdentifyFile("/dev/null").character_device);
}

TEST_F(FilesTest, AFileIsReplacedOnlyWhenTheNewOneIsComplete) {
  Put("keep.txt", "old");
  // 0640 differs from the 0644 that a new file gets under the mask 022 further down, so finding it
  // again shows that the old file's permissions were carried over.
  fs::permissions("keep.txt", fs::perms(0640));
  files::OutputFile out;
  std::string why;
  ASSERT_TRUE(out.Open("keep.txt", why)) << why;
  out.Printf("new %d\n", 1);
  // Flushing first gives the next check its meaning: the new text has left the buffer and the old
  // file still reads "old".
  ASSERT_TRUE(out.Flush());
  EXPECT_EQ(ReadFile("keep.txt"), "old") << "the old file stays until the new one is whole";
  ASSERT_EQ(Names().size(), 2u);
  // The temporary's name begins with the whole target name, so it sorts right behind keep.txt and
  // has index 1.
  EXPECT_THAT(Names()[1], ::testing::StartsWith("keep.txt.part-"));
  ASSERT_TRUE(out.Close(why)) << why;
  EXPECT_EQ(ReadFile("keep.txt"), "new 1\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(fs::status("keep.txt").permissions(), fs::perms(0640)) << "its permissions kept";

  // A new file takes the permissions of the process's mask; one abandoned
  // is never made.
  mode_t mask = umask(022);
  // The same object is opened again after Close. The mask belongs to the whole process, so it is
  // fixed for this file and then put back: 0666 without 022 gives 0644.
  ASSERT_TRUE(out.Open("made.txt", why)) << why;
  out.Write("made");
  ASSERT_TRUE(out.Close(why));
  umask(mask);
  EXPECT_EQ(fs::status("made.txt").permissions(), fs::perms(0644));
  ASSERT_TRUE(out.Open("never.txt", why));
  out.Write("lost");
  out.Abandon();
  EXPECT_EQ(Names(), (std::vector<std::string>{"keep.txt", "made.txt"}));
}

TEST_F(FilesTest, AFailedWriteIsReportedOnceAndLeavesTheFileAsItWas) {
  Put("keep.txt", "old");
  files::OutputFile out;
  std::string why;
  ASSERT_TRUE(out.Open("keep.txt", why)) << why;
  {
    // The loop prints 208890 bytes against a limit of 1000, so the limit is passed long before the
    // end. The block ends before Close, which then has to report a failure that happened earlier,
    // although writing would work again by then.
    FileSizeLimit limit(1000);
    for (int i = 0; i < 20000; i++) out.Printf("line %d\n", i);
    EXPECT_FALSE(out.Flush());
  }
  EXPECT_TRUE(out.Failed());
  EXPECT_FALSE(out.Close(why));
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(ReadFile("keep.txt"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.txt"}) << "the temporary is removed";
}

// A temporary that the disk fails to keep (its sync fails) or that cannot
// take the target's name (a folder took it meanwhile) is reported and
// removed; what is at the target stays as it was.
TEST_F(FilesTest, ATemporaryThatCannotBeSyncedOrRenamedLeavesTheTargetAsItWas) {
  struct SyncRestored {
    ~SyncRestored() { files::SetDiskSync(nullptr); }
  } restored;
  Put("keep.txt", "old");
  const struct {
    const char* target;
    void (*spoil)(void);  // between the output's opening and its close
    const char* why;
  } cases[] = {
      {"keep.txt", [] { files::SetDiskSync([](int) { errno = EIO; return -1; }); },
       "Input/output error"},
      {"new.txt", [] { fs::create_directory("new.txt"); }, "Is a directory"},
  };
  for (const auto& c : cases) {
    files::OutputFile out;
    std::string why;
    ASSERT_TRUE(out.Open(c.target, why)) << c.target << ": " << why;
    out.Write("new");
    c.spoil();
    EXPECT_FALSE(out.Close(why)) << c.target;
    files::SetDiskSync(nullptr);
    EXPECT_EQ(why, c.why) << c.target;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"keep.txt", "new.txt"})) << "no temporary is left";
  EXPECT_EQ(ReadFile("keep.txt"), "old");
  EXPECT_TRUE(fs::is_empty("new.txt"));
}

// A file whose folder cannot take a temporary (a read-only mount) but which
// may itself be written (bound in from a writable mount, as a container's
// one-file volume is) is written in place: whole, nothing of its old
// contents left, its failures told. A file that may not be written is
// refused before anything is opened.
TEST_F(FilesTest, AFileWhoseFolderTakesNoTemporaryIsWrittenInPlace) {
  OwnMountsRun run = RunInOwnMounts([]() -> std::string {
    // disk: a tmpfs of 64 KiB; shelf: a read-only folder, its keep.txt
    // bound from disk.
    fs::create_directory("disk");
    fs::create_directory("shelf");
    Put("shelf/keep.txt", "");
    Put("shelf/fixed.txt", "fixed");
    if (mount("qtx-test", "disk", "tmpfs", 0, "size=64k") != 0 ||
        mount("shelf", "shelf", nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, "shelf", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return std::string("cannot mount: ") + std::strerror(errno);
    Put("disk/keep.txt", "the old contents, longer than the new");
    if (mount("disk/keep.txt", "shelf/keep.txt", nullptr, MS_BIND, nullptr) != 0)
      return std::string("cannot bind the file: ") + std::strerror(errno);
    auto write = [](const char* path, const std::string& text) -> std::string {
      files::OutputFile out;
      std::string why;
      if (!out.Open(path, why)) return "not opened: " + why;
      out.Write(text);
      return out.Close(why) ? "written" : "not written: " + why;
    };
    // Each file read once its write is over.
    std::string report = "new: " + write("shelf/keep.txt", "new");
    report += ", " + ReadFile("shelf/keep.txt") + "\n";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("shelf"))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    report += "shelf:";
    for (const auto& name : names) report += " " + name;
    report += "\nfull: " + write("shelf/keep.txt", std::string(100000, 'x')) + "\n";
    report += "fixed: " + write("shelf/fixed.txt", "new");
    report += ", " + ReadFile("shelf/fixed.txt") + "\n";
    return report;
  });
  if (run.denied) GTEST_SKIP() << run.report;
  ASSERT_TRUE(run.ran) << run.report;
  EXPECT_EQ(run.report,
            "new: written, new\n"
            "shelf: fixed.txt keep.txt\n"
            "full: not written: No space left on device\n"
            "fixed: not opened: Read-only file system, fixed\n");
}

TEST_F(FilesTest, ASpecialFileIsWrittenInPlaceAndNeverRemoved) {
  files::OutputFile out;
  std::string why;
  // /dev/full opens like any file and fails each write for lack of space. With a single byte
  // written, Close is where the caller learns of it.
  ASSERT_TRUE(out.Open("/dev/full", why)) << why;
  out.Write("x");
  EXPECT_FALSE(out.Close(why));
  EXPECT_EQ(why, "No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  ASSERT_TRUE(out.Open("/dev/null", why)) << why;
  out.Write("x");
  EXPECT_TRUE(out.Close(why)) << why;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A FIFO with its reader: what is written reaches the reader.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // The reader comes first because opening a FIFO for writing waits for one, or fails if told not
  // to wait. O_NONBLOCK lets this open return although there is no writer yet.
  int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(out.Open("pipe", why)) << why;
  out.Write("through");
  ASSERT_TRUE(out.Close(why)) << why;
  char got[16] = {};
  // "through" is 7 bytes and the buffer is 16 zeros, so the text read is still terminated for the
  // comparison below.
  EXPECT_EQ(read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  close(reader);
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(FilesTest, ALinkIsFollowedAndStays) {
  Put("real.txt", "old");
  fs::create_symlink("real.txt", "link.txt");
  // made.txt does not exist yet, so writing through this link has to create the target and leave
  // the link a link.
  fs::create_symlink("made.txt", "dangling.txt");
  files::OutputFile out;
  std::string why;
  for (const char* path : {"link.txt", "dangling.txt"}) {
    ASSERT_TRUE(out.Open(path, why)) << path << ": " << why;
    out.Write("new");
    ASSERT_TRUE(out.Close(why)) << path << ": " << why;
  }
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_TRUE(fs::is_symlink("dangling.txt"));
  EXPECT_EQ(ReadFile("real.txt"), "new");
  EXPECT_EQ(ReadFile("made.txt"), "new");
}

TEST_F(FilesTest, AnOutputThatCannotBeMadeIsRefusedBeforeAnythingIsOpened) {
  Put("file", "x");
  fs::create_directory("folder");
  // The link points to itself, so following it never arrives at a file.
  fs::create_symlink("loop", "loop");
  const struct {
    const char* path;
    const char* why;
  } cases[] = {
      {"folder", "it is a folder"},
      {"folder/", "it is a folder"},
      {"missing/x", "No such file or directory"},
      {"file/x", "Not a directory"},
      {"loop", "Too many levels of symbolic links"},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(files::CheckOutputPath(c.path, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    files::OutputFile out;
    // The reason is emptied between the two calls, so Open has to give the same one by itself and
    // cannot pass on what CheckOutputPath left.
    why.clear();
    EXPECT_FALSE(out.Open(c.path, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  // No temporary was left behind either, and the link to itself is still there.
  EXPECT_EQ(Names(), (std::vector<std::string>{"file", "folder", "loop"}));
  EXPECT_TRUE(fs::is_empty("folder"));
  EXPECT_EQ(ReadFile("file"), "x");
}

TEST_F(FilesTest, AnInputThatIsNoFileOrTooLargeIsRefusedAtOnce) {
  Put("ten.txt", "0123456789");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // no writer: opening it to read would wait
  const struct {
    const char* path;
    size_t bound;
    const char* why;  // empty: read
  } cases[] = {
      {"ten.txt", 10, ""},
      {"ten.txt", 9, "it is larger than the 9 bytes it may have"},
      {"/dev/zero", 100, "it is a device, not a file"},
      {"pipe", 100, "it is a FIFO, not a file"},
      {"folder", 100, "it is a folder"},
      {"missing", 100, "No such file or directory"},
  };
  // The bound is inclusive: ten bytes pass with a bound of 10 and are refused with 9. A refusal
  // leaves the text empty, and a success leaves the reason empty.
  for (const auto& c : cases) {
    std::string text, why;
    bool ok = files::ReadInputFile(c.path, c.bound, text, why);
    EXPECT_EQ(ok, !*c.why) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    EXPECT_EQ(text, ok ? "0123456789" : "") << c.path;
  }
  std::string text, why;
  {
    // The same call succeeded in the table above, so the lack of a descriptor is the only cause
    // left. The block gives descriptors back before the checks that follow.
    NoFreeDescriptor none;
    EXPECT_FALSE(files::ReadInputFile("ten.txt", 10, text, why));
  }
  EXPECT_EQ(why, "Too many open files");
}

TEST_F(FilesTest, TheEmptyFileFollowsNoLinkAndEmptiesOnlyAFileOfItsOwn) {
  Put("victim.txt", "precious");
  fs::create_symlink("victim.txt", "egad.txt");
  EXPECT_FALSE(files::MakeEmptyFile("egad.txt"));
  // A hard link is an ordinary file to open, so refusing symbolic links does not cover it. What
  // sets it apart is that the file now has two names, and emptying it under one would empty
  // victim.txt as well.
  fs::create_hard_link("victim.txt", "second.txt");
  EXPECT_FALSE(files::MakeEmptyFile("second.txt"));
  EXPECT_EQ(ReadFile("victim.txt"), "precious");
  EXPECT_TRUE(fs::is_symlink("egad.txt"));

  ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
  EXPECT_FALSE(files::MakeEmptyFile("fifo.txt")) << "a FIFO is neither waited on nor kept open";

  // This file has one name and is a regular file, so its old content may go.
  Put("own.txt", "left over");
  EXPECT_TRUE(files::MakeEmptyFile("own.txt"));
  EXPECT_EQ(ReadFile("own.txt"), "");
  EXPECT_TRUE(files::MakeEmptyFile("new.txt"));
  EXPECT_TRUE(fs::is_regular_file("new.txt"));
}

// The names that open a device on Windows in every folder; on the other
// systems every one of them names a file like any other.
TEST(FilesDeviceNames, WindowsKeepsItsDevicesNamesInEveryCaseFolderAndExtension) {
  const struct {
    const char* path;
    const char* device;  // "": a file
  } cases[] = {
      {"NUL", "NUL"},
      {"nul", "NUL"},
      {"Nul.tsv", "NUL"},
      {"nul.tar.gz", "NUL"},
      {"aux.tsv", "AUX"},
      {"Aux", "AUX"},
      {"con", "CON"},
      {"prn.png", "PRN"},
      {"COM1", "COM1"},
      {"com9.txt", "COM9"},
      {"lpt1", "LPT1"},
      {"LPT9.x", "LPT9"},
      {"conout$", "CONOUT$"},
      {"CONIN$.txt", "CONIN$"},
      {"out/aux.tsv", "AUX"},
      {"C:\\games\\com3.png", "COM3"},
      {"C:aux", "AUX"},
      {"//./NUL", "NUL"},
      {"aux .tsv", "AUX"},
      {"nul ", "NUL"},
      {"NUL:", "NUL"},
      {"aux:stream", "AUX"},
      {"nul.", "NUL"},
      // Files: a longer or shorter name, another number, a device's name as
      // a folder's or after the first dot.
      {"auxx.tsv", ""},
      {"au.tsv", ""},
      {"null", ""},
      {"COM0", ""},
      {"COM10", ""},
      {"LPT", ""},
      {"COMA", ""},
      {"trace.aux", ""},
      {"aux/trace.tsv", ""},
      {" aux", ""},
      {"", ""},
      {"a.nul", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files::WindowsDeviceName(c.path), c.device) << c.path;
#ifndef _WIN32
    EXPECT_EQ(files::DeviceNamed(c.path), "") << c.path;
#endif
  }
}

TEST(FilesPrintable, EchoedTextIsBoundedAndPrintable) {
  const struct {
    std::string text;
    size_t max;
    std::string shown;
  } cases[] = {
      {"plain text", 200, "plain text"},
      {std::string("a\0b", 3), 200, "a\\x00b"},
      {"\x1b[2J\r\nbell\a\x7f", 200, "\\x1B[2J\\x0D\\x0Abell\\x07\\x7F"},
      {std::string(1000000, 'w'), 5, "wwwww..."},
      {"ab\xc3\xa4\xc3\xa4", 3, "ab..."},  // "ä" is two bytes: not cut in half
      {"ab\xc3\xa4\xc3\xa4", 4, "ab\xc3\xa4..."},
      {"ab\xf0\x9f\x98\x80", 5, "ab..."},  // nor a four-byte one
      // Characters shown as they are: two, three and four bytes, the first
      // past the C1 controls (a no-break space).
      {"\xc2\xa0\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", 200,
       "\xc2\xa0\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
      // The C1 controls, which a terminal acts on (CSI starts a colour).
      {"scale = \xc2\x9b" "31mRED", 200, "scale = \\xC2\\x9B31mRED"},
      {"\xc2\x80|\xc2\x85|\xc2\x9f", 200, "\\xC2\\x80|\\xC2\\x85|\\xC2\\x9F"},
      // Bytes that are not UTF-8: a stray continuation byte, bytes no
      // character begins with, overlong forms, a surrogate, past U+10FFFF,
      // a character cut short at the end, one cut short by another.
      {"\x80|\xff|\xc0\xaf|\xe0\x80\xaf", 200, "\\x80|\\xFF|\\xC0\\xAF|\\xE0\\x80\\xAF"},
      {"\xed\xa0\x80|\xf4\x90\x80\x80", 200, "\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80"},
      {"a\xe2\x82", 200, "a\\xE2\\x82"},
      {"\xe2\x82" "a", 200, "\\xE2\\x82a"},
      // Cut after as many bytes as given, whatever they are.
      {std::string(1000, '\x80'), 3, "\\x80\\x80\\x80..."},
  };
  for (const auto& c : cases) EXPECT_EQ(files::Printable(c.text, c.max), c.shown) << c.shown;
}

}  // namespace
