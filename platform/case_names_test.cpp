/*
 * Checks the file-name rules on plain strings, touching no disk. The path style is a parameter, so
 * the Windows rows run on Linux as well. The table tests walk a local array with EXPECT, so one
 * failing row does not hide the rows after it, and the text streamed behind the check tells which
 * row it was. The tests share no state and can run in any order.
 */
#include "platform/case_names.h"

#include <gtest/gtest.h>

namespace holva::platform {
namespace {

TEST(PickCaseInsensitiveMatch, ExactNameWinsThenTheOneCaseInsensitiveMatch) {
  struct Case {
    std::string wanted;
    std::vector<std::string> entries;
    // Empty both when nothing matches and when several entries match only by ignoring case: the
    // result does not tell the two apart.
    std::optional<std::string> expected;
  };
  // In the second row the exact name stands last, so a search that stops at the first match
  // ignoring case fails here.
  const Case cases[] = {
      {"DIRMES.SYS", {"dirmes.sys", "other"}, "dirmes.sys"},
      {"DIRMES.SYS", {"dirmes.sys", "DIRMES.SYS"}, "DIRMES.SYS"},
      {"DIRMES.SYS", {"dirmes.sys", "Dirmes.Sys"}, std::nullopt},
      {"DIRMES.SYS", {"dirmes.sy"}, std::nullopt},
      {"DIRMES.SYS", {}, std::nullopt},
      {"init.srv", {"INIT.SRV"}, "INIT.SRV"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickCaseInsensitiveMatch(c.wanted, c.entries), c.expected) << c.wanted;
  }
}

TEST(FormNameLike, FollowsTheCaseOfTheFoundFile) {
  EXPECT_EQ(FormNameLike("/bbs/init.rav", "/bbs/INIT.SRV"), "/bbs/init.srv");
  EXPECT_EQ(FormNameLike("/bbs/INIT.RAV", "/bbs/INIT.SRV"), "/bbs/INIT.SRV");
  // Only the case is taken from the found file, not its directory: the result stays a bare name.
  EXPECT_EQ(FormNameLike("/data/mail.in", "MAIL.$$$"), "mail.$$$");
  // The capital in /Data/ survives, since lowering a directory could name another one on Linux.
  EXPECT_EQ(FormNameLike("mail.$$$", "/Data/MAIL.IN"), "/Data/mail.in");
  // One capital in the found name is enough to leave the formed name as given.
  EXPECT_EQ(FormNameLike("Mail.in", "MAIL.$$$"), "MAIL.$$$");
  EXPECT_EQ(FormNameLike("123", "MAIL.$$$"), "MAIL.$$$");
}

// Only ASCII letters have a case: the host's names are DOS names, and
// neither a digit nor a letter of the code page is lowered.
TEST(EqualIgnoringCase, MatchesEveryCharacterOfTheViewsAndNoMore) {
  // The table holds views into this string, so it must outlive them; cut to 7 characters, the view
  // has an X right behind it instead of a terminator.
  const std::string longer = "MAIL.INX";
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  // '@' and '[' stand just outside A to Z, and '`' and '{' lie 32 above them, so folding a range
  // one too wide, or folding by the bit alone, would make that row equal.
  const Case cases[] = {
      {"AZaz", "azAZ", true},
      {"Z", "z", true},
      {"A", "a", true},
      {"XMAIL", "YMAIL", false},
      {"MAIL.IN", "MAIL.IM", false},
      {"MAIL.IN", "MAIL.I", false},
      {"@[`{", "`{@[", false},
      {"\x8e", "\x84", false},
      // Views into a longer text compare their own characters only.
      {std::string_view(longer).substr(0, 7), "mail.in", true},
      {std::string_view(longer).substr(0, 7), std::string_view("mail.inY").substr(0, 7), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
  }
}

TEST(IsAllLowerCase, NeedsALetterAndNoCapital) {
  struct Case {
    const char* name;
    bool lower;
  };
  const Case cases[] = {
      {"mail.in", true}, {"a", true},      {"z.1", true},   {"1.z", true},
      {"Amail", false},  {"mailZ", false}, {"mAil", false}, {"123", false},
      {"", false},       {"@[`{", false},  {"a@", true},    {"Z", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAllLowerCase(c.name), c.lower) << c.name;
  // A and Z are the ends of the range to be lowered, and the found name is the single letter z.
  EXPECT_EQ(FormNameLike("/bbs/z", "/bbs/AZAZ.Z"), "/bbs/azaz.z");
}

TEST(SplitLastComponent, KeepsTheSeparatorWithTheDirectory) {
  EXPECT_EQ(SplitLastComponent("/a/b/c.txt").directory, "/a/b/");
  EXPECT_EQ(SplitLastComponent("/a/b/c.txt").name, "c.txt");
  EXPECT_EQ(SplitLastComponent("c.txt").directory, "");
  EXPECT_EQ(SplitLastComponent("dir/").name, "");
}

TEST(SplitLastComponent, AWindowsPathPartsAtEitherSeparatorAndAfterADrive) {
  struct Case {
    const char* path;
    PathStyle style;
    const char* directory;
    const char* name;
  };
  // The rows with mixed separators part at whichever comes last, and the directory keeps its
  // separators unchanged.
  const Case cases[] = {
      {"C:\\FBB\\MAIL.IN", PathStyle::kWindows, "C:\\FBB\\", "MAIL.IN"},
      {"C:\\FBB/PG32\\W_SERV01.IN", PathStyle::kWindows, "C:\\FBB/PG32\\", "W_SERV01.IN"},
      {"C:\\FBB\\DATA/MAIL.IN", PathStyle::kWindows, "C:\\FBB\\DATA/", "MAIL.IN"},
      {"C:MAIL.IN", PathStyle::kWindows, "C:", "MAIL.IN"},
      {"\\\\server\\share\\x", PathStyle::kWindows, "\\\\server\\share\\", "x"},
      {"MAIL.IN", PathStyle::kWindows, "", "MAIL.IN"},
      // On Linux a backslash and a colon are letters of a name.
      {"C:\\FBB\\MAIL.IN", PathStyle::kPosix, "", "C:\\FBB\\MAIL.IN"},
      {"/srv/C:x", PathStyle::kPosix, "/srv/", "C:x"},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitLastComponent(c.path, c.style);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

// A directory that a file name is put right after, as the settings' INIT
// prefix and INIT.SRV's message directory are.
TEST(EndsWithSeparator, OnlyWhereANameCanFollowAsItStands) {
  struct Case {
    const char* path;
    PathStyle style;
    bool ends;
  };
  // "C:" counts because "C:" followed by "MAIL.IN" is already a path; an empty path does not count
  // in either style.
  const Case cases[] = {
      {"host/", PathStyle::kPosix, true},      {"/srv/fbb/mail/", PathStyle::kPosix, true},
      {"host", PathStyle::kPosix, false},      {"host\\", PathStyle::kPosix, false},
      {"", PathStyle::kPosix, false},          {"C:\\FBB\\", PathStyle::kWindows, true},
      {"C:\\FBB/", PathStyle::kWindows, true}, {"C:", PathStyle::kWindows, true},
      {"C:\\FBB", PathStyle::kWindows, false}, {"", PathStyle::kWindows, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsWithSeparator(c.path, c.style), c.ends) << c.path;
}

}  // namespace
}  // namespace holva::platform
