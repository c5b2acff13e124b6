/*
 * Makes no request: starting returns null and releasing ignores its argument.
 */
#include "Runtime/Platform/HardwareReport.h"

HardwareReportRequest* SendHardwareReport()
{
    return nullptr;
}

void ReleaseHardwareReport(HardwareReportRequest*) {}
