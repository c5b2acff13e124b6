#pragma once

// What the scene classes' init and cleanup callbacks create and destroy
// (SceneClasses.cpp runs them).

// The two lists of active game objects (game-object class).
void CreateGameObjectLists();
void DestroyGameObjectLists();
// BehaviourManager, FixedBehaviourManager, LateBehaviourManager and UpdateManager, in this
// order (behaviour class).
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
