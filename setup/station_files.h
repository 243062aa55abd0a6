// A station's text files as HOLVA reads them, whole lines with their line
// numbers, for the findings of holva-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace holva::setup {

struct NumberedLine {
  int number;  // from 1
  std::string text;
};

// Every line as HOLVA's reader gives it (CR LF, CR or LF ends a line, a
// Ctrl-Z ends the file); nothing when the file cannot be opened.
std::optional<std::vector<NumberedLine>> ReadNumberedLines(const std::string& path);

// The lines that are not comments: configuration line k is element k - 1.
std::vector<NumberedLine> ConfigurationLines(const std::vector<NumberedLine>& lines);

// A file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path);

// The directory part of a path, "" for the current directory.
std::string DirectoryOf(const std::string& path);

}  // namespace holva::setup
