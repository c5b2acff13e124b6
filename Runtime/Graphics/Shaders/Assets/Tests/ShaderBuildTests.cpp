/*
 * Builds shaders from small texts and checks what comes out: which passes and sub-shaders stay,
 * which other shaders are pulled in, and what happens when a text fails. Tests go two ways: Build
 * calls ParseShader directly and keeps the result and its errors in a Built, while Make and
 * Register go through Shader objects and the mapper that name look-ups search. The fixture adds
 * the built-in resource tables, through which the error shader is found. A test that expects the
 * error form must install the error shader before making the shader that fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderBuilder.h"
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderAssetTestSupport.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// A pass that runs without fixed function.
#define PROGRAMS "Program \"vp\" { SubProgram { \"!!GLES\" } } Program \"fp\" { SubProgram { \"!!GLES\" } }"

// The pass carries programs, so it does not depend on fixed function, which some tests turn off.
constexpr const char kErrorShaderText[] =
    "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { " PROGRAMS " } } }";

// Kept at file scope because the table's callback is a plain function with no state of its own.
// Zero means that no error shader is installed.
int32_t g_ErrorShaderID = 0;
// Answers one local ID, 17, and gives 0 for the rest; the name is ignored. InstallErrorShader's
// check on GetDefault holds only if the default shader is asked for by this ID.
int32_t ErrorShaderForLocalID(const core::string&, int32_t localID)
{
    return localID == 17 ? g_ErrorShaderID : 0;
}

// Owns the built shader and frees it at the end of the scope. Pass it by reference: a copy would
// free the same shader twice.
struct Built
{
    // Stays null when nothing could be built, which several tests expect.
    ShaderKit::RuntimeShader* shader = nullptr;
    ParseErrors errors;
    ~Built()
    {
        if (shader != nullptr)
            VEXEL_DELETE(shader, kMemShader);
    }
    bool HasEntry(const std::string& message) const
    {
        // Whole messages are compared, not parts of them, so a caller gives the full text with the
        // quoted names in it.
        for (const ParseErrors::Entry& entry : errors.GetEntries())
        {
            if (entry.message == message.c_str())
                return true;
        }
        return false;
    }
};

// The list goes in and out: an unbaked build rewrites it, a baked one searches it. Use a fresh
// Built for each call, since the pointer is overwritten without freeing an earlier shader.
void Build(Built& built, const char* text, Shader::Dependencies& dependencies, bool baked = false)
{
    ShaderKit::ParserShaderPtr parsed;
    built.shader = ShaderKit::ParseShader(text, std::strlen(text), dependencies, baked, parsed, built.errors,
                                          kGfxRendererNull, nullptr);
}
} // namespace

class ShaderBuild : public ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // The base deletes the test's shaders first, while the built-in tables still exist.
        ShaderAssetTest::TearDown();
        DestroyBuiltinResourceTables();
        // The shader behind this ID has just been deleted, so no later look-up may be given it.
        g_ErrorShaderID = 0;
    }
    // The built-in error shader, found by the built-in table.
    Shader* InstallErrorShader()
    {
        // Made without a name, so the mapper has no entry for it and the built-in table is the way
        // to it.
        Shader* error = Make(kErrorShaderText);
        // Must be set before GetDefault is called below, because the callback returns whatever is
        // stored here at that moment.
        g_ErrorShaderID = error->GetInstanceID();
        GetBuiltinResourceTable().RegisterResources(&ErrorShaderForLocalID);
        EXPECT_EQ(Shader::GetDefault(), error);
        return error;
    }
    // Shared by the builds of one test. Each test gets a new fixture and so starts with an empty
    // list.
    Shader::Dependencies m_Dependencies{kMemShader};
};

// The library has two passes named P and one named Q. A reference takes each pass of that name, so
// P brings two passes and Q one.
TEST_F(ShaderBuild, UsePassTakesRetainedPassesOrDropsItsSubShader)
{
    Shader* library =
        Make("Shader \"Lib/Base\" { SubShader { Pass { Name \"P\" } Pass { Name \"Q\" } Pass { Name "
             "\"P\" } } }",
             "Lib/Base");
    // Refers into the library's form, so the library must not be parsed again during this test.
    const ShaderKit::SubShader& source = library->GetParsedForm()->GetSubShader(0);
    const struct
    {
        const char* reference;
        // Passes expected in the sub-shader that holds the UsePass; 0 means that the sub-shader is
        // dropped.
        int passes;
        // Null means no error entry at all. A reference that cannot be split is an error, while a
        // well-formed one that finds nothing is dropped without an entry. The last row shows that
        // a pass name must match in case.
        const char* error;
    } cases[] = {
        {"Lib/Base/P", 2, nullptr},
        {"Lib/Base/Q", 1, nullptr},
        {"NoSlash", 0, "UsePass: unable to separate shader/passname part in 'NoSlash'"},
        {"/P", 0, "UsePass: unable to separate shader/passname part in '/P'"},
        {"Lib/Missing/P", 0, nullptr},
        {"Lib/Base/p", 0, nullptr},
    };
    for (const auto& c : cases)
    {
        // The second sub-shader keeps the build alive when the first is dropped. With "NoSlash"
        // just Own is left and the count is 1; with "Lib/Base/Q" it is 2.
        const std::string text = std::string("Shader \"U\" { SubShader { UsePass \"") + c.reference +
                                 "\" } SubShader { Pass { Name \"Own\" } } }";
        Built built;
        Build(built, text.c_str(), m_Dependencies);
        ASSERT_NE(built.shader, nullptr) << c.reference;
        const bool kept = c.passes > 0;
        ASSERT_EQ(built.shader->GetSubShaderCount(), kept ? 2 : 1) << c.reference;
        if (kept)
        {
            const ShaderKit::SubShader& used = built.shader->GetSubShader(0);
            ASSERT_EQ(used.GetPassCount(), c.passes);
            // The same pass object is expected, not an equal copy. P starts at index 0 of the
            // library and Q is at index 1.
            EXPECT_EQ(used.GetPass(0), source.GetPass(c.passes == 2 ? 0 : 1));
            // One reference is the library's and one the built shader's. The Built dies at the end
            // of each round, so the next round starts from 1 again.
            EXPECT_EQ(used.GetPass(0)->GetRefCount(), 2);
        }
        if (c.error != nullptr)
            EXPECT_TRUE(built.HasEntry(c.error)) << c.reference;
        else
            EXPECT_TRUE(built.errors.GetEntries().empty()) << c.reference;
    }
    EXPECT_EQ(source.GetPass(0)->GetRefCount(), 1);
}

// The two names agree in their first 255 characters. A comparison cut off at that length would
// take the shorter shader for the longer one.
TEST_F(ShaderBuild, UsePassComparesTheWholeLongShaderName)
{
    const std::string longName(300, 'x');
    const std::string other = longName.substr(0, 255);
    Make(("Shader \"" + other + "\" { SubShader { Pass { Name \"P\" } } }").c_str(), other.c_str());
    Built built;
    Build(built, ("Shader \"U\" { SubShader { UsePass \"" + longName + "/P\" } }").c_str(), m_Dependencies);
    // The only sub-shader is dropped with its UsePass, so nothing is left to build.
    EXPECT_EQ(built.shader, nullptr);
    Make(("Shader \"" + longName + "\" { SubShader { Pass { Name \"P\" } } }").c_str(), longName.c_str());
    Built found;
    Build(found, ("Shader \"U\" { SubShader { UsePass \"" + longName + "/P\" } }").c_str(), m_Dependencies);
    ASSERT_NE(found.shader, nullptr);
    EXPECT_EQ(found.shader->GetSubShader(0).GetPassCount(), 1);
}

TEST_F(ShaderBuild, FallbacksAndDependencies)
{
    // The base TearDown puts the saved caps back, so this does not reach other tests.
    GetGraphicsCaps().hasFixedFunction = false;
    Make("Shader \"Good\" { SubShader { Pass { Name \"G\" " PROGRAMS " } } }", "Good");
    LogCapture log;
    {
        Built built;
        // Falling back to itself is an error entry, yet the shader is built from its own
        // sub-shader and the fallback name is cleared.
        Build(built, "Shader \"X\" { SubShader { Pass { " PROGRAMS " } } Fallback \"X\" }", m_Dependencies);
        ASSERT_NE(built.shader, nullptr);
        EXPECT_TRUE(built.HasEntry("can't fallback to the same shader name 'X'"));
        EXPECT_TRUE(built.shader->GetFallbackName().empty());
    }
    {
        Built built;
        Build(built,
              "Shader \"X\" { Dependency \"D\" = \"S\" SubShader { Pass { " PROGRAMS " } } Fallback \"Y\" }",
              m_Dependencies);
        // Names that are not found go to the console and not into the parse errors, and the shader
        // is still built.
        EXPECT_NE(built.shader, nullptr);
        EXPECT_TRUE(log.Console().find("Shader 'X': fallback shader 'Y' not found\n") != std::string::npos);
        EXPECT_TRUE(log.Console().find("Shader 'X': dependency 'D' shader 'S' not found\n") !=
                    std::string::npos);
    }
    {
        // Fixed function is off: program-less passes go, and with them both sub-shaders.
        Built built;
        Build(built, "Shader \"X\" { SubShader { Pass { } } SubShader { Pass { } } Fallback \"Good\" }",
              m_Dependencies);
        ASSERT_NE(built.shader, nullptr);
        // Both own sub-shaders are gone, so the single one here is Good's, as its pass name G
        // shows.
        ASSERT_EQ(built.shader->GetSubShaderCount(), 1);
        EXPECT_EQ(built.shader->GetSubShader(0).GetPass(0)->GetName(), "G");
        ASSERT_EQ(m_Dependencies.size(), 1u);
    }
    // Nothing can run in either text, so both give null. The difference is the entry: Fallback Off
    // accepts that silently, while leaving the statement out reports it.
    for (const bool off : {false, true})
    {
        Built built;
        Build(built,
              off ? "Shader \"X\" { SubShader { Pass { } } Fallback Off }"
                  : "Shader \"X\" { SubShader { Pass { } } }",
              m_Dependencies);
        EXPECT_EQ(built.shader, nullptr);
        EXPECT_EQ(built.HasEntry("No subshaders can run on this graphics card"), !off);
    }
}

TEST_F(ShaderBuild, BakedShadersResolveOnlyThroughTheirList)
{
    Make("Shader \"Good\" { SubShader { Pass { Name \"G\" } } }", "Good");
    Built baked;
    // Good is registered in the mapper, but the list is empty. The UsePass sub-shader is dropped
    // and the fallback adds nothing, so the shader's own sub-shader is the one left.
    Build(baked, "Shader \"X\" { SubShader { UsePass \"Good/G\" } SubShader { Pass { } } Fallback \"Good\" }",
          m_Dependencies, true);
    ASSERT_NE(baked.shader, nullptr);
    EXPECT_EQ(baked.shader->GetSubShaderCount(), 1);
    EXPECT_TRUE(m_Dependencies.empty());

    // Not baked: the list is rebuilt to exactly what was used.
    m_Dependencies.push_back(PPtr<Shader>(123456));
    Built unbaked;
    Build(unbaked, "Shader \"X\" { SubShader { UsePass \"Good/G\" } Fallback \"Good\" }", m_Dependencies);
    ASSERT_NE(unbaked.shader, nullptr);
    // One sub-shader comes from the UsePass and one from the fallback. Both name Good, which is
    // listed once, and the entry pushed before the build is gone.
    EXPECT_EQ(unbaked.shader->GetSubShaderCount(), 2);
    ASSERT_EQ(m_Dependencies.size(), 1u);
    EXPECT_EQ(m_Dependencies[0].GetInstanceID(), m_Mapper->FindShader("Good")->GetInstanceID());
}

// The check is on the count: the second variant with keyword A is not merged into the first, so A,
// B, A and SHADOWS_NATIVE give 4.
TEST_F(ShaderBuild, VariantsAreFiledByKeywordSetInOrderOfFirstAppearance)
{
    Built built;
    Build(built,
          "Shader \"V\" { SubShader { Pass { Program \"vp\" { SubProgram { Keywords { \"A\" } \"!!GLES\" } "
          "SubProgram { Keywords { \"B\" } \"!!GLES\" } SubProgram { Keywords { \"A\" } \"!!GLES\" } "
          "SubProgram { Keywords { \"SHADOWS_NATIVE\" } \"!!GLES\" } } } } }",
          m_Dependencies);
    ASSERT_NE(built.shader, nullptr);
    const ShaderKit::Program* program =
        built.shader->GetSubShader(0).GetPass(0)->GetState().GetProgram(ShaderKit::kProgramKindVertex);
    ASSERT_NE(program, nullptr);
    // The null device keeps the native-shadow variant.
    EXPECT_EQ(program->GetSubProgramCount(), 4);
}

TEST_F(ShaderBuild, AShaderThatFailsUsesTheErrorFormOrNoneWithoutAnErrorShader)
{
    {
        LogCapture log;
        // No error shader is installed yet, so a failing shader has no form to fall back on.
        EXPECT_EQ(Shader::GetDefault(), nullptr);
        Shader* broken = Make("Shader \"Broken\" { SubShader { Pass { Bogus } } }");
        EXPECT_EQ(broken->GetParsedForm(), nullptr);
        EXPECT_FALSE(broken->IsSupported());
        // The name was read before the text failed, so it is kept. The text "Shader {" further
        // down fails before any name and leaves an empty one.
        EXPECT_STREQ(broken->GetName(), "Broken");
        EXPECT_EQ(log.Console(), "WARNING: Shader Unsupported: 'Broken' - Setting to default shader.\n");
        // Must cope with a shader that has no form; the render queue is then the default one.
        broken->CacheShadowPasses();
        EXPECT_EQ(broken->GetRenderQueue(), ShaderKit::kDefaultRenderQueue);
    }
    InstallErrorShader();
    Shader* unnamed = Make("Shader {");
    EXPECT_EQ(unnamed->GetParsedForm(), Shader::GetErrorForm());
    EXPECT_FALSE(unnamed->IsSupported());
    EXPECT_STREQ(unnamed->GetName(), "");
    EXPECT_TRUE(Make("Shader \"Fine\" { SubShader { Pass { } } }")->IsSupported());
}

// Passes and sub-shaders are bounded: one more than a shader may have refuses the text with
// a parse error naming the shader and the count; exactly the bound still builds.
TEST_F(ShaderBuild, AShaderPastTheBoundOfPassesOrSubShadersIsRefused)
{
    // Writes a shader with the given number of sub-shaders and passes in each. The passes have
    // programs, so they do not depend on fixed function.
    const auto text = [](size_t subShaders, size_t passesEach)
    {
        std::string shader = "Shader \"Many\" {";
        for (size_t s = 0; s < subShaders; ++s)
        {
            shader += " SubShader {";
            for (size_t p = 0; p < passesEach; ++p)
                shader += " Pass { " PROGRAMS " }";
            shader += " }";
        }
        return shader + " }";
    };
    struct Case
    {
        size_t subShaders;
        size_t passesEach;
        // Null for a text that must build.
        const char* error;
    };
    // Passes are counted over the whole shader: 2 sub-shaders of 33 make 66. The row of 17 by 1
    // stays below 64 passes, so just the sub-shader bound is hit. The last row, 16 by 4, meets
    // both bounds exactly.
    const Case cases[] = {
        {1, 2000, "Parse error: shader 'Many' has 2000 passes, more than the 64 a shader may have"},
        {2, 33, "Parse error: shader 'Many' has 66 passes, more than the 64 a shader may have"},
        {17, 1, "Parse error: shader 'Many' has 17 sub-shaders, more than the 16 a shader may have"},
        {1, ShaderKit::kMaxShaderPasses, nullptr},
        {ShaderKit::kMaxShaderSubShaders, 4, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.subShaders << " x " << c.passesEach);
        Shader::Dependencies dependencies;
        Built built;
        Build(built, text(c.subShaders, c.passesEach).c_str(), dependencies);
        if (c.error == nullptr)
        {
            EXPECT_NE(built.shader, nullptr);
            EXPECT_TRUE(built.errors.GetEntries().empty());
            continue;
        }
        EXPECT_EQ(built.shader, nullptr);
        // A refusal leaves one entry and no follow-up errors.
        ASSERT_EQ(built.errors.GetEntries().size(), 1u);
        EXPECT_EQ(std::string(built.errors.GetEntries().begin()->message.c_str()), c.error);
    }
}

TEST_F(ShaderBuild, AProgramLessPassBesideACasterGetsTheErrorShadersPass)
{
    Shader* error = InstallErrorShader();
    // Turned off after the error shader is in place and before T is made, so T's first pass cannot
    // run.
    GetGraphicsCaps().hasFixedFunction = false;
    LogCapture log;
    Shader* shader =
        Make("Shader \"T\" { SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } " PROGRAMS
             " } } }");
    EXPECT_TRUE(log.Console().find("WARNING: Shader Unsupported: 'T' - Inserting default pass.\n") !=
                std::string::npos);
    ASSERT_NE(shader->GetParsedForm(), nullptr);
    const ShaderKit::SubShader& subShader = shader->GetParsedForm()->GetSubShader(0);
    // The error shader's own pass object takes the place at index 0. Without a shadow caster
    // beside it, such a pass would take its sub-shader with it, as in FallbacksAndDependencies.
    EXPECT_EQ(subShader.GetPass(0), error->GetParsedForm()->GetSubShader(0).GetPass(0));
}

TEST_F(ShaderBuild, SavedShadersReadBackBaked)
{
    Shader* shader = Make("Shader \"S\" { SubShader { Pass { } } }");
    EXPECT_FALSE(shader->IsBaked());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*shader, bytes, 0);
    Shader* copy = NewShader();
    // Handed to the fixture so that TearDown deletes it like the shaders from Make.
    m_Shaders.push_back(copy);
    ReadObjectFromMemory(*copy, bytes, 0);
    // Reading marks the copy as baked, so its names resolve through the list saved with it and not
    // through the mapper.
    EXPECT_TRUE(copy->IsBaked());
    EXPECT_EQ(copy->GetScript(), shader->GetScript());
}

TEST_F(ShaderBuild, ALoadingThreadShaderIsParsedByItsFirstLookUp)
{
    InstallErrorShader();
    Shader* pending = Register("Late");
    // AssignScript stores the text without parsing it, unlike SetScript.
    pending->AssignScript("Shader \"Late\" { SubShader { Pass { Name \"P\" } } }");
    pending->PostLoadOnLoadingThread();
    EXPECT_TRUE(pending->IsParsePending());
    // Asking for the form does not start the parse; the look-up by name does.
    EXPECT_EQ(pending->GetParsedForm(), nullptr);
    gCurrentShaderName = "Outer";
    EXPECT_EQ(ShaderKit::FindNamedShader("Late", m_Dependencies, false), pending);
    // The nested parse puts the outer shader's name back when it is done.
    EXPECT_EQ(gCurrentShaderName, "Outer");
    EXPECT_FALSE(pending->IsParsePending());
    EXPECT_TRUE(pending->IsSupported());
}

TEST_F(ShaderBuild, DeviceResetParsesEveryShaderAgainButTheErrorShader)
{
    Shader* error = InstallErrorShader();
    // Kept to compare after the reload. Failed shaders point to this form, so rebuilding it would
    // leave them with a form that is gone.
    ShaderKit::RuntimeShader* errorForm = error->GetParsedForm();
    Shader* shader = Make("Shader \"S\" { SubShader { Pass { Cull [_Cull] } } }");
    Shader* broken = Make("Shader \"B\" {");
    // A state property changed behind the material's back: only a refresh of the loaded
    // materials' state keys brings its key up to date.
    FastPropertyName cull;
    cull.Init("_Cull");
    Material* material = Material::CreateMaterial(shader, 0);
    material->SetFloat(cull, 0.0f);
    const uint32_t before = material->GetStateHash();
    // Goes around Material::SetFloat, so the material's state key is not updated by this call.
    material->GetPropertySheet()->SetFloat(cull, 2.0f);
    Shader::ReloadAllShaders();
    EXPECT_NE(material->GetStateHash(), before);
    const uint32_t refreshed = material->GetStateHash();
    // Computing the key once more changes nothing, which shows that the reload had already brought
    // it up to date.
    material->UpdateStateHashes();
    EXPECT_EQ(material->GetStateHash(), refreshed);
    // The fixture does not know this material, so it is deleted here, while its shader still
    // exists.
    DeleteObject(material);
    EXPECT_EQ(error->GetParsedForm(), errorForm);
    EXPECT_EQ(broken->GetParsedForm(), errorForm);
    ASSERT_NE(shader->GetParsedForm(), nullptr);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(shader->IsParsePending());
}

TEST_F(ShaderBuild, FailedProgramsReplaceTheFormOncePerFrame)
{
    InstallErrorShader();
    Shader* shader = Make("Shader \"S\" { SubShader { Pass { } } }");
    // A failure is recorded by form, not by shader. The replacement finds the shader that uses the
    // form, gives it the error form and empties the record.
    ShaderKit::RecordProgramFailure(shader->GetParsedForm());
    Shader::ReplaceFailedShadersWithErrorShader();
    EXPECT_EQ(shader->GetParsedForm(), Shader::GetErrorForm());
    EXPECT_TRUE(ShaderKit::GetProgramFailures().empty());
}

// Under the address sanitizer: nothing reads a form that the build destroyed.
TEST_F(ShaderBuild, CyclesAreNotFoundAndSelfUsePassesDropTheirSubShader)
{
    // Both names are registered before either text is parsed, so each look-up finds an object and
    // what decides is whether that object is still being built.
    Shader* a = Register("A");
    Shader* b = Register("B");
    a->AssignScript("Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }");
    b->AssignScript("Shader \"B\" { SubShader { Pass { } } Fallback \"A\" }");
    a->PostLoadOnLoadingThread();
    b->PostLoadOnLoadingThread();
    LogCapture log;
    // A's build parses B, whose fallback is A, still being built.
    ShaderKit::EnsureShaderParsed(*a);
    EXPECT_TRUE(log.Console().find("Shader 'B': fallback shader 'A' not found\n") != std::string::npos);
    ASSERT_NE(b->GetParsedForm(), nullptr);
    EXPECT_EQ(b->GetParsedForm()->GetSubShaderCount(), 1);
    ASSERT_NE(a->GetParsedForm(), nullptr);
    // A has its own sub-shader and B's. B could not take A's, so it has 1.
    EXPECT_EQ(a->GetParsedForm()->GetSubShaderCount(), 2);
    // Rebuilding A while B holds copies of its sub-shaders.
    a->SetScript("Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }");
    EXPECT_EQ(a->GetParsedForm()->GetSubShaderCount(), 2);

    Shader* self = Register("Self");
    self->SetScript("Shader \"Self\" { SubShader { UsePass \"Self/P\" } SubShader { Pass { Name \"P\" } } }");
    ASSERT_NE(self->GetParsedForm(), nullptr);
    // While Self is being built its name finds nothing, so the UsePass sub-shader is dropped,
    // although a pass P follows in the same text.
    EXPECT_EQ(self->GetParsedForm()->GetSubShaderCount(), 1);

    Shader* loop = Register("Loop");
    loop->SetScript("Shader \"Loop\" { SubShader { Pass { } } Fallback \"Loop2\" }");
    EXPECT_TRUE(log.Console().find("Shader 'Loop': fallback shader 'Loop2' not found\n") !=
                std::string::npos);
}

TEST_F(ShaderBuild, NestedParsesOfFallbacksStop32Deep)
{
    // A chain of shaders loaded on the loading thread, each falling back to the next.
    constexpr int kChain = 40;
    std::vector<Shader*> chain;
    for (int i = 0; i < kChain; ++i)
    {
        const std::string name = "C" + std::to_string(i);
        Shader* shader = Register(name.c_str());
        // The last shader, C39, has no fallback and ends the chain.
        const std::string fallback = i + 1 < kChain ? " Fallback \"C" + std::to_string(i + 1) + "\"" : "";
        shader->AssignScript(
            core::string(("Shader \"" + name + "\" { SubShader { Pass { } }" + fallback + " }").c_str()));
        shader->PostLoadOnLoadingThread();
        chain.push_back(shader);
    }
    LogCapture log;
    ShaderKit::EnsureShaderParsed(*chain[0]);
    // The 32nd nested parse finds its fallback still unparsed, so it counts as not found.
    EXPECT_EQ(log.Console(), "Shader 'C31': fallback shader 'C32' not found\n");
    EXPECT_FALSE(chain[31]->IsParsePending());
    EXPECT_TRUE(chain[32]->IsParsePending());
    // Its own look-up parses the rest of the chain.
    ShaderKit::EnsureShaderParsed(*chain[32]);
    // C32 to C39 are 8 parses, well within the limit.
    EXPECT_FALSE(chain[kChain - 1]->IsParsePending());
}
