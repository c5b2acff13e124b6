#pragma once

// The GUI tests' script behaviour: the fixtures' GUIProbe on a game object of the scene,
// enabled, so that the GUI manager runs its OnGUI in every pass.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"

inline void AddGUIProbe(SceneBuilder& scene, const char* className = "GUIProbe")
{
    MonoScript* script = CreateMonoScriptForClass(GetMonoManager().FindClass("IMGUIBindingTests", className));
    ASSERT_NE(script, nullptr);
    GameObject& gameObject = scene.CreateGameObject("GUI");
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    auto& behaviour = static_cast<MonoBehaviour&>(*object);
    scene.Adopt(behaviour);
    behaviour.Reset();
    behaviour.SetScript(script->GetInstanceID());
    gameObject.AddComponentInternal(behaviour);
    behaviour.SetEnabled(true);
}
