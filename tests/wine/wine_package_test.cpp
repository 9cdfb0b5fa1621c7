// What a Windows player gets: the program's icon, version information and
// manifest read back from its file; the zip's readme and licence; and the
// installer, silent (/S) as an administrator runs it under Wine: the game
// under Program Files with its Start-menu shortcut and its entry in the
// installed programs, the installed game replaying a stored demo, and the
// uninstaller taking every file of it away but the player's settings.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/read_file.h"
#include "tests/wine/pe_resources.h"
#include "tests/wine/wine_fixture.h"

namespace {
namespace fs = std::filesystem;
using pe_test::Utf16;
using shell_test::Outcome;

const int kIconGroup = 14, kVersion = 16, kManifest = 24;  // resource types

class WinePackage : public wine_test::WineTest {};

TEST_F(WinePackage, TheProgramHasItsIconVersionAndManifest) {
  const auto resources = pe_test::ReadResources(wine_test::kProgram);
  ASSERT_FALSE(resources.empty()) << "no resources in " << wine_test::kProgram;

  // The icon group: one picture at each size Windows asks for (0 is 256).
  ASSERT_TRUE(resources.count({kIconGroup, 1})) << "no icon";
  const std::string group = resources.at({kIconGroup, 1});
  ASSERT_GE(group.size(), 6u);
  const int count = static_cast<uint8_t>(group[4]);
  std::set<int> sizes;
  for (int i = 0; i < count && 6 + 14 * i + 14 <= static_cast<int>(group.size()); i++) {
    const int width = static_cast<uint8_t>(group[6 + 14 * i]);
    sizes.insert(width == 0 ? 256 : width);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));

  ASSERT_TRUE(resources.count({kVersion, 1})) << "no version information";
  const std::string version = resources.at({kVersion, 1});
  for (const char* text : {"ProductName", "Quibbletronix", "ProductVersion", "FileVersion",
                           "1.0.0", "OriginalFilename", "quibbletronix.exe", "FileDescription",
                           "LegalCopyright", "The Quibbletronix developers", "MIT"})
    EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
  // The fixed part's file version, 1.0.0.0: its high and low words.
  const std::string fixed("\xbd\x04\xef\xfe", 4);
  const size_t at = version.find(fixed);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(version.substr(at + 8, 8), std::string("\0\0\1\0\0\0\0\0", 8));

  ASSERT_TRUE(resources.count({kManifest, 1})) << "no manifest";
  const std::string manifest = resources.at({kManifest, 1});
  for (const char* text : {"<dpiAwareness", "PerMonitorV2", "Microsoft.Windows.Common-Controls",
                           "version=\"6.0.0.0\"", ">UTF-8</activeCodePage>"})
    EXPECT_NE(manifest.find(text), std::string::npos) << text;
}

TEST_F(WinePackage, TheZipHoldsAReadmeWithTheKeysAndTheLicence) {
  const std::string folder = QTX_WINE_DIR "/program";
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"quibbletronix.exe", "data", "readme.txt", "LICENSE.txt"}));
  // Plain text with CR LF ends, as Notepad writes it.
  for (const char* name : {"readme.txt", "LICENSE.txt"}) {
    const std::string text = ReadFile(folder + "/" + name);
    ASSERT_FALSE(text.empty()) << name;
    long lf = 0, crlf = 0;
    for (size_t i = 0; i < text.size(); i++)
      if (text[i] == '\n') lf++, crlf += i > 0 && text[i - 1] == '\r';
    EXPECT_GT(lf, 10) << name;
    EXPECT_EQ(crlf, lf) << name << ": every line ends in CR LF";
  }
  const std::string readme = ReadFile(folder + "/readme.txt");
  for (const char* text : {"Controls", "pause and resume", "Q or F2", "Alt+Enter", "--full-screen",
                           "%APPDATA%\\quibbletronix\\settings.ini"})
    EXPECT_NE(readme.find(text), std::string::npos) << text;
  for (const char* markup : {"```", "| ---", "## "})
    EXPECT_EQ(readme.find(markup), std::string::npos) << "Markdown left in the readme: " << markup;
  EXPECT_EQ(ReadFile(folder + "/LICENSE.txt").rfind("MIT License\r\n", 0), 0u);
}

// The installer run as a player runs it, silent, and the uninstaller it
// leaves. Wine's user is an administrator: the game goes for every user.
class WineInstaller : public wine_test::WineTest {
 protected:
  const std::string drive_ = wine_test::kPrefix + "/drive_c";
  const std::string installed_ = drive_ + "/Program Files/Quibbletronix";
  const std::string shortcut_ = drive_ + "/ProgramData/Microsoft/Windows/Start Menu/Programs/Quibbletronix.lnk";
  // Wine's user is the Unix one.
  const std::string settings_ = drive_ + "/users/" + getpwuid(getuid())->pw_name +
                                "/AppData/Roaming/quibbletronix";

  void TearDown() override {
    // Nothing of this test stays in the prefix the other tests share.
    if (fs::exists(installed_ + "/uninstall.exe")) Wine("'C:\\Program Files\\Quibbletronix\\uninstall.exe' /S");
    fs::remove_all(installed_);
    fs::remove(shortcut_);
    fs::remove_all(settings_);
    wine_test::WineTest::TearDown();
  }
  // Runs a Windows command under Wine, its output into the test's file
  // `out`, and waits for every process it started (the uninstaller goes on
  // in a copy of itself).
  int Wine(const std::string& command, const std::string& out = "wine.txt") {
    const std::string server(wine_test::kWineServer);
    return std::system(("cd '" + dir_ + "' && env -u DISPLAY " + wine_test::kWine + " " + command +
                        " > '" + out + "' 2>&1; status=$?; " + server + " --wait; exit $status")
                           .c_str());
  }
  std::string UninstallEntry(void) {
    Wine("reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quibbletronix'",
         "reg.txt");
    return ReadFile(dir_ + "/reg.txt");
  }
};

TEST_F(WineInstaller, InstallsSilentlyPlaysTheStoredDemoAndUninstallsWithoutATrace) {
  const std::string setup = QTX_WINE_DIR "/setup.exe";
  ASSERT_TRUE(fs::exists(setup)) << "no installer beside the zip";
  ASSERT_EQ(Wine("'" + setup + "' /S"), 0);

  // Every file of the zip, the uninstaller, the shortcut, the entry.
  const std::string zip = QTX_WINE_DIR "/program";
  for (const auto& entry : fs::recursive_directory_iterator(zip)) {
    const std::string relative = fs::relative(entry.path(), zip).string();
    EXPECT_TRUE(fs::exists(installed_ + "/" + relative)) << relative;
    if (entry.is_regular_file()) {
      EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(installed_ + "/" + relative)) << relative;
    }
  }
  EXPECT_TRUE(fs::exists(installed_ + "/uninstall.exe"));
  EXPECT_TRUE(fs::exists(shortcut_)) << shortcut_;
  const std::string entry = UninstallEntry();
  for (const char* text : {"DisplayName", "Quibbletronix", "DisplayVersion", "1.0.0", "Publisher",
                           "EstimatedSize", "DisplayIcon", "UninstallString", "uninstall.exe"})
    EXPECT_NE(entry.find(text), std::string::npos) << text << " in\n" << entry;

  // The installed game replays the stored demo to its trace.
  const std::string demo = QTX_SOURCE_DIR "/tests/demos/headless";
  Outcome o = shell_test::RunProgram(dir_, "--headless --input '" + demo + ".txt' --trace trace.tsv",
                                     "env -u DISPLAY", false, "",
                                     std::string(wine_test::kWine) + " '" + installed_ + "/quibbletronix.exe'");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(ReadFile(dir_ + "/trace.tsv") == ReadFile(demo + ".tsv")) << "the trace differs";

  // The player's settings stay; nothing else of the game does.
  fs::create_directories(settings_);
  std::ofstream(settings_ + "/settings.ini") << "[window]\n";
  ASSERT_EQ(Wine("'C:\\Program Files\\Quibbletronix\\uninstall.exe' /S"), 0);
  EXPECT_FALSE(fs::exists(installed_)) << "left behind: " << installed_;
  EXPECT_FALSE(fs::exists(shortcut_));
  EXPECT_EQ(UninstallEntry().find("DisplayName"), std::string::npos) << "the entry stays";
  EXPECT_TRUE(fs::exists(settings_ + "/settings.ini")) << "the player's settings went";
}

}  // namespace
