// One light of the light pre-pass, added into the light buffer: the pixel's world position
// from the camera's depth texture along the ray to the far plane, its normal and specular
// power from the normals buffer, the light's colour, attenuation, cookie and shadow. The
// light buffer keeps (diffuse colour, specular) per pixel; without LIGHT_BUFFER_HDR it holds
// exp2(-light) and the passes multiply into it, so that it starts white.
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp float _LightAsQuad;
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // A quad's normals carry its corners' world points; a volume's vertices are its own.
    highp vec3 world = mix((_Object2World * _glesVertex).xyz, _glesNormal, _LightAsQuad);
    ray = world - _WorldSpaceCameraPos.xyz;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D _CameraNormalsTexture;
uniform highp sampler2D _LightTextureB0;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ScreenParams;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp vec4 _LightShadowData;
#if defined(SPOT)
uniform lowp sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
#endif
#if defined(SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
#if defined(SHADOWS_DEPTH)
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#endif
#if defined(SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#endif
in highp vec3 ray;
out lowp vec4 _glesFragColor;
// A distance from a point light, 0 to 1 of its range, kept in the four bytes of a texel.
highp float DecodeDistance(highp vec4 e) {
    return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}
void main() {
    highp vec2 uv = gl_FragCoord.xy * (_ScreenParams.zw - 1.0);
    highp float linearDepth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    // The ray scaled to reach the far plane.
    highp vec3 toFar = ray * (_ProjectionParams.z / dot(ray, _CameraToWorld[2].xyz));
    highp vec3 world = _WorldSpaceCameraPos.xyz + toFar * linearDepth;
    highp float eyeDepth = linearDepth * _ProjectionParams.z;
    lowp vec4 normalAndPower = texture(_CameraNormalsTexture, uv);
    highp vec3 normal = normalize(normalAndPower.rgb * 2.0 - 1.0);
#if defined(SPOT) || defined(POINT)
    highp vec3 away = world - _LightPos.xyz;
    highp vec3 toLight = -normalize(away);
    highp float attenuation = texture(_LightTextureB0, vec2(dot(away, away) * _LightPos.w)).a;
#else
    highp vec3 toLight = -_LightDir.xyz;
    highp float attenuation = 1.0;
#endif
#if defined(SPOT)
    highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= texture(_LightTexture0, cookie.xy / cookie.w + 0.5).a * step(0.0, cookie.w);
#endif
    highp float shadow = 1.0;
#if defined(SHADOWS_SCREEN)
    shadow = texture(_ShadowMapTexture, uv).r;
#endif
#if defined(SHADOWS_DEPTH)
    highp vec4 coord = _World2Shadow * vec4(world, 1.0);
    shadow = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, coord.xyz / coord.w));
    shadow = clamp(shadow + clamp(eyeDepth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
#endif
#if defined(SHADOWS_CUBE)
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float stored = DecodeDistance(texture(_ShadowMapTexture, fromLight));
    shadow = mix(_LightShadowData.x, 1.0, step(length(fromLight) * _LightPositionRange.w, stored + 0.01));
    shadow = clamp(shadow + clamp(eyeDepth * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);
#endif
    highp float diffuse = max(0.0, dot(normal, toLight));
    highp vec3 halfway = normalize(toLight - normalize(toFar));
    highp float specular = pow(max(0.0, dot(halfway, normal)), normalAndPower.a * 128.0) * diffuse;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    light *= attenuation * shadow;
#if defined(LIGHT_BUFFER_HDR)
    _glesFragColor = light;
#else
    _glesFragColor = exp2(-light);
#endif
}
#endif
