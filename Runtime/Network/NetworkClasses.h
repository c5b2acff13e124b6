#pragma once
// Legacy networking's row of the engine's table: installs the network manager's class
// (class 149) over the pending stand-in.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallNetworkClasses();

extern const EngineSubsystem kNetworkSubsystem;
