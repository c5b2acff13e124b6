#pragma once

// The three abstract bases of the singleton managers. Global managers are stored once in
// "mainData" for the whole run, level managers with each scene. None adds a field.

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"

class GameManager : public Object
{
public:
    explicit GameManager(MemoryLabel label) : Object(label) {}
    // Clears every manager-context slot that points at this manager.
    ~GameManager() override;

    int32_t GetClassID() const override { return ClassID::GameManager; }

    // Called by the player on the managers at context indices 13 and 14 at shutdown and
    // once per frame; the networking managers override them.
    virtual void PlayerShutdownHook() {}
    virtual void PlayerFrameHook() {}
};

class LevelGameManager : public GameManager
{
public:
    explicit LevelGameManager(MemoryLabel label) : GameManager(label) {}

    int32_t GetClassID() const override { return ClassID::LevelGameManager; }
    // The registered class name, for every manager that does not name itself.
    const char* GetName() const override;
};

class GlobalGameManager : public GameManager
{
public:
    explicit GlobalGameManager(MemoryLabel label) : GameManager(label) {}

    int32_t GetClassID() const override { return ClassID::GlobalGameManager; }
    const char* GetName() const override;
};
