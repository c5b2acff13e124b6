#pragma once
// A server with NAT punch-through and a client meeting through the facilitator at the port on
// 127.0.0.1: the punch on both sides, the client connected; gtest expectations throughout.
#include <cstdint>

class LogCapture;

void RunPunchedSession(uint16_t facilitatorPort, LogCapture& log);
