#pragma once
// A system address as relay messages carry it: the four bytes of the IPv4 address in
// network order, each complemented, then the port, big-endian.
#include "Runtime/Network/Peer/SystemAddress.h"

class BitStream;

void WriteRelayAddress(BitStream& stream, SystemAddress address);
// False, with the read position past what was read, when fewer than six bytes remain.
bool ReadRelayAddress(BitStream& stream, SystemAddress& address);
