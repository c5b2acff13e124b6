/*
 * Holds shader sources as compile-time character arrays and gathers them in a list that a caller
 * can loop over. The large text is a raw string literal, so its quotes, line breaks, nested
 * comment marks and lines such as #ifdef, #warning and #line stay part of the text instead of
 * being acted on by the C++ preprocessor. A closing parenthesis directly followed by a double
 * quote ends that literal, so an edit must not put the two together inside the text. The small one
 * is an ordinary literal with escaped quotes.
 */
#pragma once

// Shader texts of our own that between them use every construct of the language: the
// parser's tests, its grammar-coverage test and its fuzz target start from them.

// Every statement, block, value form, combiner, program and parameter kind at least once.
inline constexpr const char kEverythingShader[] = R"(Shader "Fixtures/Everything" {
Properties {
    [HideInInspector] [Toggle] _F ("Float", Float) = 1
    _I ("Int", Int) = 2
    _C ("Color", Color) = (1, 1, 1, 1)
    _C3 ("Color3", Color) = (1, 0.5, 0)
    _FV ("Float vector", Float) = (1, 2, 3, 4)
    _V ("Vector", Vector) = (0, 0, 0, 1)
    _R ("Range", Range (0, 10)) = 5
    _MainTex ("Base", 2D) = "white" { }
    _Cube ("Cube", Cube) = "grey" { TexGen CubeReflect Matrix [_M] LightmapMode 3D }
    _Plain ("Plain", 3D) = "black"
}
CustomEditor "Editor"
Dependency "Base" = "Fixtures/Base"
/* Block comments /* nest */ and // line comments are skipped. */
Category {
    Tags { Queue = Transparent "RenderType" = "Opaque" }
    LOD 100 Name "cat" Lighting Off SeparateSpecular On AlphaToMask [_A2M] ZWrite On ZWrite Off
    ZTest Greater ZTest On ZTest Off
    Color (1, 1, 1, 1) Color (1, [_G], 0) Color [_Tint]
    ColorMaterial AmbientAndDiffuse ColorMask RGBA ColorMask Off ColorMask [_Mask]
    AlphaTest Greater [_Cutoff] AlphaTest On 0.5 AlphaTest Off
    Cull Back Cull [_Cull] Cull Off
    Blend SrcAlpha OneMinusSrcAlpha, One Zero Blend [_Src] [_Dst] Blend Off
    BlendOp Add, Max BlendOp [_Op]
    Offset 1, [_Units] GpuProgramID 3
    BindChannels { Bind "vertex", vertex Bind "normal", normal }
    Material { Ambient (1, 1, 1, 1) Diffuse [_Color] Specular (1, 1, 1) Emission (0, 0, 0, 0) Shininess [_Shininess] }
    Fog { Color (1, 1, 1, 1) Mode Linear Density 0.5 Range 1, [_FogEnd] }
    Stencil {
        Ref 1 ReadMask 255 WriteMask [_W] Comp Always CompFront [_CF] CompBack Never
        Pass Replace Fail Zero ZFail Keep PassFront Invert FailFront IncrSat ZFailFront DecrSat
        PassBack IncrWrap FailBack DecrWrap ZFailBack [_ZFB]
    }
    #warning this fixture is old
    Program "gp" { }
    SubShader {
        Tags { "LightMode" = "Vertex" }
        Pass {
            Name "Main"
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "SPOT" "FIXTURE_KEYWORD" }
                    Bind "vertex" Vertex
                    Float 0 [_F] Vector 1 [_V] Vector 2 [_C3] 3
                    ScalarInt 3 [_I] VectorInt 4 [_I2] 2 ScalarBool 5 [_B] VectorBool 6 [_B2] 2
                    Matrix 0 [_Object2World] Matrix 4 [_Rows] 3
                    ConstBuffer "cb" 64 BindCB "cb" 0 SetBuffer 0 [_Buffer]
                    SetTexture 0 [_MainTex] 2D 0 SetTexture 1 [_Cube] Cube SetTexture [_Plain] 3D
                    "!!GLES
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif"
                }
                SubProgram "d3d9 " { Keywords { "OTHER" } Float 0 [_F] "vs_2_0" }
                SubProgram { "!!GLES3" }
            }
            Program "fp" { SubProgram "gles " { "!!GLES" } }
            SetTexture [_MainTex]
            SetTexture [_Cube] { ConstantColor (1, 1, 1, 1) Combine texture * primary Double, texture Matrix [_M] }
            SetTexture [_A] { Combine texture Quad }
            SetTexture [_B] { Combine previous + texture, previous +- texture }
            SetTexture [_C] { Combine previous - texture, previous dot3 texture }
            SetTexture [_D] { Combine previous dot3rgba texture, previous lerp(texture) constant }
            SetTexture [_E] { Combine one - texture * primary + previous, texture alpha * primary + - previous }
            SetTexture [_F2] { Combine texture * primary - previous }
        }
        GrabPass { Tags { "A" = "B" } Name "grab" "_GrabTex" }
        UsePass "Other/PASS"
    }
}
#line 200
SubShader { Pass { } }
Fallback "Diffuse"
Fallback "Diffuse", 1
Fallback Off
}
)";

// No properties at all.
inline constexpr const char kSmallShader[] = "Shader \"Fixtures/Small\" { SubShader { Pass { Cull Off } } }";

// The arrays decay to pointers here, so their sizes are lost and a consumer must find the end of a
// text by its terminating zero; sizeof on kSmallShader itself would count that zero too. The full
// text comes first, at index 0, and the small one is at 1. The list is kept by hand: a text
// declared above but left out is not reached by a loop over this array. The length follows from
// the initialisers, so a range-based for or std::size takes in a new entry without further change.
inline constexpr const char* kShaderFixtures[] = {kEverythingShader, kSmallShader};
