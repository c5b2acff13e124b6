#pragma once
// The services' error lines, through the engine's log without a source location.
#include <cstdint>

#include "Runtime/Network/Peer/SystemAddress.h"

void ServiceLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "Malformed message %d from %s": a request cut short or lying about its lengths.
void ServiceLogMalformed(int id, SystemAddress sender);
