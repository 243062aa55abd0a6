/*
 * Checks the exact text that JsonQuoted and JsonWriter produce, covering escapes, the fallback to
 * code page 437, and commas across nested objects and arrays.
 */
#include "drill/report/json.h"

#include <gtest/gtest.h>

#include <sstream>

namespace holva::drill {
namespace {

TEST(JsonQuoted, EscapesWhatJsonMustAndConvertsCodePage437) {
  // Each case is the raw text, then the full literal with its quotes. In the last one 0xC3 lacks
  // its second byte, so it is read as a box-drawing character.
  const std::pair<std::string, std::string> cases[] = {
      {"OH2RAA", "\"OH2RAA\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"line\r\nend\x1A", "\"line\\u000d\\u000aend\\u001a\""},
      {"v\xC3\xA4\xC3\xA4r\xC3\xA4", "\"v\xC3\xA4\xC3\xA4r\xC3\xA4\""},  // UTF-8 stays
      {"v\x84\x84r\x84", "\"v\xC3\xA4\xC3\xA4r\xC3\xA4\""},              // code page 437's ä
      {"\xC3", "\"\xE2\x94\x9C\""},  // a cut sequence is code page 437 too
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(JsonQuoted(text), quoted) << text;
}

TEST(JsonWriter, CommasBetweenItemsNotAfterKeys) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginObject().Key("a").Number(1).Key("b").BeginArray().String("x").Boolean(false).Null();
  // The empty object and the empty array check that closing a level without items leaves the
  // parent's comma state right.
  json.BeginObject().EndObject().EndArray().Key("c").Fraction(0.5).Key("d").Strings({});
  json.EndObject();
  EXPECT_EQ(out.str(), "{\"a\":1,\"b\":[\"x\",false,null,{}],\"c\":0.5000,\"d\":[]}");
}

}  // namespace
}  // namespace holva::drill
