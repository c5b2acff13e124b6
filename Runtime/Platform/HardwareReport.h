#pragma once

// The hardware statistics report that the player starts once the graphics are up: a form
// of device facts posted through a web request that the player keeps until shutdown. This
// platform has no statistics service to post to, so no request is made and the player's
// slot stays empty; the calls are where the player makes them.

struct HardwareReportRequest;

// Starts the report; the request to keep until shutdown, or null when none was made.
HardwareReportRequest* SendHardwareReport();
// Releases a request SendHardwareReport gave; null does nothing.
void ReleaseHardwareReport(HardwareReportRequest* request);
