// The repaint of 100 native GUI buttons (a nine-sliced background and a text each: 200 draws)
// on the null device, beside its peer in one run:
// - BM_Repaint100Buttons: one repaint event through the GUI: each button takes its control ID,
//   picks its style state, places its content, looks its text up in the generator cache and
//   draws background and text with the clip set;
// - BM_Repaint100Buttons/Direct: the same 200 quads and cached texts drawn by direct device
//   calls from rectangles and text offsets computed beforehand.
// Goal: the GUI at most 1.5 times the direct draws. Both print the draws of one repaint.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/IMGUI/ObjectGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Times one repaint of a button grid in two ways: through DoButton with its per-control work, and
// as bare draws of geometry worked out in advance. Both benchmarks share one Environment, built on
// first use, which holds the device, the style, the rectangles and contents, and the precomputed
// list. RepaintButtons and DrawButtonsDirectly open and close the same clip frame around their
// draws. Draw counts are differences of the null device's running counter, taken around one
// repaint outside the timed loop.
constexpr int kButtons = 100;
const Rectf kScreen{0.0f, 0.0f, 1024.0f, 768.0f};

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// What the direct peer draws for one button.
struct DirectButton
{
    Rectf background;
    // Borrowed from GetGeneratorForStyle; nothing here frees it.
    TextMeshGenerator* text = nullptr;
    Vector2f textOffset;
};

// The device is a member and is registered globally by address, so the object has to stay in place
// for as long as anything draws.
struct Environment
{
    Environment()
    {
        SetGfxDevice(&device);
        StartSceneRuntime(kFontTestRows);
        ShaderKit::CreateGlobalPropertySheet();
        CreateBuiltinResourceTables();
        CreatePathNamePersistentManager();
        // The remap has to be in place before anything is loaded from the built-in resource file,
        // as the button texture is below.
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        CreateIMGUIState();

        // The built-in skin's button: its background nine-sliced with 3-texel borders, the text
        // centred in the default font.
        Object* texture = GetBuiltinResourceTable().GetResource(ClassID::Texture2D, "GameSkin/button.png");
        style.normal.background = texture != nullptr ? texture->GetInstanceID() : 0;
        style.normal.textColor = ColorRGBAf{0.9f, 0.9f, 0.92f, 1.0f};
        style.border = RectOffset{3, 3, 3, 3};
        style.padding = RectOffset{6, 6, 3, 3};
        style.alignment = 4;
        style.textClipping = 1;
        for (int i = 0; i < kButtons; ++i)
        {
            // Ten columns 100 apart and ten rows 40 apart: button 23 lands at x = 10 + 3 * 100 =
            // 310, y = 10 + 2 * 40 = 90. The last one ends at (1000, 400), inside kScreen, so the
            // clip cuts no button.
            rects.push_back(Rectf{10.0f + static_cast<float>(i % 10) * 100.0f,
                                  10.0f + static_cast<float>(i / 10) * 40.0f, 90.0f, 30.0f});
            GUIContent content;
            content.text = UTF16String(("Button " + std::to_string(i)).c_str());
            contents.push_back(content);
        }
        // Comes last because it reads the style, rectangles and contents filled in above.
        MakeDirectButtons();
    }

    // Does once, untimed, the layout work for the peer: the content rectangle, the text generator
    // and the text's offset. The style values passed here are the ones DoButton gets through the
    // same style, so a change to the style after construction would leave this list stale.
    void MakeDirectButtons()
    {
        Font* font = GetStyleFont(style);
        for (int i = 0; i < kButtons; ++i)
        {
            DirectButton button;
            button.background = rects[i];
            const Rectf content = GetStyleContentRect(style, rects[i]);
            button.text = GetGeneratorForStyle(
                content, contents[i].text, nullptr, font, style.alignment, style.wordWrap, style.richText,
                ToColorRGBA32(style.normal.textColor), style.fontSize, style.fontStyle, style.imagePosition);
            // A button without a generator is left out altogether, background included, so the
            // list can be shorter than kButtons and the peer's draw count then drops with it.
            if (button.text == nullptr)
                continue;
            // The placement needs the size of the laid-out text, so the generator has to exist
            // first.
            const Vector2f size(button.text->GetTextWidth(), button.text->GetTextHeight());
            const StyleContentPlacement placed =
                PlaceStyleContent(content, Vector2f(0.0f, 0.0f), size, style.imagePosition, style.alignment,
                                  style.contentOffset);
            button.textOffset = button.text->GetRectAnchorOffset(placed.textRect);
            direct.push_back(button);
        }
    }

    // The cast holds because the device is a NullGfxDevice. The count keeps running across
    // repaints, so callers subtract an earlier reading.
    int32_t DrawCount() { return static_cast<NullDynamicVBO&>(device.GetDynamicVBO()).GetDrawCount(); }

    NullGfxDevice device;
    GUIStyle style;
    std::vector<Rectf> rects;
    std::vector<GUIContent> contents;
    std::vector<DirectButton> direct;
    ObjectGUIState controls;
};

Environment& GetEnvironment()
{
    // Built on the first call, which both benchmarks make before their timed loops, so the setup
    // is never part of a measurement.
    static Environment environment;
    return environment;
}

void RepaintButtons(Environment& e)
{
    IMGUIState& gui = *GetIMGUIState();
    InputEvent event;
    event.type = kGUIRepaint;
    // Left of and above the first button at (10, 10), so the mouse is over none of them.
    event.mousePosition = Vector2f(-100.0f, -100.0f);
    gui.SetCurrentEvent(event);
    // The clip calls take the event held by the GUI state, not the local one, so that the controls
    // see the event the clip works on.
    InputEvent& current = gui.GetCurrentEvent();
    gui.clip.BeginFrame(current);
    gui.clip.Push(current, kScreen, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    // The same control list is passed on every repaint, so later passes find the entries that the
    // first one made.
    gui.BeginOnGUI(e.controls);
    for (int i = 0; i < kButtons; ++i)
        benchmark::DoNotOptimize(DoButton(gui, e.rects[i], e.contents[i], e.style));
    gui.EndOnGUI();
    gui.clip.Pop(current);
    gui.clip.EndFrame(current);
}

// Draws the precomputed list with the clip set once, without control IDs, style choice or
// generator lookups. The caller resolves the textures and material beforehand and must pass none
// of them as null.
void DrawButtonsDirectly(Environment& e, Texture* background, Material* textMaterial, Texture* glyphs)
{
    IMGUIState& gui = *GetIMGUIState();
    InputEvent event;
    event.type = kGUIRepaint;
    gui.SetCurrentEvent(event);
    InputEvent& current = gui.GetCurrentEvent();
    gui.clip.BeginFrame(current);
    gui.clip.Push(current, kScreen, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
    SetGUIClipRect(kScreen);
    FastPropertyName colour;
    colour.Init("_Color");
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    // The text colour was already given to the generators, so the material gets plain white.
    // Colour and glyph texture are the same for all texts and are set once per repaint, not per
    // button.
    textMaterial->SetColor(colour, ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    textMaterial->SetTexture(mainTex, glyphs);
    GfxDevice& device = e.device;
    // Each text's translation is applied to this saved matrix, not to the device's current one;
    // otherwise the offsets would add up from button to button.
    const Matrix4x4f view = device.GetViewMatrix();
    for (const DirectButton& button : e.direct)
    {
        DrawStyleTexture(button.background, background, 3.0f, 3.0f, 3.0f, 3.0f, e.style.normal.textColor);
        Matrix4x4f translation;
        translation.SetTranslate(Vector3f(button.textOffset.x, button.textOffset.y, 0.0f));
        device.SetViewMatrix(view * translation);
        // The pass is set again for each text because a background is drawn between any two of
        // them. A null result skips the text but keeps the background.
        if (const VertexChannelMap* channels = textMaterial->SetPass(0))
            button.text->Render(*channels);
    }
    // Without this the last button's offset would stay in the view matrix and shift the next
    // repaint.
    device.SetViewMatrix(view);
    gui.clip.Pop(current);
    gui.clip.EndFrame(current);
}

void BM_Repaint100Buttons(benchmark::State& state)
{
    Environment& e = GetEnvironment();
    // An uncounted pass first, so that the counted and timed ones find the control entries already
    // made.
    RepaintButtons(e);
    const int32_t before = e.DrawCount();
    RepaintButtons(e);
    state.counters["draws"] = e.DrawCount() - before;
    for (auto _ : state)
        RepaintButtons(e);
}
BENCHMARK(BM_Repaint100Buttons);

void BM_Repaint100Buttons_Direct(benchmark::State& state)
{
    Environment& e = GetEnvironment();
    // Resolved once, ahead of the timed loop, so the peer pays for no lookups; the GUI benchmark
    // does its own inside each repaint.
    Texture* background = ResolveGUITexture(e.style.normal.background);
    Material* textMaterial = GetGUITextMaterial();
    Font* font = GetStyleFont(e.style);
    if (background == nullptr || textMaterial == nullptr || font == nullptr)
    {
        state.SkipWithError("no built-in resources");
        return;
    }
    Texture* glyphs = ResolveGUITexture(font->GetTexture().GetInstanceID());
    // This counted repaint also serves as the warm-up before the timed loop.
    const int32_t before = e.DrawCount();
    DrawButtonsDirectly(e, background, textMaterial, glyphs);
    state.counters["draws"] = e.DrawCount() - before;
    for (auto _ : state)
        DrawButtonsDirectly(e, background, textMaterial, glyphs);
}
BENCHMARK(BM_Repaint100Buttons_Direct)->Name("BM_Repaint100Buttons/Direct");
} // namespace
