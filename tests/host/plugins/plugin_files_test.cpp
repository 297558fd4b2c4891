// Finding plug-ins by name: the folders searched and their order, names that
// differ in case, ambiguous and unknown names, the --plugins option, and the
// version each plug-in file carries.
#include "host/plugins/plugin_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "command_outcome.h"
#include "host/cli/global_options.h"
#include "host/plugins/embedded_version.h"
#include "host_test_support.h"

namespace {

using host_test::Command;
using host_test::Contains;

// The temporary stream closes at the end of the statement, so the file is on disk when this
// returns. One byte is enough, because the lookups that use these files go by name and never load
// them.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Two folders: `first` holds Kite.rvs, Twin.rvs and TWIN.zug; `second` holds
// otter.rvs and Kite.rvs (hidden behind the first folder's).
class PluginFolderFixture : public ::testing::Test {
 protected:
  // The folders have to exist before Touch runs, since opening a stream does not create them.
  // Twin.rvs and TWIN.zug differ in case as well as extension, which makes a bare "twin"
  // ambiguous, and notes.txt is there to be ignored.
  void SetUp() override {
    std::filesystem::create_directory(first());
    std::filesystem::create_directory(second());
    for (const char* name : {"Kite.rvs", "Twin.rvs", "TWIN.zug", "notes.txt"})
      Touch(first() + "/" + name);
    for (const char* name : {"otter.rvs", "Kite.rvs"}) Touch(second() + "/" + name);
  }
  std::string first() const { return root_.path() + "/first"; }
  std::string second() const { return root_.path() + "/second"; }
  // This order is the search order, so Kite.rvs in the first folder hides the one in the second.
  std::vector<std::string> folders() const { return {first(), second()}; }

  host_test::TempDir root_;
};

TEST_F(PluginFolderFixture, ResolvesNamesAndSaysWhatIsThereWhenItCannot) {
  struct Case {
    std::string name;
    std::string found;  // empty: not found
    std::string error;  // the start of the error
  };
  const std::string missing_path = first() + "/Gone.rvs";
  const std::vector<Case> cases = {
      {"Kite", first() + "/Kite.rvs", ""},      // exact, first folder wins
      {"Kite.rvs", first() + "/Kite.rvs", ""},  // exact with its extension
      {"kite", first() + "/Kite.rvs", ""},      // case differs
      {"KITE.RVS", first() + "/Kite.rvs", ""},  // case differs, with extension
      {"Otter", second() + "/otter.rvs", ""},   // case differs, second folder
      {"Twin.rvs", first() + "/Twin.rvs", ""},  // exact beats the other case
      {"twin", "", "twin: more than one plug-in has that name: TWIN.zug, Twin.rvs"},
      {"Nobody", "",
       "Nobody: no such plug-in (looked in " + first() + ", " + second() +
           "; plug-ins there: Kite.rvs, TWIN.zug, Twin.rvs, otter.rvs)"},
      {"notes", "", "notes: no such plug-in"},               // not a plug-in's extension
      {second() + "/Kite.rvs", second() + "/Kite.rvs", ""},  // a path is taken as it is
      {missing_path, "", missing_path + ": no such file"},   // never searched for
      {first(), "", first() + ": not a file"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::string> found = host::ResolvePluginIn(c.name, folders(), &error);
    if (c.found.empty()) {
      // The streamed text is evaluated only when the expectation fails, that is when found holds a
      // value, so the dereference never meets an empty optional.
      EXPECT_FALSE(found) << c.name << " found " << *found;
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test; the cases may leave out the rest of a long message.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    } else {
      // The fallback turns a failed lookup into an ordinary mismatch that prints the error,
      // instead of an exception.
      EXPECT_EQ(found.value_or("none"), c.found) << c.name << ": " << error;
    }
  }
  std::string error;
  // An empty folder list is not an error of its own: the lookup fails as usual, with wording for
  // no folders and no plug-ins.
  EXPECT_FALSE(host::ResolvePluginIn("Nobody", {}, &error));
  EXPECT_EQ(error, "Nobody: no such plug-in (looked in no folders; no plug-ins there)");
}

TEST_F(PluginFolderFixture, ListsTheFirstPlugInOfEachNameInFolderOrder) {
  // Within a folder the order is by byte value, so TWIN.zug comes before Twin.rvs. Both are listed
  // because the extension counts as part of the name here.
  EXPECT_EQ(host::FindPluginsIn(folders()),
            (std::vector<std::string>{first() + "/Kite.rvs", first() + "/TWIN.zug",
                                      first() + "/Twin.rvs", second() + "/otter.rvs"}));
}

TEST_F(PluginFolderFixture, SearchesPluginsOptionThenEnvironmentThenTheProgramsOwn) {
  host_test::ScopedEnv env;
  // The doubled colon makes an empty entry, which has to be dropped rather than searched: the list
  // goes straight from second() to the root folder.
  env.Set("REVERSI_PLUGIN_PATH", second() + "::" + root_.path());
  host::SetExtraPluginFolders({first()});
  const std::vector<std::string> searched = host::PluginFolders();
  // The extra folders outlive the call that sets them, so they are cleared before the assertions;
  // a failed ASSERT returns at once and would leave them to later tests.
  host::SetExtraPluginFolders({});
  // One folder from the option, two from the environment and at least one of the program's own.
  // The iterators and the index 3 below rely on this.
  ASSERT_GE(searched.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(searched.begin(), searched.begin() + 3),
            (std::vector<std::string>{first(), second(), root_.path()}));
  // The test programs live in <build>/bin, as reversi does.
  EXPECT_EQ(searched[3], std::filesystem::path(PLUGIN_DIR).string());
}

TEST_F(PluginFolderFixture, PluginsOptionWorksForEveryCommandAndLastsOneCommand) {
  // A real plug-in is needed here, as opposed to a touched file, because info has to report on it.
  std::filesystem::copy_file(host_test::OtterPath(), first() + "/Copy.rvs");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--plugins", first(), "info", "copy"},
        std::vector<std::string>{"info", "--plugins=" + first(), "COPY.rvs"}}) {
    const host_test::Outcome r = Command(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "file:      " + first() + "/Copy.rvs\n")) << r.out;
  }
  // Copy.rvs is still on disk, so this fails only if the folder given to the previous command was
  // forgotten. A name that is not found gives status 1, a misused option status 2.
  EXPECT_EQ(Command({"info", "Copy"}).status, 1);  // the folder is gone again
  const host_test::Outcome bad = Command({"info", "Otter", "--plugins"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "reversi: option --plugins needs a folder (see \"reversi help\")\n");
}

TEST(GlobalOptions, TakesPluginsFoldersOutOfTheArguments) {
  // Both spellings are taken out wherever they stand, and their folders keep the order given.
  // Options it does not know, such as --games with its value, stay in rest for the command.
  const host::GlobalOptions options = host::SplitGlobalOptions(
      {"--plugins", "a", "match", "x", "--plugins=b", "y", "--games", "2"});
  EXPECT_EQ(options.plugin_folders, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(options.rest, (std::vector<std::string>{"match", "x", "y", "--games", "2"}));
  EXPECT_TRUE(options.error.empty());
  EXPECT_FALSE(host::SplitGlobalOptions({"info", "--plugins="}).error.empty());
}

TEST(VersionCommand, PrintsTheVersionAndTheSourceRevision) {
  const host_test::Outcome r = Command({"--version"});
  EXPECT_EQ(r.status, 0);
  // regex_match has to cover the whole output, so extra text or a missing newline fails. The
  // revision may be any non-empty text without spaces or parentheses.
  EXPECT_TRUE(
      std::regex_match(r.out, std::regex(R"(reversi \d+\.\d+\.\d+ \(source revision [^ ()]+\)\n)")))
      << r.out;
}

TEST(EmbeddedVersion, EveryPluginCarriesItsNameInterfaceAndVersion) {
  for (const auto& [file, description] :
       std::vector<std::pair<std::string, std::string>>{{"Kite.rvs", "Kite, Rvs plug-in"},
                                                        {"Otter.rvs", "Otter, Rvs plug-in"},
                                                        {"Bramble.zug", "Bramble, zug plug-in"},
                                                        {"Ember.zug", "Ember, zug plug-in"}}) {
    const std::optional<host::EmbeddedVersion> version =
        host::ReadEmbeddedVersion(std::string(PLUGIN_DIR) + "/" + file);
    // There are two levels of optional: the outer one says whether the file could be read, the
    // inner text whether a version was found in it. Both are asserted because the lines below
    // dereference them.
    ASSERT_TRUE(version) << file;
    EXPECT_EQ(version->format, host::BinaryFormat::kElf);
    ASSERT_TRUE(version->text) << file;
    // Only the start is compared, so a new version number does not break the test.
    EXPECT_EQ(version->text->rfind(description + ", version ", 0), 0u) << *version->text;
  }
  const host_test::Outcome info = Command({"info", "Otter"});
  EXPECT_TRUE(Contains(info.out, "\nbuild:     Otter, Rvs plug-in, version ")) << info.out;
}

TEST(EmbeddedVersion, DamagedAndForeignFilesHaveNoVersion) {
  host_test::TempDir dir;
  std::ifstream in(std::string(PLUGIN_DIR) + "/Kite.rvs", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. The stream is binary so that the bytes stay exact for the cuts below.
  const std::string kite((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cut anywhere, the headers point past the end: read as "no version", never out of bounds.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty", ""},
      {"text", "not a plug-in"},
      {"elf_header_only", kite.substr(0, 64)},
      {"elf_half", kite.substr(0, kite.size() / 2)},
      {"pe_header_only", "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8)},
      {"pe_pointing_away", "MZ" + std::string(0x3A, '\0') + "\xff\xff\xff\x7f"},
  };
  // The PE samples are "MZ" and 0x3A zeros, 60 bytes, so the next four land at 0x3C, where the
  // offset of the PE header is stored. One points to 0x40, directly behind it, where the file ends
  // after the signature; the other to 0x7fffffff, far past its 64 bytes.
  for (const auto& [name, bytes] : files) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    const std::optional<host::EmbeddedVersion> version = host::ReadEmbeddedVersion(path);
    // Even an empty file counts as read: the result has a value but no text. Only the missing file
    // at the end gives no result at all.
    ASSERT_TRUE(version) << name;
    EXPECT_FALSE(version->text) << name << ": " << *version->text;
  }
  EXPECT_FALSE(host::ReadEmbeddedVersion(dir.path() + "/missing"));
}

}  // namespace
