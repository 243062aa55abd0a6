// The layers of the tree: which part of it each file belongs to, and what
// each part may reach. The program's layers use themselves and those below,
//   platform <- core <- alarm, mode <- dialogue, server <- setup <- app
// (alarm and mode never each other, nor dialogue and server); the drill's
// parts use those before them,
//   network <- analysis <- exercise <- report <- holva-drill (drill/ itself)
// and, with the host tests, the benchmark and the tests, what ARCHITECTURE.md
// says of them, and nothing else of the program.
#pragma once

#include <string>
#include <vector>

#include "include_graph.h"

namespace holva::layering {

// The folders whose files the rules place: the layers, the drill, the host
// tests, the benchmark and the tests.
std::vector<std::string> CheckedFolders();

// The single files that a part outside the program may use (with all they
// reach) without their folder.
std::vector<std::string> SingleFilesOfTheRules();

// Every file of the graph that reaches a file its part may not use, one line
// each: "core/fatal.cpp reaches server/dispatch.h, which core may not use".
std::vector<std::string> LayeringViolations(const IncludeGraph& graph);

}  // namespace holva::layering
