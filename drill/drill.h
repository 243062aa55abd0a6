// One drill as the command line asks for it: the network to rehearse (made
// up, read from real stations or rebuilt from their readiness reports), its
// stations laid out in a work directory, the outages, the exercises, and
// the reports of what they left behind.
#pragma once

#include <ostream>

#include "drill/options.h"

namespace holva::drill {

// The drill's exit status: 0 when every expectation held, 1 when one
// failed; the report goes to `out`. What stops the drill (a network too
// large for the machine, a file that cannot be read, a step that cannot
// run) is thrown, once the work directory that the drill made is removed.
int Drill(const Options& options, std::ostream& out);

}  // namespace holva::drill
