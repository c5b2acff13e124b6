#pragma once

// Support for the tests of script behaviours (the script class tests and the plug-in message
// queue's). Each test runs in its own process (the managed runtime starts once) and starts the
// engine's object model with the scene and script classes, the managed runtime and the script
// assemblies itself. The harness is compiled into each test program with the program's data
// folder (VEXEL_SCRIPT_TEST_DATA), whose scripts include Scripts/ beside it (the event log and
// the native helpers in "ScriptTests"), and holds the program's main.

#include <string>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"

namespace scripttest
{
// The object model with the scene and script classes, the runtime and the assemblies.
void StartScriptRuntime();

// A class of the fixture scripts (namespace "ScriptTests" unless given).
ScriptingClassPtr FixtureClass(const char* name, const char* nameSpace = "ScriptTests");
// A run-time script asset for the fixture class.
MonoScript& CreateScript(const char* className, const char* nameSpace = "ScriptTests");

// A script component bound to the script, then attached the way the engine adds script
// components (bound before it is attached and post-loaded). disabled: attached disabled.
MonoBehaviour& AddScript(SceneBuilder& scene, GameObject& gameObject, MonoScript& script,
                         bool enabled = true);
// A scriptable object of the class: made, bound by class and reset after creation.
MonoBehaviour& CreateScriptableObject(SceneBuilder& scene, ScriptingClassPtr klass);

// Immediate destruction as scripts ask for it (the component without the dependency check).
void DestroyComponentImmediate(Component& component);
void DestroyGameObjectImmediate(GameObject& gameObject);

// One frame of the update passes (FixedUpdate, Update, LateUpdate) with the delayed-call
// points of the player loop around them, the game clock at 10 frames per second
// (PumpScriptFrame).
void RunFrame();

// The managed event log, "|"-separated, and emptying it.
std::string Events();
void ClearEvents();

// Static calls of fixture methods.
ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments = nullptr);
std::string ToStd(ScriptingObjectPtr managedString);
} // namespace scripttest
