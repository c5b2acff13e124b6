#pragma once

// The tables of the 2D physics binding family, one per managed class family and file;
// AddPhysics2DScriptBindings adds them all.
void AddPhysics2DSettingsInternalCalls();
void AddPhysics2DQueryInternalCalls();
void AddRigidbody2DInternalCalls();
void AddCollider2DInternalCalls();
void AddPhysicsMaterial2DInternalCalls();
void AddJoint2DInternalCalls();
