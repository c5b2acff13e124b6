#pragma once

// The terrain module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = 0;
};

inline ITerrainManager::~ITerrainManager() = default;

// Null until the terrain module stores its implementation, and again after it stores null.
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* implementation);
