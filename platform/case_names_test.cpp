#include "platform/case_names.h"

#include <gtest/gtest.h>

namespace holva::platform {
namespace {

TEST(PickCaseInsensitiveMatch, ExactNameWinsThenTheOneCaseInsensitiveMatch) {
  struct Case {
    std::string wanted;
    std::vector<std::string> entries;
    std::optional<std::string> expected;
  };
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
  EXPECT_EQ(FormNameLike("/data/mail.in", "MAIL.$$$"), "mail.$$$");
  EXPECT_EQ(FormNameLike("mail.$$$", "/Data/MAIL.IN"), "/Data/mail.in");
  EXPECT_EQ(FormNameLike("Mail.in", "MAIL.$$$"), "MAIL.$$$");
  EXPECT_EQ(FormNameLike("123", "MAIL.$$$"), "MAIL.$$$");
}

TEST(SplitLastComponent, KeepsTheSeparatorWithTheDirectory) {
  EXPECT_EQ(SplitLastComponent("/a/b/c.txt").directory, "/a/b/");
  EXPECT_EQ(SplitLastComponent("/a/b/c.txt").name, "c.txt");
  EXPECT_EQ(SplitLastComponent("c.txt").directory, "");
  EXPECT_EQ(SplitLastComponent("dir/").name, "");
}

}  // namespace
}  // namespace holva::platform
