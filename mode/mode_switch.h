// The mode switch moves the host BBS between normal mode and rescue mode.
// The host takes its settings from INIT.SRV; the other mode's settings wait
// beside it as INIT.RAV (in normal mode) or INIT.$$$ (in rescue mode). The
// switch carries the message directory header over, exchanges the files by
// renaming, records the new mode word in HOLVA.MOD and restarts the machine.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

// The mode a switch asks for (the target words "RAVA" and "NORM").
enum class ModeTarget { kRescue, kNormal };

// Returns when there was nothing to do (and after the notices that the host
// already is, or is not, in rescue mode, or that the mode file holds no
// mode word); a completed switch never returns.
void SwitchMode(const RunContext& run, ModeTarget target);

// False when the mode file holds a word other than HAM or RAVA (compared
// exactly): no switch is made then, so the import file is neither held nor
// given back before it. A missing mode file is reported by the switch.
bool ModeWordAllowsSwitch(const RunContext& run);

}  // namespace holva
