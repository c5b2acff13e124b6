#pragma once

// The process-wide pool of mesh IDs: small positive integers, the most recently freed one
// handed out first. Main thread, not locked.

#include "Runtime/Core/Utilities/IDPool.h"

IDPool& GetMeshIDPool();
