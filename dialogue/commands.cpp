#include "dialogue/commands.h"
namespace holva {
bool RunCommand(Run&) { return false; }
void ConfirmPendingCommand(Run&) {}
}  // namespace holva
