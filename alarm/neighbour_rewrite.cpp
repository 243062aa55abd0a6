/*
 * Builds the new HOLVA.SYS in one string while another collects the bytes read from the old one,
 * so that the two can be compared at the end. The constructor takes care of the settings; the
 * caller then loops on Next, settles each line before asking for the following one, and finishes
 * with Commit or Discard.
 */
#include "alarm/neighbour_rewrite.h"

#include "alarm/neighbour_list.h"

namespace holva {

NeighbourListRewrite::NeighbourListRewrite(const char* temporaryName)
    : temporaryName_(temporaryName) {
  config_.OpenOrStop("HOLVA.SYS");
  // This comes before the first read, or the settings would be missing from the bytes compared in
  // Commit.
  config_.CopyBytesReadTo(&original_);
  String255 line;
  CopyThroughConfigLine(config_, rewritten_, line, kSettingLines);
}

bool NeighbourListRewrite::Next(String255& line) {
  if (config_.AtEnd()) return false;
  current_ = config_.ReadWholeLine();
  line = String255::FromBytes(current_);
  return true;
}

void NeighbourListRewrite::KeepCurrentLine() { AppendLine(current_); }

void NeighbourListRewrite::WriteNewLine(const String255& line) { AppendLine(line.view()); }

void NeighbourListRewrite::AppendLine(std::string_view line) {
  rewritten_ += line;
  rewritten_ += "\r\n";
}

void NeighbourListRewrite::Commit() {
  // All of HOLVA.SYS has been read: what the rewrite would write is
  // compared with every byte of it.
  while (!config_.AtEnd()) config_.ReadWholeLine();
  // Each line is put back with CR LF, so a last line that had none counts as a change.
  if (rewritten_ == original_) {
    config_.Close();
    return;
  }
  TextWriter temporary;
  CreateTemporary(temporary, temporaryName_);
  temporary.WriteBytes(rewritten_);
  ReplaceFile("HOLVA.SYS", config_, temporary);
}

void NeighbourListRewrite::Discard() { config_.Close(); }

}  // namespace holva
