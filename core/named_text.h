// A text of the operator's or the sysop's by the name it has in its layer's
// texts.h: each layer lists its texts so that the test that holds the
// README's table of notices to them (app/readme_texts_test.cpp) reads every
// one.
#pragma once

#include <string_view>

#include "core/string255.h"

namespace holva {

struct NamedText {
  std::string_view name;
  String255 text;
};

}  // namespace holva
