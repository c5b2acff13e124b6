#pragma once

// Canvas scenes built in code for the canvas UI's tests and benchmarks: canvases with their
// rect transforms, UI renderers carrying quads, and a canvas material of the tests' own.

#include <string>
#include <vector>

#include "Runtime/Core/GUI/UIVertex.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIRenderer.h"

// Colour times texture, stencil over "_Stencil"/"_StencilOp", colour mask and depth compare
// from properties, alpha blended: what the canvas expects of its shaders.
inline constexpr const char kCanvasTestShader[] = R"(Shader "Tests/Canvas" {
Properties {
    _MainTex ("Base", 2D) = "white" { }
    _Stencil ("Stencil", Float) = 0
    _StencilOp ("Stencil operation", Float) = 0
    _StencilComp ("Stencil compare", Float) = 8
    _ColorMask ("Colour mask", Float) = 15
}
SubShader {
    Tags { "Queue" = "Transparent" }
    Pass {
        Cull Off ZWrite Off Lighting Off
        ZTest [vexel_GUIZTestMode]
        Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] ReadMask 255 WriteMask 255 }
        ColorMask [_ColorMask]
        Blend SrcAlpha OneMinusSrcAlpha
        BindChannels { Bind "vertex", vertex Bind "color", color Bind "texcoord", texcoord }
        SetTexture [_MainTex] { combine texture * primary }
    }
}
})";

// A test component that records "OnRectTransformDimensionsChange <name>" and
// "OnRectTransformRemoved <name>" in SceneEvents().
constexpr int32_t kRectListenerClassID = ClassID::ParticleAnimator;
void InstallUITestClasses();

// Four vertices around the rectangle, counter-clockwise from the lower left.
std::vector<UIVertex> MakeQuad(float x, float y, float width, float height, uint32_t rgba = 0xFFFFFFFFu);

class Texture2D;

// A 4 x 4 RGBA texture, destroyed with the builder.
Texture2D& NewTestTexture(SceneBuilder& builder);

class CanvasScene
{
public:
    CanvasScene() = default;
    ~CanvasScene();

    // A canvas on a game object of its own (with a rect transform unless told not to).
    UI::Canvas& AddCanvas(const char* name, GameObject* parent = nullptr,
                          int32_t renderMode = UI::kRenderModeScreenOverlay, bool withRectTransform = true);
    // A renderer with one quad under `parent`.
    UI::UIRenderer& AddRenderer(const char* name, GameObject& parent, const Rectf& quad,
                                Material* material = nullptr, bool isMask = false);
    // The canvas material of the tests (hidden, destroyed with the scene).
    Material& CanvasMaterial();
    Material& NewCanvasMaterial();

    SceneBuilder& Builder() { return m_Builder; }
    GameObject& ObjectOf(const Component& component) { return component.GetGameObject(); }

    // The entries of the list by the names of the renderers they hold ("M(open)",
    // "M(close)", "placeholder").
    std::vector<std::string> DescribeEntries(UI::Canvas& canvas) const;

private:
    SceneBuilder m_Builder;
    std::vector<std::pair<const UI::UIRenderer*, std::string>> m_Names;
    Material* m_Material = nullptr;
};
