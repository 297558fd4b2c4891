// Bramble's settings: loading and saving them in the registry, and the
// settings and about dialogs, run through the Linux platform layer (registry
// files in a temporary folder, dialogs on a pseudo-terminal).
#include "bramble/bramble_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bramble/bramble_dialogs.h"
#include "bramble/bramble_module.h"
#include "bramble/bramble_registry.h"
#include "platform/windows_api.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/temporary_config.h"

namespace {

using test_support::PseudoTerminal;

namespace fs = std::filesystem;

// The helpers below reach this key directly, so that LoadSettings and SaveSettings are checked
// against the stored bytes and not against each other. The platform layer keeps it in
// Software/Larchwood/ZUG/Bramble.key below the current user's folder.
const char kKey[] = "Software\\Larchwood\\ZUG\\Bramble";

const char kDepthMessage[] = "探索する深さは 1 以上でなければなりません";
const char kAllSettingDepthMessage[] = "完全先読みは 0 以上でなければなりません";
const char kForWinMessage[] = "必勝先読みは完全先読み以上でなければなりません";
const char kSaveFailedMessage[] = "レジストリへの登録に失敗しました";

// The three depths as one value, so that a test compares them in one step and a failure prints all
// of them.
struct Settings {
  int depth, all_setting_depth, for_win_depth;
  bool operator==(const Settings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "{" << s.depth << ", " << s.all_setting_depth << ", " << s.for_win_depth << "}";
}

Settings InMemory() { return {Depth, AllSettingDepth, AllSettingForWinDepth}; }

// The settings are globals of the library, so a value set here stays until the next load, dialog
// or SetUp changes it.
void SetInMemory(const Settings& s) {
  Depth = s.depth;
  AllSettingDepth = s.all_setting_depth;
  AllSettingForWinDepth = s.for_win_depth;
}

// One stored value: a name with a type and raw bytes.
struct Stored {
  const char* name;
  DWORD type;
  std::string bytes;
};

// Lays the value out with its low byte first, whatever the byte order of the machine: 300 becomes
// 2C 01 00 00.
std::string Dword(uint32_t value) {
  return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                     static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// Creates the key even for an empty list, which the "an empty key" case needs. A failed ASSERT
// leaves only this helper, and the calling test runs on.
void Store(std::initializer_list<Stored> values) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
  for (const Stored& v : values) {
    ASSERT_EQ(RegSetValueExA(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                             static_cast<DWORD>(v.bytes.size())),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

void StoreSettings(const Settings& s) {
  Store({{"Depth", REG_DWORD, Dword(s.depth)},
         {"AllSettingDepth", REG_DWORD, Dword(s.all_setting_depth)},
         {"AllSettingForWinDepth", REG_DWORD, Dword(s.for_win_depth)}});
}

// The three values as stored, -1 for one that is not a 4-byte REG_DWORD; or
// nothing when the key is missing.
std::optional<Settings> Registry() {
  HKEY key;
  if (RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key) != ERROR_SUCCESS) return std::nullopt;
  int values[3];
  const char* names[3] = {"Depth", "AllSettingDepth", "AllSettingForWinDepth"};
  for (int i = 0; i < 3; ++i) {
    DWORD type = 0;
    BYTE data[4];
    // The query overwrites size with the length it found, so it must be set again for each value.
    DWORD size = sizeof data;
    // A value longer than the buffer makes the query itself fail; a shorter one passes it and is
    // caught by the size test.
    const bool ok = RegQueryValueExA(key, names[i], nullptr, &type, data, &size) == ERROR_SUCCESS &&
                    type == REG_DWORD && size == 4;
    // The top byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24
    // would not fit an int.
    values[i] = ok ? static_cast<int>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                      (static_cast<uint32_t>(data[3]) << 24))
                   : -1;
  }
  RegCloseKey(key);
  return Settings{values[0], values[1], values[2]};
}

// Resumes the search one byte after each hit, so overlapping matches would count too. The tests
// use it to tell how often a dialog or message was drawn.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Gives each test its own registry folder and the default settings. The reset matters because the
// settings are globals and would otherwise carry over from the test before.
class BrambleSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInMemory({kDefaultDepth, kDefaultAllSettingDepth, kDefaultAllSettingForWinDepth});
    // With this value the dialogs find no terminal, which the WithoutATerminal tests rely on.
    // Tests that need input create a PseudoTerminal afterwards.
    setenv("REVERSI_TERMINAL", "none", 1);
  }
  void TearDown() override { unsetenv("REVERSI_TERMINAL"); }

  // Makes the key impossible to create: a file stands where a folder must be.
  void BlockTheKey() {
    // Only Software is made as a folder. Larchwood becomes a plain file, so the ZUG folder below
    // it cannot be created and saving must fail.
    const fs::path blocker = config_.CurrentUser() / "Software" / "Larchwood";
    fs::create_directories(blocker.parent_path());
    std::ofstream(blocker) << "in the way";
  }

  TemporaryConfig config_;
};

// Leading blanks and one sign are accepted, and reading stops at the first character that is not a
// digit. Text without a number gives 0, as does "- 3", where a blank parts the sign from the
// digit. Numbers out of range stop at INT_MAX or INT_MIN instead of wrapping.
TEST(DialogTextToInteger, ReadsLeadingDecimalNumbers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"12", 12},
      {"  12", 12},
      {"\t\n12", 12},
      {"+12", 12},
      {"12abc", 12},
      {"-1", -1},
      {"-0", 0},
      {"", 0},
      {"abc", 0},
      {"+", 0},
      {"- 3", 0},
      {"1 2", 1},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DialogTextToInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(BrambleSettingsTest, LoadingWithoutTheKeyChangesNothing) {
  // None of these are the defaults, so a load that fell back to the defaults would show.
  SetInMemory({4, 8, 9});
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_EQ(InMemory(), (Settings{4, 8, 9}));
}

// LoadSettings returns 1 whenever the key can be read, even if it takes none of the values. The
// exact depth is taken before the win depth is checked: in the case of the lowest values a win
// depth of 0 passes only because the exact depth is already 0, as it would fail against the 13 in
// memory.
TEST_F(BrambleSettingsTest, LoadingTakesEachValidValueAndKeepsTheRest) {
  const struct {
    const char* what;
    std::initializer_list<Stored> stored;
    Settings expected;  // loaded over {5, 13, 13}
  } cases[] = {
      {"all three",
       {{"Depth", REG_DWORD, Dword(3)},
        {"AllSettingDepth", REG_DWORD, Dword(10)},
        {"AllSettingForWinDepth", REG_DWORD, Dword(16)}},
       {3, 10, 16}},
      {"the lowest valid values",
       {{"Depth", REG_DWORD, Dword(1)},
        {"AllSettingDepth", REG_DWORD, Dword(0)},
        {"AllSettingForWinDepth", REG_DWORD, Dword(0)}},
       {1, 0, 0}},
      {"an empty key", {}, {5, 13, 13}},
      {"only Depth", {{"Depth", REG_DWORD, Dword(7)}}, {7, 13, 13}},
      {"a value of 2 bytes", {{"Depth", REG_DWORD, std::string("\x07\x00", 2)}}, {5, 13, 13}},
      {"a value of 8 bytes", {{"Depth", REG_DWORD, Dword(7) + Dword(0)}}, {5, 13, 13}},
      {"4 bytes of another type", {{"Depth", REG_SZ, std::string("12\0\0", 4)}}, {5, 13, 13}},
      // Values that break the dialog's rules keep the setting.
      {"Depth 0", {{"Depth", REG_DWORD, Dword(0)}}, {5, 13, 13}},
      {"Depth -3", {{"Depth", REG_DWORD, Dword(static_cast<uint32_t>(-3))}}, {5, 13, 13}},
      {"AllSettingDepth -1",
       {{"AllSettingDepth", REG_DWORD, Dword(static_cast<uint32_t>(-1))}},
       {5, 13, 13}},
      {"win depth below the stored exact depth",
       {{"AllSettingDepth", REG_DWORD, Dword(10)}, {"AllSettingForWinDepth", REG_DWORD, Dword(9)}},
       {5, 10, 13}},
      {"win depth below the exact depth in force",
       {{"AllSettingForWinDepth", REG_DWORD, Dword(12)}},
       {5, 13, 13}},
      {"win depth equal to the exact depth",
       {{"AllSettingForWinDepth", REG_DWORD, Dword(13)}},
       {5, 13, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the key of the case before, whose values would otherwise remain beside the new ones.
    fs::remove_all(config_.CurrentUser());
    Store(c.stored);
    SetInMemory({5, 13, 13});
    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_EQ(InMemory(), c.expected);
  }
}

// One bad line at the end spoils the whole file: the three good values before it are not taken
// either, and the result is the same 0 as for a missing key.
TEST_F(BrambleSettingsTest, ADamagedKeyFileLoadsNothing) {
  StoreSettings({3, 10, 16});
  std::ofstream(config_.CurrentUser() / "Software/Larchwood/ZUG/Bramble.key", std::ios::app)
      << "junk\n";
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_EQ(InMemory(), (Settings{5, 13, 13}));
}

TEST_F(BrambleSettingsTest, SavingWritesTheThreeValuesAsDwords) {
  SetInMemory({2, 0, 20});
  EXPECT_EQ(SaveSettings(), 1);
  EXPECT_EQ(Registry(), (Settings{2, 0, 20}));
  // Puts other values in memory, so that the load below has to bring the saved ones back.
  SetInMemory({5, 13, 13});
  EXPECT_EQ(LoadSettings(), 1);
  EXPECT_EQ(InMemory(), (Settings{2, 0, 20}));
}

TEST_F(BrambleSettingsTest, AFailedSaveReturns0AndKeepsTheSettings) {
  BlockTheKey();
  SetInMemory({2, 0, 20});
  EXPECT_EQ(SaveSettings(), 0);
  EXPECT_EQ(InMemory(), (Settings{2, 0, 20}));
}

// The settings dialog, as zug_setup runs it.
class SettingsDialogTest : public BrambleSettingsTest {
 protected:
  // Types `keys` and runs zug_setup; returns its result.
  int Setup(const std::string& keys) {
    // The terminal lives for one call only, so a second Setup in the same test starts with an
    // empty screen and screen_ holds just the latest run.
    PseudoTerminal terminal;
    // Not an ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(terminal.ok());
    // The keys must be waiting before the dialog starts, since BrambleSetup returns only once the
    // dialog has closed.
    terminal.Type(keys);
    const int result = BrambleSetup(nullptr);
    screen_ = terminal.Screen();
    return result;
  }

  std::string screen_;
};

TEST_F(SettingsDialogTest, TheLoadedLibraryKnowsItsModule) { EXPECT_NE(BrambleModule, nullptr); }

// Enter alone presses the default button, drawn as <OK>. Saving unchanged defaults still creates
// the key.
TEST_F(SettingsDialogTest, FirstUseShowsTheDefaultsAndOkCreatesTheKey) {
  ASSERT_EQ(Registry(), std::nullopt);
  EXPECT_EQ(Setup("\n"), 1);
  EXPECT_NE(screen_.find("== 設定 - Bramble =="), std::string::npos) << screen_;
  EXPECT_NE(screen_.find("  基本設定\n"
                         "    探索する深さ [5] (1)\n"
                         "    完全先読みを行う残りの空き [13] (2)\n"
                         "    必勝先読みを行う残りの空き [13] (3)\n"
                         "  (4) <OK>  (5) [ｷｬﾝｾﾙ]\n"),
            std::string::npos)
      << screen_;
  EXPECT_EQ(Registry(), (Settings{5, 13, 13}));
}

TEST_F(SettingsDialogTest, OpensWithTheStoredSettingsAndSavesTheEditedOnes) {
  StoreSettings({6, 10, 12});
  // Field 1 becomes 8, field 3 becomes " 14 squares", which reads as 14, and item 4 is OK. Field 2
  // is left alone and keeps the stored 10.
  EXPECT_EQ(Setup("1\n8\n3\n 14 squares\n4\n"), 1);
  EXPECT_NE(screen_.find("探索する深さ [6] (1)"), std::string::npos) << screen_;
  EXPECT_NE(screen_.find("完全先読みを行う残りの空き [10] (2)"), std::string::npos) << screen_;
  EXPECT_EQ(InMemory(), (Settings{8, 10, 14}));
  EXPECT_EQ(Registry(), (Settings{8, 10, 14}));
}

TEST_F(SettingsDialogTest, ADepthOf0IsReportedAndStoresNothing) {
  // Depth 0, OK, the message's OK, then Cancel.
  EXPECT_EQ(Setup("1\n0\n\n\n\x1b\n"), 0);
  EXPECT_EQ(Count(screen_, kDepthMessage), 1u) << screen_;
  EXPECT_NE(screen_.find("[!] 設定ｴﾗｰ"), std::string::npos) << screen_;
  // The dialog stayed open with the user's text in the field.
  const size_t message = screen_.find(kDepthMessage);
  // Searching from the message onwards finds only the dialog as redrawn after it, not an earlier
  // drawing.
  EXPECT_NE(screen_.find("探索する深さ [0] (1)", message), std::string::npos) << screen_;
  EXPECT_EQ(InMemory(), (Settings{5, 13, 13}));
  EXPECT_EQ(Registry(), std::nullopt);
}

// The fields are checked and taken in order, so depth 3 is already in memory when -1 fails the
// second rule. Cancel does not undo it; only the registry keeps 6.
TEST_F(SettingsDialogTest, FieldsBeforeAFailedRuleStayInForceButCancelSavesNothing) {
  StoreSettings({6, 10, 12});
  // Depth 3 and AllSettingDepth -1, OK, the message's OK, then Cancel.
  EXPECT_EQ(Setup("1\n3\n2\n-1\n\n\n\x1b\n"), 0);
  EXPECT_EQ(Count(screen_, kAllSettingDepthMessage), 1u) << screen_;
  EXPECT_EQ(Count(screen_, kDepthMessage), 0u) << screen_;
  EXPECT_EQ(InMemory(), (Settings{3, 10, 12}));
  EXPECT_EQ(Registry(), (Settings{6, 10, 12}));
  // The next zug_setup loads the registry again.
  EXPECT_EQ(Setup("\x1b\n"), 0);
  EXPECT_EQ(InMemory(), (Settings{6, 10, 12}));
}

TEST_F(SettingsDialogTest, TheWinDepthMayEqualButNotUndercutTheExactDepth) {
  // Sets the exact depth to 20 and the win depth to 19. OK is refused and Enter closes the
  // message; then the win depth becomes 20 and OK succeeds.
  EXPECT_EQ(Setup("2\n20\n3\n19\n\n\n3\n20\n\n"), 1);
  EXPECT_EQ(Count(screen_, kForWinMessage), 1u) << screen_;
  EXPECT_EQ(Registry(), (Settings{5, 20, 20}));
}

TEST_F(SettingsDialogTest, LettersInTheDepthFieldReadAs0) {
  EXPECT_EQ(Setup("1\nfive\n\n\n\x1b\n"), 0);
  EXPECT_EQ(Count(screen_, kDepthMessage), 1u) << screen_;
}

// The result is still IDOK, so the host cannot tell from it that nothing was stored. The new depth
// holds in memory until settings are loaded again.
TEST_F(SettingsDialogTest, AFailedSaveIsReportedAndTheNewSettingsStayInForce) {
  BlockTheKey();
  // Depth 9, OK, then the message's OK.
  EXPECT_EQ(Setup("1\n9\n\n\n"), IDOK);
  EXPECT_EQ(Count(screen_, kSaveFailedMessage), 1u) << screen_;
  EXPECT_EQ(InMemory(), (Settings{9, 13, 13}));
}

// The registry is read before the dialog opens, so the stored settings take effect even though the
// result is 0.
TEST_F(SettingsDialogTest, WithoutATerminalTheDialogIsCancelledAfterLoading) {
  StoreSettings({6, 10, 12});
  EXPECT_EQ(BrambleSetup(nullptr), 0);
  EXPECT_EQ(InMemory(), (Settings{6, 10, 12}));
  EXPECT_EQ(Registry(), (Settings{6, 10, 12}));
}

TEST_F(BrambleSettingsTest, TheAboutDialogClosesOnlyWithOk) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  // Esc twice, then OK (Enter).
  terminal.Type("\x1b\nesc\n\n");
  EXPECT_EQ(BrambleAbout(nullptr), 1);
  const std::string screen = terminal.Screen();
  // Drawn once at the start and again after each of the two refused Escs.
  EXPECT_EQ(Count(screen, "== ﾊﾞｰｼﾞｮﾝ情報 - Bramble =="), 3u) << screen;
  EXPECT_NE(screen.find("  Tessera Think Library - Bramble\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("  (1) <OK>\n"), std::string::npos) << screen;
}

TEST_F(BrambleSettingsTest, WithoutATerminalTheAboutDialogEndsWith0) {
  EXPECT_EQ(BrambleAbout(nullptr), 0);
}

}  // namespace
