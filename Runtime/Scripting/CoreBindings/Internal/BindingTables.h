#pragma once

// One adder per managed class family of the core script API, each in its class's binding
// file; AddCoreScriptBindings adds them all.

void AddBoundsInternalCalls();
void AddMathfInternalCalls();
void AddMatrix4x4InternalCalls();
void AddQuaternionInternalCalls();
void AddVector3InternalCalls();
