// The GUI text and texture settings, the element rectangles and the font records called from
// scripts. Each test starts the object model, the font classes and the managed runtime in a
// process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/GUIText.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"

namespace
{
// DejaVu Sans as a dynamic font stored for 16 pixels. Fitting measures lines: the stored line
// spacing is the face's ascender and descender (1901 and 483 of 2048 units) at that size.
Font* LoadDynamicDejaVu()
{
    StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
    // 1901 + 483 = 2384 units, and 2384 / 2048 * 16 = 18.625 pixels.
    stored.lineSpacing = 18.625f;
    return LoadStoredFont(stored);
}

class GUIElementBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static constexpr const EngineSubsystem* kRows[] = {&kScriptingRuntimeSubsystem, &kFontTestSubsystem};
        // The scene runtime comes first, since the resource tables, the bindings and the script
        // host are set up on top of it.
        StartSceneRuntime(kRows);
        CreateBuiltinResourceTables();
        AddCoreScriptBindings();
        AddGraphicsScriptBindings();
        AddIMGUIScriptBindings();
        // Registered last, a test's stand-ins win over the bindings' bodies.
        AddStandInCalls();
        // The call tables have to be complete by now: the managed runtime starts here and the
        // tests call scripts from then on.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }
    void TearDown() override { DestroyBuiltinResourceTables(); }
    // The hook for derived fixtures, empty by default. SetUp calls it after the real bindings and
    // before the managed runtime starts.
    virtual void AddStandInCalls() {}

    // Runs a static method of the script class ElementFixtures. The arguments follow Mono's
    // convention: objects are passed as their pointers, plain values by address, as ScreenRects
    // does with its x and y.
    static ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "ElementFixtures");
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and
        // this function has to return one.
        EXPECT_NE(klass, nullptr);
        // A method without parameters gets a null argument array rather than the address of an
        // empty vector.
        return CallStaticMethod(klass, "ElementFixtures", method,
                                arguments.empty() ? nullptr : arguments.data());
    }
    // The cast is not checked, so the method named has to return an array.
    static ScriptingArrayPtr Results(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(Call(method, std::move(arguments)));
    }

    SceneBuilder scene;
};

TEST_F(GUIElementBindingTest, TextSettingsRoundTripAndColoursAreStoredAsBytes)
{
    GameObject& gameObject = scene.CreateGameObject("text");
    auto& text = scene.AddComponent<GUIText>(gameObject, ClassID::GUIText);
    // Each row pairs a label for the failure message with the number the script should report at
    // that place; yes and no are 1 and 0.
    const FixtureCase cases[] = {
        {"red clamped", 1}, {"green clamped", 0},  {"blue to the nearest byte", 1},
        {"alpha", 1},       {"text", 1},           {"null text stores empty", 1},
        {"alignment", 2},   {"anchor", 8},         {"line spacing", 1.5},
        {"tab size", 8},    {"font size", 21},     {"font style", 1},
        {"rich text", 0},   {"pixel offset x", 3}, {"pixel offset y", -4},
    };
    ExpectFixtureCases(cases, Results("TextSettings", {Scripting::GetManagedWrapper(&text)}));
    // Red is the lowest byte: 0xff8000ff reads as alpha ff, blue 80, green 00 and red ff. The
    // script's colour is thus checked in its stored form, not just as the getter returns it.
    EXPECT_EQ(text.GetColor().rgba, 0xff800000u | 0xffu) << "bytes (255, 0, 128, 255)";
    // Read from the component itself, to show that the script's write reached the native side.
    EXPECT_EQ(text.GetAnchor(), 8);
}

TEST_F(GUIElementBindingTest, ATextsMaterialIsItsOwnCopyOfTheSharedOne)
{
    GameObject& gameObject = scene.CreateGameObject("text");
    auto& text = scene.AddComponent<GUIText>(gameObject, ClassID::GUIText);
    Font* font = LoadDynamicDejaVu();
    ASSERT_NE(font, nullptr);
    text.SetFont(font);
    // Made in the test rather than by the text, so that the script can compare the copy with it
    // afterwards.
    Material* shared = Material::CreateObject(Material::kCreatedFromCode, kMemShader);
    ASSERT_NE(shared, nullptr);
    shared->SetName("Shared");
    text.SetMaterial(shared);
    // The script sees the copy from its side; the checks after it look at the same copy natively.
    const FixtureCase cases[] = {
        {"a copy", 1}, {"named as an instance", 1}, {"kept by the text", 1}, {"the shared one unchanged", 1}};
    ExpectFixtureCases(cases, Results("OwnMaterial", {Scripting::GetManagedWrapper(&text),
                                                      Scripting::GetManagedWrapper(shared)}));
    Material* own = text.GetMaterial();
    EXPECT_NE(own, shared);
    // The owner ID ties the copy to this text.
    EXPECT_EQ(own->GetOwnerInstanceID(), text.GetInstanceID());
    // The copy, the shared material and the font were all made during the test, which destroys
    // them itself.
    DestroyObjectChecked(own);
    DestroyObjectChecked(shared);
    DestroyFont(font);
}

TEST_F(GUIElementBindingTest, ATextWithoutAnyFontHasNoMaterialToCopy)
{
    // This host's built-in resources hold neither the default font nor "Font.mat".
    GameObject& gameObject = scene.CreateGameObject("text");
    auto& text = scene.AddComponent<GUIText>(gameObject, ClassID::GUIText);
    // Has to exist before the script runs, to catch the message logged on the way.
    LogCapture log;
    const FixtureCase cases[] = {{"null", 1}};
    ExpectFixtureCases(cases, Results("NoMaterial", {Scripting::GetManagedWrapper(&text)}));
    // Compares the whole log, so a second message would fail the test as well as a missing one.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Couldn't load default font!"});
    EXPECT_EQ(text.GetMaterial(), nullptr);
}

TEST_F(GUIElementBindingTest, TextureSettingsRoundTripAndTheBorderIsACopy)
{
    GameObject& gameObject = scene.CreateGameObject("texture");
    auto& texture = scene.AddComponent<GUITexture>(gameObject, ClassID::GUITexture);
    // The four borders are given different numbers, so that two swapped edges would show.
    const FixtureCase cases[] = {
        {"default colour", 0.5}, {"colour set", 0.25},
        {"inset x", -8},         {"inset height", 8},
        {"no texture", 1},       {"border left", 1},
        {"border right", 2},     {"border top", 3},
        {"border bottom", 4},    {"a changed copy leaves the element", 1},
    };
    ExpectFixtureCases(cases, Results("TextureSettings", {Scripting::GetManagedWrapper(&texture)}));
    // The script has changed its copy of the border by now; the component still holds the 1 and
    // the 4 that were assigned.
    EXPECT_EQ(texture.GetLeftBorder(), 1);
    EXPECT_EQ(texture.GetBottomBorder(), 4);
}

TEST_F(GUIElementBindingTest, MissingOffsetsAndUnboundElementsAreRefused)
{
    GameObject& gameObject = scene.CreateGameObject("texture");
    auto& texture = scene.AddComponent<GUITexture>(gameObject, ClassID::GUITexture);
    // Four known values to compare with later: had the refused assignment written anything, the
    // left border would no longer be 5.
    texture.SetBorders(5, 6, 7, 8);
    // Made as a bare managed object, without a native text behind it, so calls on it have no
    // component to reach.
    ScriptingObjectPtr unboundText = NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "GUIText"));
    // The first two come from the bindings with their full message, the next two are compared by
    // type, and the last call raises nothing.
    const std::vector<std::string> expected = {
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
        "NullReferenceException",
        "NullReferenceException",
        "none",
    };
    std::vector<std::string> texts =
        FixtureTexts(Results("Refusals", {unboundText, Scripting::GetManagedWrapper(&texture)}));
    // The null-object message is the runtime's; only the exception's type matters here.
    for (size_t i = 2; i < 4 && i < texts.size(); ++i)
        texts[i] = texts[i].substr(0, texts[i].find(':'));
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(texture.GetLeftBorder(), 5) << "a refused border changes nothing";
}

// Without a camera the element is placed on the whole screen.
TEST_F(GUIElementBindingTest, WithoutACameraTheScreenIsTheCameraRectangle)
{
    CreateScreenManager();
    GetScreenManager()->SetResolutionImmediate(400, 200, false, 0);
    // The expected numbers use the size that the manager reports, not the one asked for, so they
    // hold even if the two differ.
    const int32_t width = GetScreenManager()->GetWidth();
    const int32_t height = GetScreenManager()->GetHeight();
    GameObject& gameObject = scene.CreateGameObject("texture");
    // The position is a fraction of the screen, here its centre. With a scale of 0 the size comes
    // from the pixel inset alone: on a 400 by 200 screen the rectangle is (190, 95, 20, 10).
    gameObject.GetTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0));
    gameObject.GetTransform()->SetLocalScale(Vector3f(0, 0, 1));
    auto& texture = scene.AddComponent<GUITexture>(gameObject, ClassID::GUITexture);
    texture.SetPixelInset(Rectf{-10, -5, 20, 10});
    // Half a pixel inside the right edge: at a width of 400 the edge is at 210 and the point at
    // 209.5.
    float x = width * 0.5f + 9.5f;
    float y = height * 0.5f;
    const FixtureCase cases[] = {
        {"x", width * 0.5 - 10}, {"y", height * 0.5 - 5}, {"width", 20},
        {"height", 10},          {"hit inside", 1},       {"hit with a null camera", 1},
    };
    ExpectFixtureCases(cases, Results("ScreenRects", {Scripting::GetManagedWrapper(&texture), &x, &y}));
    // Exactly on the right edge, which no longer belongs to the rectangle; the left edge plus the
    // width is the first x outside.
    x = width * 0.5f + 10.0f;
    const FixtureCase outside[] = {
        {"x", width * 0.5 - 10}, {"y", height * 0.5 - 5}, {"width", 20},
        {"height", 10},          {"right edge out", 0},   {"right edge out, null camera", 0},
    };
    ExpectFixtureCases(outside, Results("ScreenRects", {Scripting::GetManagedWrapper(&texture), &x, &y}));
    DestroyScreenManager();
}

TEST_F(GUIElementBindingTest, ScriptsMakeFontsAndReplaceTheirCharacterRecords)
{
    // The rows follow one font through its life: new and empty, then with one record, then cleared
    // by an empty array. The last two rows show that clearing also removes the character and not
    // just the count.
    const FixtureCase cases[] = {
        {"named", 1},
        {"not dynamic", 0},
        {"no records at first", 0},
        {"one record", 1},
        {"index", 65},
        {"width", 9.5},
        {"uv x", 0.5},
        {"vert height", -10},
        {"flipped", 1},
        {"has the recorded character", 1},
        {"lacks another", 0},
        {"an empty array clears", 0},
        {"then lacks it", 0},
    };
    ExpectFixtureCases(cases, Results("FontRecords"));
}
TEST_F(GUIElementBindingTest, TheTextGeneratorFitsPlacesAndCopiesItsResult)
{
    Font* font = LoadDynamicDejaVu();
    ASSERT_NE(font, nullptr);
    // With four vertices a position, 24 make six positions: five characters and the end of the
    // text.
    const FixtureCase cases[] = {
        {"mode 0 valid", 1},
        {"four vertices a position, the end's too", 24},
        {"a cursor per position", 1},
        {"one line", 1},
        {"a short array takes its length", 1},
        {"y up: below the top", 1},
        {"mode 4 valid", 1},
        {"mode 4 grew and stayed inside", 1},
    };
    void* arguments[] = {Scripting::GetManagedWrapper(font)};
    // The generator's methods are in a script class of their own, so the fixture's Call helper,
    // which looks up ElementFixtures, does not serve here.
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "GeneratorFixtures", "Generate", arguments)));
    DestroyFont(font);
}

TEST_F(GUIElementBindingTest, TheGeneratorFitsDynamicFontsUpToItsCeilingAndPlacesByAnchorAndPivot)
{
    Font* font = LoadDynamicDejaVu();
    ASSERT_NE(font, nullptr);
    // The fitting rows compare the modes with one another rather than with fixed sizes. The pivot
    // rows are distances: moving the pivot shifts the text left by the full width, 200, and up by
    // the full height, 100.
    const FixtureCase cases[] = {
        {"best fit valid", 1},
        {"shrink valid", 1},
        {"both end at the largest size that fits", 1},
        {"grow valid", 1},
        {"grow keeps what the best fit keeps", 1},
        {"nothing fits: invalid", 0},
        {"no vertices", 0},
        {"no characters", 0},
        {"no lines", 0},
        {"grown to the ceiling: valid", 1},
        {"kept at 1000", 1},
        {"at the ceiling", 1},
        {"a short rectangle puts anchor 7 at anchor 1", 1},
        {"with room anchor 7 is lower", 1},
        {"pivot x: left by the width", -200},
        {"pivot y: up by the height", 100},
    };
    void* arguments[] = {Scripting::GetManagedWrapper(font)};
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "GeneratorFixtures", "Fitting", arguments)));
    DestroyFont(font);
}

// A stored font has fixed glyphs and cannot be drawn at another size, so the modes that would fit
// the text have to lay it out like mode 0.
TEST_F(GUIElementBindingTest, OnAStoredFontTheUnboundedModeMeasuresAndFittingActsAsKeeping)
{
    StoredFont stored;
    stored.fontSize = 10.0f;
    // One line of text is as high as this spacing, which is the 12 expected for the extents below.
    stored.lineSpacing = 12.0f;
    stored.ascent = 8.0f;
    // Codes 32 to 126, the printable ASCII characters, each with the same size, so that widths are
    // easy to count.
    for (uint32_t code = 32; code < 127; ++code)
    {
        StoredCharacter character;
        character.index = code;
        character.uv = Rectf{0.0f, 0.0f, 0.1f, 0.1f};
        character.vert = Rectf{0.0f, 0.0f, 5.0f, 9.0f};
        // The advance of each character: the expected width of 25 is five characters of 5.
        character.width = 5.0f;
        stored.characters.push_back(character);
    }
    Font* font = LoadStoredFont(stored);
    ASSERT_NE(font, nullptr);
    const FixtureCase cases[] = {
        {"mode 1 valid", 1},     {"extents: the text's width", 25}, {"extents: its height", 12},
        {"mode 2 lays out", 1},  {"at the size asked for", 1},      {"mode 2 as mode 0", 1},
        {"mode 3 as mode 0", 1}, {"mode 4 as mode 0", 1},
    };
    void* arguments[] = {Scripting::GetManagedWrapper(font)};
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "GeneratorFixtures", "StoredFont", arguments)));
    DestroyFont(font);
}

TEST_F(GUIElementBindingTest, AGeneratorWithoutItsResultIsRefusedAndNoFontLaysNothingOut)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    // The first three calls reach the native side without a result behind the object and are
    // refused. The last two entries are the case without a font: no exception and a count of 0.
    const std::vector<std::string> expected = {
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
        "NullReferenceException: GetRef",
        "none",
        "0",
    };
    EXPECT_EQ(FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(
                  CallStaticMethod(klass, "GeneratorFixtures", "Refusals", nullptr))),
              expected);
    // The sizes have to agree with the native records, since the generator copies its results into
    // managed arrays.
    const FixtureCase sizes[] = {{"vertex", 24}, {"character", 12}, {"line", 8}, {"font character", 52}};
    ExpectFixtureCases(sizes, reinterpret_cast<ScriptingArrayPtr>(
                                  CallStaticMethod(klass, "GeneratorFixtures", "Sizes", nullptr)));
}

// Does for the class GeneratorFixtures what Results does for ElementFixtures; the tests below use
// it to save the lookup and the cast.
ScriptingArrayPtr GeneratorFixture(const char* method, std::vector<void*> arguments = {})
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    return reinterpret_cast<ScriptingArrayPtr>(
        CallStaticMethod(klass, "GeneratorFixtures", method, arguments.empty() ? nullptr : arguments.data()));
}

TEST_F(GUIElementBindingTest, AnEqualPopulateRegeneratesNothingUntilInvalidated)
{
    Font* font = LoadDynamicDejaVu();
    ASSERT_NE(font, nullptr);
    // A 1 stands for a regenerated layout and a 0 for one kept. Colours are compared as bytes, so
    // a change too small to alter the byte counts as no change.
    const FixtureCase cases[] = {
        {"first populate", 1},   {"the same again: nothing regenerated", 0},
        {"the lists kept", 1},   {"a colour within the same byte: nothing", 0},
        {"after Invalidate", 1}, {"another text", 1},
        {"another colour", 1},
    };
    ExpectFixtureCases(cases, GeneratorFixture("Caching", {Scripting::GetManagedWrapper(font)}));
    DestroyFont(font);
}

TEST_F(GUIElementBindingTest, AFontThatIsNotDynamicLosesSizeStyleAndFittingWithAWarning)
{
    // Not dynamic and without any characters: the test is about the settings being dropped, not
    // about the glyphs.
    StoredFont stored;
    stored.fontSize = 10.0f;
    stored.lineSpacing = 12.0f;
    Font* font = LoadStoredFont(stored);
    ASSERT_NE(font, nullptr);
    LogCapture log;
    // The size and the style come back as 0, the defaults, and the text is still laid out.
    const FixtureCase cases[] = {
        {"size 14: 0", 0}, {"bold: plain", 0}, {"best fit: kept", 0}, {"laid out", 1}};
    ExpectFixtureCases(cases, GeneratorFixture("StaticFontSettings", {Scripting::GetManagedWrapper(font)}));
    const std::string size = "Font size and style overrides are only supported for dynamic fonts.";
    const std::string fit = "Fitting the text by its size is only supported for dynamic fonts.";
    // The whole log in order: size before fitting, and the pair twice, so a repeated request warns
    // again instead of staying silent.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{size, fit, size, fit}));
    DestroyFont(font);
}

TEST_F(GUIElementBindingTest, TheGeneratorsListsAreReadOnlyAndKeepToTheirCount)
{
    const std::vector<std::string> texts = FixtureTexts(GeneratorFixture("Lists"));
    // An ASSERT, since the lines below index up to the ninth text and would read past a shorter
    // list.
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0], "NotSupportedException: The text generator's lists are read-only");
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], "-1 1 False") << "only the first count elements are searched";
    // The runtime appends the parameter's name to the message.
    const std::string outside = "ArgumentOutOfRangeException: Index 2 is outside the list of 2 elements";
    // Compares just the beginning, which leaves room for what the runtime appends.
    EXPECT_EQ(texts[3].substr(0, outside.size()), outside);
    const std::string below = "ArgumentOutOfRangeException: Index -1 is outside the list of 2 elements";
    EXPECT_EQ(texts[4].substr(0, below.size()), below);
    // The capacity doubles from 4 to 8, which is still less than 9, and then to 16.
    EXPECT_EQ(texts[5], "16 1") << "doubled from 4 past 9, contents kept";
    // From 1 the doubling passes 2 and ends at 4.
    EXPECT_EQ(texts[6], "4") << "doubled from 1";
    EXPECT_EQ(texts[7], "1 1 0") << "a smaller capacity lowers the count";
    EXPECT_EQ(texts[8], "InvalidOperationException: The list counts 5 elements but holds 1");
}

// The native copies of the vertex list, counted by stand-ins.
int g_VertexCountCalls = 0;
// Both counters are process-wide and no test resets them; they start at 0 because each test has a
// process of its own.
int g_VertexCopies = 0;
const ScriptingClassCalls kCountedGenerator("VexelEngine.TextGenerator");
const ScriptingInternalCall kCountedGeneratorCalls[] = {
    kCountedGenerator.Call(
        "get_vertexCount", +[](ScriptingObjectPtr) -> int32_t { return ++g_VertexCountCalls, 8; }),
    kCountedGenerator.Call(
        "GetVerts", +[](ScriptingObjectPtr, ScriptingArrayPtr) { ++g_VertexCopies; }),
};

// Replaces the two native calls behind the vertex list with counting ones and leaves the other
// bindings as they are.
class CountedGeneratorTest : public GUIElementBindingTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kCountedGeneratorCalls); }
};

TEST_F(CountedGeneratorTest, TheVertexListIsCopiedOnItsFirstReadAfterAPopulateOnly)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "GeneratorFixtures");
    // Reads the list once through the script and unboxes the number that comes back, so the
    // counters can be checked between two reads.
    auto vertices = [&]
    {
        ScriptingObjectPtr boxed = CallStaticMethod(klass, "GeneratorFixtures", "LazyVertices", nullptr);
        return UnboxScriptingInt32(boxed);
    };
    CallStaticMethod(klass, "GeneratorFixtures", "LazyPopulate", nullptr);
    // The sum is enough: the counters only rise, so 0 means that neither call was made.
    EXPECT_EQ(g_VertexCountCalls + g_VertexCopies, 0) << "populating copies nothing";
    EXPECT_EQ(vertices(), 8);
    EXPECT_EQ(vertices(), 8);
    // Two reads but one native call each: the second read was answered from the list already
    // copied.
    EXPECT_EQ(g_VertexCountCalls, 1);
    EXPECT_EQ(g_VertexCopies, 1);
    CallStaticMethod(klass, "GeneratorFixtures", "LazyPopulate", nullptr);
    EXPECT_EQ(vertices(), 8);
    // The second populate made the old copy stale, so the read after it copied once more.
    EXPECT_EQ(g_VertexCopies, 2);
}

TEST_F(GUIElementBindingTest, FontsEstimateVerticesAndCallOnlyTheirOwnRebuildCallbacks)
{
    // Compares all five texts at once, so an entry too many or too few fails as well as a wrong
    // one.
    EXPECT_EQ(FixtureTexts(reinterpret_cast<ScriptingArrayPtr>(Call("FontCallbacks"))),
              (std::vector<std::string>{"4 24", "[]", "12", "2", "o"}));
}

// The size and style of each font request, as the stand-ins receive them.
std::vector<std::pair<int32_t, int32_t>> g_FontRequests;
const ScriptingClassCalls kRecordedFont("VexelEngine.Font");
const ScriptingInternalCall kRecordedFontCalls[] = {
    kRecordedFont.Call(
        "RequestCharactersInTexture", +[](ScriptingObjectPtr, ScriptingStringPtr, int32_t size, int32_t style)
                                      { g_FontRequests.emplace_back(size, style); }),
    kRecordedFont.Call(
        "GetCharacterInfo",
        +[](ScriptingObjectPtr, uint16_t, void*, int32_t size, int32_t style) -> MonoBoolean
        {
            // Notes the size and the style and leaves the record untouched; the false below tells
            // the script that there is no such character.
            g_FontRequests.emplace_back(size, style);
            return false;
        }),
};

// Swaps the two font calls for recording ones, so the arguments can be seen without a font to
// serve them.
class RecordedFontTest : public GUIElementBindingTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kRecordedFontCalls); }
};

TEST_F(RecordedFontTest, TheShortRequestFormsPassSizeAndStyleZero)
{
    Call("ShortFontRequests");
    // The size and the style that a short form leaves out arrive as 0: with neither given the pair
    // is {0, 0}, with size 12 alone it is {12, 0}. Each pair comes twice, and the order is checked
    // too.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {12, 0}, {0, 0}, {12, 0}};
    EXPECT_EQ(g_FontRequests, expected);
}

// One script GUI callback's worth of state for an event of the type over (0, 0, 100, 100).
class ScriptWindowTest : public GUIElementBindingTest
{
protected:
    // The base runs first: the GUI state is created in a process where the object model and the
    // scripts are already up.
    void SetUp() override
    {
        GUIElementBindingTest::SetUp();
        CreateIMGUIState();
        // The hot control is kept in the persistent state, apart from the state just created, so
        // it is cleared by itself.
        GetGUIPersistentState().hotControl = 0;
    }
    void TearDown() override
    {
        // Goes before the base's teardown, in the reverse order of SetUp.
        DestroyIMGUIState();
        GUIElementBindingTest::TearDown();
    }

    // Runs one script method as a GUI pass for the event type. The event, the clip and the OnGUI
    // bracket are opened in that order and closed in reverse, so a method that leaves them
    // balanced can be followed by another pass.
    ScriptingArrayPtr InPass(int32_t type, const char* method)
    {
        IMGUIState& state = *GetIMGUIState();
        InputEvent event;
        event.type = type;
        // Has to come first, since the clip calls below work on the state's current event and not
        // on the local one.
        state.SetCurrentEvent(event);
        state.clip.BeginFrame(state.GetCurrentEvent());
        // Makes the clip area 100 by 100 at the origin with no scrolling, so window coordinates
        // and clip coordinates agree.
        state.clip.Push(state.GetCurrentEvent(), Rectf{0.0f, 0.0f, 100.0f, 100.0f}, Vector2f(0.0f, 0.0f),
                        Vector2f(0.0f, 0.0f), false);
        state.BeginOnGUI(list);
        ScriptingClassPtr klass = GetMonoManager().FindClass("IMGUIBindingTests", "WindowFixtures");
        ScriptingArrayPtr results =
            reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, "WindowFixtures", method, nullptr));
        // The result is kept and returned after the closing steps, so that the state is balanced
        // before any check looks at it.
        state.EndOnGUI();
        state.clip.Pop(state.GetCurrentEvent());
        state.clip.EndFrame(state.GetCurrentEvent());
        return results;
    }

    // The event type of the layout pass, in which the tests below run their script methods.
    static constexpr int32_t kLayout = 8;
    // Lives as long as the fixture, so it is still there when the pass that was begun with it
    // ends.
    ObjectGUIState list;
};

TEST_F(ScriptWindowTest, AScriptWindowPassRunsTheBodiesAndTheLayoutReadsTheirRectangles)
{
    LogCapture log;
    // The bounds begin at (10, 5) and end at 10 + 50 = 60 and 5 + 55 = 60, the rectangle around
    // the windows of the pass.
    const FixtureCase cases[] = {
        {"first window's x", 10},
        {"first window's height", 40},
        {"no modal window", 0},
        {"both bodies ran", 2},
        {"each once", 1},
        {"bounds x", 10},
        {"bounds y", 5},
        {"bounds width", 50},
        {"bounds height", 55},
        {"window rectangle", 20},
        {"unknown window", 0},
        {"the window not asked for is gone", 0},
        {"moved", 0},
    };
    ExpectFixtureCases(cases, InPass(kLayout, "LayoutPass"));
    // Counts one message instead of comparing the whole log, so other messages would not disturb
    // this check.
    EXPECT_EQ(log.Count("Dragwindow can only be called within a window callback"), 0)
        << "the bodies drag from inside their window";
}

TEST_F(ScriptWindowTest, ASecondModalWindowIsRefusedAndUnfocusingUnderItDoesNothing)
{
    LogCapture log;
    // The refused call hands back the rectangle it was given, told by its 7.
    const FixtureCase cases[] = {{"modal shown", 1}, {"refused: the caller's rectangle", 7}};
    ExpectFixtureCases(cases, InPass(kLayout, "ModalWindows"));
    EXPECT_EQ(log.Count("You cannot show two modal windows at once"), 1);
    // Stops the test here if the pass made no window state, since the next line reads through the
    // pointer.
    ASSERT_NE(GetIMGUIState()->windowState, nullptr);
    // The script also tries to take the focus away while the modal window is up; ID 3 still has it
    // afterwards.
    EXPECT_EQ(GetIMGUIState()->windowState->focusedWindowID, 3) << "the modal window keeps the focus";
}

TEST_F(ScriptWindowTest, DraggingOutsideAWindowIsReported)
{
    LogCapture log;
    // The results are not needed: the effect to test is the log message.
    InPass(kLayout, "DragOutside");
    EXPECT_EQ(log.Count("Dragwindow can only be called within a window callback"), 1);
}

TEST_F(ScriptWindowTest, SettingsSkinsAndTheTextFieldInputFlag)
{
    // The base fixture has no input manager. Without one the binding's setter does nothing and its
    // getter answers false, so the row for the flag being set would fail.
    auto* input = static_cast<InputManager*>(
        CreateObjectOfClass(ClassID::InputManager, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(input, nullptr);
    SetManagerPtrInContext(kInputManagerIndex, input);
    // The flag is written twice, on and then off, so each row can come only from the write before
    // it; the 2 is the constant of GetCursorFlashSpeed.
    const FixtureCase cases[] = {
        {"cursor flash speed", 2},
        {"text-field input set", 1},
        {"text-field input cleared", 0},
        {"an empty skin slot", 1},
    };
    ExpectFixtureCases(cases, InPass(kLayout, "Settings"));
    // Asks the manager directly, past the script's getter.
    EXPECT_FALSE(input->GetTextFieldInput()) << "the script's last write reached the input manager";
    // Taken out of the context before it is deleted, so that nothing can find a pointer to a dead
    // object there.
    SetManagerPtrInContext(kInputManagerIndex, nullptr);
    DeleteObject(input);
}
} // namespace
