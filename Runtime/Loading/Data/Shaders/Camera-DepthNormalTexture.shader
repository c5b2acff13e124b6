Shader "Hidden/Camera-DepthNormalTexture" {
Properties {
    _MainTex ("", 2D) = "white" {}
    _Cutoff ("", Float) = 0.5
    _Color ("", Color) = (1, 1, 1, 1)
}
// Objects drawn by replacement on "RenderType": the view-space normal stereographically
// projected into r and g, the linear depth (0 at the camera, 1 at the far plane) in b and a;
// cut-out ones through their texture's alpha test.
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
varying highp vec4 normalAndDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 normalAndDepth;
void main() {
    highp vec3 view = normalize(normalAndDepth.xyz);
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 encoded = fract(vec2(1.0, 255.0) * min(normalAndDepth.w, 0.999));
    encoded -= encoded.yy * vec2(1.0 / 255.0, 0.0);
    gl_FragColor = vec4(normal, encoded);
}
#endif"
            }
            SubProgram "gles3 " {
"!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec4 normalAndDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 normalAndDepth;
out lowp vec4 _glesFragColor;
void main() {
    highp vec3 view = normalize(normalAndDepth.xyz);
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 encoded = fract(vec2(1.0, 255.0) * min(normalAndDepth.w, 0.999));
    encoded -= encoded.yy * vec2(1.0 / 255.0, 0.0);
    _glesFragColor = vec4(normal, encoded);
}
#endif"
            }
        }
        Program "fp" {
            SubProgram "gles " { "!!GLES" }
            SubProgram "gles3 " { "!!GLES3" }
        }
    }
}
SubShader {
    Tags { "RenderType"="TransparentCutout" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _MainTex_ST;
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
attribute mediump vec4 _glesMultiTexCoord0;
varying mediump vec2 uv;
varying highp vec4 normalAndDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying mediump vec2 uv;
varying highp vec4 normalAndDepth;
void main() {
    if (texture2D(_MainTex, uv).a * _Color.a - _Cutoff < 0.0)
        discard;
    highp vec3 view = normalize(normalAndDepth.xyz);
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 encoded = fract(vec2(1.0, 255.0) * min(normalAndDepth.w, 0.999));
    encoded -= encoded.yy * vec2(1.0 / 255.0, 0.0);
    gl_FragColor = vec4(normal, encoded);
}
#endif"
            }
            SubProgram "gles3 " {
"!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _MainTex_ST;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
in mediump vec4 _glesMultiTexCoord0;
out mediump vec2 uv;
out highp vec4 normalAndDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normalAndDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    normalAndDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
    uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
in mediump vec2 uv;
in highp vec4 normalAndDepth;
out lowp vec4 _glesFragColor;
void main() {
    if (texture(_MainTex, uv).a * _Color.a - _Cutoff < 0.0)
        discard;
    highp vec3 view = normalize(normalAndDepth.xyz);
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 encoded = fract(vec2(1.0, 255.0) * min(normalAndDepth.w, 0.999));
    encoded -= encoded.yy * vec2(1.0 / 255.0, 0.0);
    _glesFragColor = vec4(normal, encoded);
}
#endif"
            }
        }
        Program "fp" {
            SubProgram "gles " { "!!GLES" }
            SubProgram "gles3 " { "!!GLES3" }
        }
    }
}
Fallback Off
}
