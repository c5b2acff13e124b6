#pragma once
// What every new manager starts with: the script side's hooks and the names of the script
// methods that may be called remotely.
#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"

NetworkRPCHooks& DefaultNetworkRPCHooks();
std::vector<std::string>& ScriptRPCNames();
