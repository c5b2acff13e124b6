Shader "Vexel/Scenery Layer" {
Properties {
    _MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
    _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Pass {
        Cull Off
        Lighting Off
        ZWrite Off
        Blend SrcAlpha OneMinusSrcAlpha
        Program "vp" {
            SubProgram "gles3 " {
"!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // The material's texture offset scrolls the layer; the texture repeats across.
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform lowp vec4 _Color;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    // Across the texture repeats; up and down it stops at its edge rows' centres, so that the
    // quad's top and bottom rows do not blend in the texels of the opposite edge.
    highp float edge = 0.5 * _MainTex_TexelSize.y;
    _glesFragColor = texture(_MainTex, vec2(uv.x, clamp(uv.y, edge, 1.0 - edge))) * _Color;
}
#endif"
            }
        }
        Program "fp" {
            SubProgram "gles3 " { "!!GLES3" SetTexture 0 [_MainTex] 2D 0 }
        }
    }
}
Fallback Off
}
