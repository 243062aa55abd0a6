#include "alarm/neighbour_rewrite.h"

#include "alarm/neighbour_list.h"
#include "core/fatal.h"
#include "platform/platform.h"

namespace holva {

NeighbourListRewrite::NeighbourListRewrite(const char* temporaryName, Order order) {
  if (order == Order::kTemporaryFirst) CreateTemporary(temporary_, temporaryName);
  config_.OpenOrStop("HOLVA.SYS");
  if (order == Order::kConfigFirst) CreateTemporary(temporary_, temporaryName);
  String255 line;
  CopyThroughConfigLine(config_, temporary_, line, kSettingLines);
}

bool NeighbourListRewrite::Next(String255& line) {
  if (config_.AtEnd()) return false;
  current_ = config_.ReadWholeLine();
  line = String255::FromBytes(current_);
  return true;
}

void NeighbourListRewrite::Keep() { temporary_.WriteLine(current_); }

void NeighbourListRewrite::Write(const String255& line) { temporary_.WriteLine(line.view()); }

void NeighbourListRewrite::Commit() { ReplaceFile("HOLVA.SYS", config_, temporary_); }

void NeighbourListRewrite::Discard() {
  config_.Close();
  const std::string temporary = temporary_.path();
  temporary_.Close();
  StopOnError(platform::EraseFile(temporary));
}

}  // namespace holva
