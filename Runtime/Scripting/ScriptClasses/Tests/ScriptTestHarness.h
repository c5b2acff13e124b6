#pragma once

// Support for the script class tests. Each test runs in its own process (the managed
// runtime starts once) and starts the engine's object model with the scene and script
// classes, the managed runtime and the script assemblies itself.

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
// points of the player loop around them.
void RunFrame();

// The managed event log, "|"-separated, and emptying it.
std::string Events();
void ClearEvents();

// Static calls of fixture methods.
ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments = nullptr);
std::string ToStd(ScriptingObjectPtr managedString);
} // namespace scripttest
