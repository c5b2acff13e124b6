#pragma once

// Script behaviours (class 114, `MonoBehaviour`) as components. What adding, removing, destroying and finding
// components ask of the scripting bridge, which sits beside the scene graph and above the object model:
// script classes, the scripts (MonoScript assets) registered for them, the two attribute queries
// ("GetRequiredComponents", "GetParentTypeDisallowingMultipleInclusion"), binding a script
// behaviour (class 114) to its script, managed wrappers and exceptions raised into
// scripts. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/, InstallScriptClasses). An empty entry: the scene graph
// answers as if there were no scripts: no script class is found, script behaviours have no
// requirements, and script-class requests fail.
//
// Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Component;
class Object;
// Opaque to the scene graph: a managed class and a managed object of the scripting runtime.
class ScriptingClass;
class ScriptingObject;

struct ScriptComponentHooks
{
    // The script registered for a script class, or null.
    Object* (*findScriptForClass)(ScriptingClass* scriptClass) = nullptr;
    // The script registered under a class name, or null.
    Object* (*findScriptByClassName)(const char* className) = nullptr;
    // The script class a script stands for, or null.
    ScriptingClass* (*getScriptClass)(Object* script) = nullptr;
    // The script's type check: 0 when it can be attached, else -1 (not compiled yet), -3
    // (file name does not match the class), -4 (abstract class), -5 (interface), -6
    // (generic class) or another value (not derived from the behaviour base class).
    int32_t (*checkScriptType)(Object* script) = nullptr;
    bool (*isEditorScript)(Object* script) = nullptr;

    // The classes of the types "GetRequiredComponents" returns, in array order (a null
    // element or a type without class gives null).
    void (*getRequiredComponents)(ScriptingClass* scriptClass,
                                  dynamic_array<ScriptingClass*>& result) = nullptr;
    // "GetParentTypeDisallowingMultipleInclusion": the class's base that may appear only
    // once per game object, or null.
    ScriptingClass* (*getDisallowMultipleBase)(ScriptingClass* scriptClass) = nullptr;

    // The managed counterpart of an engine class, or null.
    ScriptingClass* (*getEngineClass)(int32_t classID) = nullptr;
    // True when the class is the base or derives from it (interfaces included).
    bool (*isSubclassOf)(ScriptingClass* scriptClass, ScriptingClass* baseClass) = nullptr;
    const char* (*getClassName)(ScriptingClass* scriptClass) = nullptr;
    const char* (*getClassNamespace)(ScriptingClass* scriptClass) = nullptr;

    // Script behaviours (class 114): the class of the behaviour's script (null without
    // one), the class of its managed instance (null without one), binding it to a script
    // (or, without a script, to the class), and its own being-destroyed flag.
    ScriptingClass* (*getBehaviourScriptClass)(Component& behaviour) = nullptr;
    ScriptingClass* (*getBehaviourInstanceClass)(Component& behaviour) = nullptr;
    void (*setBehaviourScript)(Component& behaviour, Object* script, ScriptingClass* scriptClass) = nullptr;
    bool (*isBehaviourBeingDestroyed)(Component& behaviour) = nullptr;

    // The script-facing calls: an object's managed wrapper (made on demand), the class a
    // managed type object stands for, the scripting manager's behaviour base class, making
    // sure a script exists for a behaviour class, and raising the engine's exception into
    // the running script (does not return into the caller's frame when a script runs).
    ScriptingObject* (*getManagedWrapper)(Object* object) = nullptr;
    ScriptingClass* (*classFromSystemType)(ScriptingObject* type) = nullptr;
    ScriptingClass* (*getBehaviourBaseClass)() = nullptr;
    void (*ensureScriptForClass)(ScriptingClass* scriptClass) = nullptr;
    void (*raiseEngineException)(const char* message) = nullptr;
};

// The component when its class derives from class 114, else null (null gives null).
Component* AsMonoBehaviour(Object* object);
// The class name; for a script behaviour the script class's name and " (Script)".
core::string GetComponentDisplayName(Object& object);
// The object's managed class (the script class for a script behaviour, else the managed
// counterpart of its engine class) is the given class or derives from it; false when
// either is missing.
bool IsScriptOfClass(Object* object, ScriptingClass* managedClass);
