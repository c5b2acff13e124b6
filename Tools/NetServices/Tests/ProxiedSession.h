#pragma once
// A server and a client meeting through the proxy at the port on 127.0.0.1: the grant, the
// client's welcome through the proxy, the client's leaving; gtest expectations throughout.
#include <cstdint>

class LogCapture;

void RunProxiedSession(uint16_t proxyPort, LogCapture& log);
