#include "server/dispatch.h"
namespace holva {
void DispatchIncomingMessage(Run&, const String255&, String255&) {}
}  // namespace holva
