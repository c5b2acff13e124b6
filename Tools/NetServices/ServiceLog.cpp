/*
 * Formats printf-style text into a string and writes it to the engine's log as an error; the
 * malformed-message line is built on the same function.
 */
#include "Tools/NetServices/ServiceLog.h"

#include <cstdarg>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Network/Peer/NetPeer.h"

void ServiceLogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const core::string text = VFormat(format, args);
    va_end(args);
    LogDebugString(text.c_str(), 0, "", 0, kLogError, 0, 0);
}

void ServiceLogMalformed(int id, SystemAddress sender)
{
    ServiceLogError("Malformed message %d from %s", id, SystemAddressToString(sender).c_str());
}
