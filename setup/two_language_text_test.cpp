#include "setup/two_language_text.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "setup/host_texts.h"
#include "setup/texts.h"

namespace holva::setup {
namespace {

struct FillCase {
  const char* name;
  TwoLanguageText text;
  std::vector<TextValue> values;
  std::string english;
  std::string finnish;
};

using T = TwoLanguageText;

TEST(TwoLanguageText, FilledPutsEachValueWhereEachLanguageNamesIt) {
  const TwoLanguageText kRoot("root", "pääkäyttäjänä");
  const FillCase kCases[] = {
      {"in order", T("{} of {}", "{}/{}"), {2, 3}, "2 of 3", "2/3"},
      {"by place, in another order",
       T("no block for {1} in {2}forward.sys", "tiedostossa {2}forward.sys ei ole {1}:n lohkoa"),
       {"OH2AA", "conf/"},
       "no block for OH2AA in conf/forward.sys",
       "tiedostossa conf/forward.sys ei ole OH2AA:n lohkoa"},
      {"by place, twice",
       T("{1} waits: \"{1} OK\"", "{1} odottaa: \"{1} OK\""),
       {"OH9X"},
       "OH9X waits: \"OH9X OK\"",
       "OH9X odottaa: \"OH9X OK\""},
      {"a language that leaves a value out",
       T("{} as {} says", "{} mukaan"),
       {"a", "b"},
       "a as b says",
       "a mukaan"},
      {"words of each language's own",
       T("run as {}", "aja {}"),
       {kRoot},
       "run as root",
       "aja pääkäyttäjänä"},
      {"a filled text as a value",
       T("({})", "({})"),
       {Filled(T("the user {}", "käyttäjä {}"), {"x"})},
       "(the user x)",
       "(käyttäjä x)"},
      // A station's file may hold anything: what it puts in is never a slot.
      {"a value that looks like a slot",
       T("\"{}\" and {}", "\"{}\" ja {}"),
       {"{}{1}", "b"},
       "\"{}{1}\" and b",
       "\"{}{1}\" ja b"},
      {"a slot without a value",
       T("{} and {} and {3}", "{} ja {} ja {3}"),
       {"a"},
       "a and {} and {3}",
       "a ja {} ja {3}"},
      {"braces that are no slot", T("{0} {x} {", "{0} {x} {"), {"a"}, "{0} {x} {", "{0} {x} {"},
  };
  for (const FillCase& c : kCases) {
    const Said said = Filled(c.text, c.values);
    EXPECT_EQ(said.english(), c.english) << c.name;
    EXPECT_EQ(said.finnish(), c.finnish) << c.name;
    EXPECT_EQ(said.In(false), c.english) << c.name;
    EXPECT_EQ(said.In(true), c.finnish) << c.name;
  }
}

// The values a language's text names, by their places.
std::set<int> ValuesNamed(std::string_view text) {
  std::set<int> named;
  int next = 0;
  for (std::size_t at = 0; (at = text.find('{', at)) != std::string_view::npos; ++at) {
    if (text.substr(at).starts_with("{}")) {
      named.insert(next++);
    } else if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' &&
               text[at + 2] == '}') {
      named.insert(text[at + 1] - '1');
    }
  }
  return named;
}

// A finding that names a file in English and forgets it in Finnish (or the
// other way) sends the sysop to look without saying where. The texts whose
// languages differ on purpose are here with their reasons.
TEST(TwoLanguageText, BothLanguagesOfEveryTextNameTheSameValues) {
  const std::set<std::string_view> kOnPurpose = {
      // The Finnish says where the README's section is in its own words.
      "kNoHostInstalled",
      // The Finnish names the separator the path lacks, where the English
      // says what the line is instead.
      "kFifthLineEmpty",
      "kFifthLineASetting",
  };
  std::vector<NamedTwoLanguageText> all(std::begin(texts::kStationTexts),
                                        std::end(texts::kStationTexts));
  all.insert(all.end(), std::begin(texts::kHostTexts), std::end(texts::kHostTexts));
  for (const NamedTwoLanguageText& named : all) {
    EXPECT_FALSE(named.text.english.empty()) << named.name;
    EXPECT_FALSE(named.text.finnish.empty()) << named.name;
    const bool same = ValuesNamed(named.text.english) == ValuesNamed(named.text.finnish);
    EXPECT_EQ(same, !kOnPurpose.contains(named.name))
        << named.name << ": \"" << named.text.english << "\" / \"" << named.text.finnish << "\"";
  }
}

}  // namespace
}  // namespace holva::setup
