/*
 * Sends nothing: the request handed out is null, and releasing does nothing.
 */
#include "Runtime/Core/Platform/HardwareReport.h"

HardwareReportRequest* SendHardwareReport()
{
    return nullptr;
}

void ReleaseHardwareReport(HardwareReportRequest*) {}
