/*
 * A destroyed manager leaves no dangling pointer in the context, and default names follow the
 * virtual class ID, so subclasses get their own.
 */
#include "Runtime/Core/Objects/Managers/GameManager.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"

GameManager::~GameManager()
{
    ClearManagerFromContext(this);
}

const char* LevelGameManager::GetName() const
{
    return ClassIDToString(GetClassID());
}

const char* GlobalGameManager::GetName() const
{
    return ClassIDToString(GetClassID());
}
