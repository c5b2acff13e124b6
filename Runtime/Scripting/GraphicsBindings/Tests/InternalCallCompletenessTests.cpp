// Every internal call the engine assembly declares has exactly one native body among the
// tables the player adds (the bridge's, the script classes', the core, player, graphics,
// physics, 2D physics, audio and terrain binding families'), and no table names a method the assembly lacks.
// Classes whose natives are still to be written are listed by name below; whoever binds one
// removes its row.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"
#include "Runtime/Scripting/ScriptClasses/TextAssetBindings.h"
#include "Runtime/Scripting/TerrainBindings/TerrainBindings.h"

namespace
{
constexpr const EngineSubsystem* kInternalCallCompletenessTestsRows[] = {&kScriptingRuntimeSubsystem};

// Managed classes whose internal calls have no native bodies yet, with the work that binds
// them. Their calls may be missing from the tables; nothing else may.
const std::map<std::string, std::string> kPendingNativeClasses = {
    {"VexelEngine.Animator", "the state machine bindings"},
    {"VexelEngine.ParticleAnimator", "the legacy particle bindings"},
    {"VexelEngine.ParticleEmitter", "the legacy particle bindings"},
};

// The two names the runtime looks a method's body up under: "Namespace.Class::method"
// (nested classes as "Namespace.Outer/Inner"), which overloads share, and the one that
// tells an overload apart, "Namespace.Class::method(single,single)".
struct InternalCallNames
{
    std::string plain;
    std::string withSignature;
};

InternalCallNames NamesOf(MonoMethod* method)
{
    char* typeName = mono_type_get_name(mono_class_get_type(mono_method_get_class(method)));
    char* parameters = mono_signature_get_desc(mono_method_signature(method), false);
    InternalCallNames names;
    names.plain = std::string(typeName) + "::" + mono_method_get_name(method);
    names.withSignature = names.plain + "(" + parameters + ")";
    mono_free(parameters);
    mono_free(typeName);
    return names;
}

std::string ClassPart(const std::string& callName)
{
    return callName.substr(0, callName.find("::"));
}

// The declared internal calls of every type of the image.
std::vector<InternalCallNames> DeclaredInternalCalls(MonoImage* image)
{
    // MethodImplAttributes.InternalCall of the CLI metadata.
    constexpr uint32_t kInternalCallImplementation = 0x1000;
    std::vector<InternalCallNames> names;
    const int typeCount = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row <= typeCount; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
        if (klass == nullptr)
            continue;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & kInternalCallImplementation) != 0)
                names.push_back(NamesOf(method));
        }
    }
    return names;
}

class InternalCallCompletenessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kInternalCallCompletenessTestsRows);
        // The families the player's start-up adds; the bridge adds its own as it starts.
        AddTextAssetInternalCalls();
        AddMonoBehaviourInternalCalls();
        AddCoroutineInternalCalls();
        AddComponentLookupInternalCalls();
        AddScriptObjectInternalCalls();
        AddCoreScriptBindings();
        AddPlayerScriptBindings();
        AddGraphicsScriptBindings();
        AddPhysicsScriptBindings();
        AddPhysics2DScriptBindings();
        AddAudioScriptBindings();
        AddAnimationScriptBindings();
        AddIMGUIScriptBindings();
        AddTerrainScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }
};

TEST_F(InternalCallCompletenessTest, EveryDeclaredInternalCallHasExactlyOneBodyAndNoBodyLacksADeclaration)
{
    const std::vector<InternalCallNames> declared = DeclaredInternalCalls(GetMonoManager().GetEngineImage());
    ASSERT_FALSE(declared.empty());
    std::set<std::string> declaredNames;
    for (const InternalCallNames& names : declared)
        declaredNames.insert({names.plain, names.withSignature});

    std::map<std::string, int> rows;
    for (const ScriptingInternalCall& call : GetAddedScriptingInternalCalls())
        ++rows[std::string(call.className) + "::" + call.methodName];

    std::vector<std::string> twice, undeclared, unbound;
    for (const auto& [name, count] : rows)
    {
        if (count > 1)
            twice.push_back(name);
        if (declaredNames.count(name) == 0)
            undeclared.push_back(name);
    }
    std::set<std::string> pendingWithCalls;
    for (const InternalCallNames& names : declared)
    {
        const size_t bodies = rows.count(names.plain) + rows.count(names.withSignature);
        if (bodies > 1)
            twice.push_back(names.withSignature);
        if (bodies != 0)
            continue;
        if (kPendingNativeClasses.count(ClassPart(names.plain)) != 0)
            pendingWithCalls.insert(ClassPart(names.plain));
        else
            unbound.push_back(names.plain);
    }
    EXPECT_EQ(twice, std::vector<std::string>{});
    EXPECT_EQ(undeclared, std::vector<std::string>{});
    EXPECT_EQ(unbound, std::vector<std::string>{});

    // A pending class without unbound calls has been bound: its row goes.
    for (const auto& [className, work] : kPendingNativeClasses)
        EXPECT_EQ(pendingWithCalls.count(className), 1u) << className << " (" << work << ") is bound now";
}
} // namespace
