Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
    // The light pre-pass's depth and normals in one texture: the view-space normal
    // stereographically projected into r and g, the linear depth (0 at the camera, 1 at the
    // far plane) in b and a.
    Pass {
        ZTest Always
        Cull Off
        ZWrite Off
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles3 " {
"!!GLES3#version 300 es
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
in highp vec4 _glesVertex;
in mediump vec4 _glesMultiTexCoord0;
out highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D _CameraNormalsTexture;
uniform highp mat4 _WorldToCamera;
uniform highp vec4 _ZBufferParams;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main() {
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    highp vec3 world = texture(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0;
    // The camera's frame looks along +z; view space along -z.
    highp vec3 view = normalize(mat3(_WorldToCamera) * world) * vec3(1.0, 1.0, -1.0);
    highp vec2 normal = view.xy / (view.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 encoded = fract(vec2(1.0, 255.0) * min(depth, 0.999));
    encoded -= encoded.yy * vec2(1.0 / 255.0, 0.0);
    _glesFragColor = vec4(normal, encoded);
}
#endif"
            }
        }
        Program "fp" {
            SubProgram "gles3 " { "!!GLES3" }
        }
    }
}
Fallback Off
}
