// The operator's and the sysop's texts stand whole in each layer's texts.h,
// with "{}" where a callsign, a number or a file name goes, so that each
// reads as the line it becomes and the README's table of notices can be
// held to it. Filled puts the values in, in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/string255.h"

namespace holva {

// `text` with its n-th "{}" replaced by the n-th value; a value is never
// read for slots itself. A slot without a value stays "{}", where a test
// sees it.
std::string FilledString(std::string_view text, std::initializer_list<std::string_view> values);

// FilledString within 255 characters, cut where the line grown piece by piece
// would be cut.
String255 Filled(const String255& text, std::initializer_list<String255> values);

}  // namespace holva
