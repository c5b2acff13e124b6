#pragma once

// The tables of the physics binding family, one per managed class family and file;
// AddPhysicsScriptBindings adds them all.
void AddPhysicsQueryInternalCalls();
void AddRaycastHitInternalCalls();
void AddColliderInternalCalls();
void AddPhysicMaterialInternalCalls();
void AddRigidbodyInternalCalls();
void AddConstantForceInternalCalls();
void AddCharacterControllerInternalCalls();
void AddRaycastColliderInternalCalls();
void AddWheelColliderInternalCalls();
// The controller hit object's maker, installed with the collision hooks.
void InstallControllerScriptHooks();
// Also the joint value types' layouts.
void AddJointInternalCalls();
void AddCollisionValueLayouts();
