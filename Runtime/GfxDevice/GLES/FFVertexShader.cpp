/*
 * Writes the vertex shader text for a key, piece by piece, into one string. GenerateFFVertexShader
 * emits the declarations first, then the lighting helpers, then main, and hands parts of each to
 * the Write functions. Those functions test the key separately, so a name declared under one
 * condition must be used under the same or a narrower one; otherwise the text will not compile.
 * The order of the pieces matters too, because GLSL needs names declared before use and the fog
 * code reads a position written earlier in main.
 */
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// The lights the generated programs declare and evaluate.
constexpr int kFFEvaluatedLights = 4;

// Appends pieces; numbers in decimal.
class TextWriter
{
public:
    // Keeps a reference to the caller's string, which must outlive the writer.
    explicit TextWriter(core::string& text) : m_Text(text) {}
    TextWriter& operator<<(const char* piece)
    {
        m_Text += piece;
        return *this;
    }
    TextWriter& operator<<(int number)
    {
        m_Text += std::to_string(number).c_str();
        return *this;
    }

private:
    core::string& m_Text;
};

// Decides whether the modelview matrix and the eyePosition variable are written. It has to return
// true for each case whose text reads eyePosition: point and spot lights in WriteLights, and cube
// reflection in WriteTexCoord. One non-directional light among those encoded in the key is enough,
// even if it lies past the four evaluated.
bool UsesEyePosition(const FFProgramKey& key)
{
    const bool lighting = (key.flags & kFFKeyLighting) != 0;
    if (lighting && key.lightCount > 0 && (key.flags & kFFKeyAllLightsDirectional) == 0)
        return true;
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        if (key.texGen[unit] == kTexGenCubeReflect)
            return true;
    }
    return false;
}

// The diffuse argument is GLSL source pasted into computeLighting. When it is "vertexColor" it
// names that function's own parameter, which is why the vertex colour is passed down through the
// light functions. The text also reads _glesFrontMaterial, so the material uniforms must already
// be written.
void WriteLightingFunctions(TextWriter& out, const FFProgramKey& key, const char* diffuse)
{
    out << "struct LightSourceParameters {\n"
        << "    vec4 diffuse;\n"
        << "    vec4 position;\n"
        << "    vec3 spotDirection;\n"
        << "    vec4 atten;\n"
        << "};\n";
    out << "uniform vec4 glstate_lightmodel_ambient;\n";
    // Declares all four sets whatever the light count; WriteLights reads just those it evaluates.
    for (int j = 0; j < kFFEvaluatedLights; ++j)
    {
        out << "uniform vec4 vexel_LightColor" << j << ";\n";
        out << "uniform vec4 vexel_LightPosition" << j << ";\n";
        out << "uniform vec4 vexel_SpotDirection" << j << ";\n";
        out << "uniform vec4 vexel_LightAtten" << j << ";\n";
    }
    out << "uniform mat3 _glesNormalMatrix;\n";
    // Works on homogeneous points. With from.w at 1, a target with w of 1 gives the plain
    // difference, while w of 0 gives the target's xyz unchanged, as for a light at infinity.
    out << "\nvec3 direction(vec4 from, vec4 to)\n"
        << "{\n"
        << "    return (to.xyz * from.w - from.xyz * to.w);\n"
        << "}\n";
    out << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
           "vertexColor)\n"
        << "{\n"
        << "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
        << "    vec3 color = NdotL * " << diffuse << ".rgb * light.diffuse.rgb;\n";
    // The half vector uses a fixed view direction of +Z in eye space, so highlights do not depend
    // on the vertex position. Surfaces facing away from the light get none.
    if ((key.flags & kFFKeySpecular) != 0)
    {
        out << "    if (NdotL > 0.0)\n"
            << "    {\n"
            << "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
            << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
            << "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb "
               "* "
               "light.diffuse.rgb;\n"
            << "    }\n";
    }
    out << "    return color;\n"
        << "}\n";
    // The light's position is used directly as the direction towards it, without normalising, so
    // its length scales the diffuse term.
    out << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
        << "{\n"
        << "    vec3 dirToLight = light.position.xyz;\n"
        << "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
        << "}\n";
    // Shared by point and spot lights. The squared distance is taken before the vector is
    // normalised, since attenuation needs it: at distance 2 with atten.z of 0.25, att is 1 / (1 +
    // 0.25 * 4) = 0.5.
    const char* const kAttenuatedDirection = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                             "    float distSqr = dot(dirToLight, dirToLight);\n"
                                             "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                             "    dirToLight *= inversesqrt(distSqr);\n";
    out << "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
           "vertexColor)\n"
        << "{\n"
        << kAttenuatedDirection
        << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
        << "}\n";
    // The cone test compares against the direction from vertex to light, so spotDirection must
    // point back towards the light for rho to be positive. With rho 0.9, atten.x 0.8 and atten.y
    // 5, the factor is 0.1 * 5 = 0.5; at or below atten.x, with a positive atten.y, it is 0.
    out << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
           "vertexColor)\n"
        << "{\n"
        << kAttenuatedDirection << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
        << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
        << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
        << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), "
           "0.0, 1.0);\n"
        << "}\n";
}

// The order of the cases, cube first and then object generation, must match
// WriteTextureDeclarations, which picks the name and type of the output by the same tests.
void WriteTexCoord(TextWriter& out, const FFProgramKey& key, int j)
{
    if (key.IsCube(j))
    {
        // A cube unit without a matrix copies its coordinates: the matrix is declared only
        // for units that need it.
        if (key.NeedsTextureMatrix(j))
            out << "    v_texCoord" << j << " = vec3(glstate_matrix_texture" << j << " * _glesMultiTexCoord"
                << j << ");\n";
        else
            out << "    v_texCoord" << j << " = _glesMultiTexCoord" << j << ".xyz;\n";
        // The coordinates written just above serve as the normal here, then are overwritten by the
        // reflected vector.
        if (key.texGen[j] == kTexGenCubeReflect)
            out << "{\n"
                << "    vec3 n = v_texCoord" << j << ".xyz;\n"
                << "    v_texCoord" << j << " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                << "}\n";
    }
    else if (key.texGen[j] == kTexGenObject)
        out << "    v_texGenObjCoord" << j << " = (glstate_matrix_texture" << j << " * _glesMultiTexCoord"
            << j << ").xyzw;\n";
    else if (key.NeedsTextureMatrix(j))
    {
        // The full vec4 is kept in a temporary because the output has two components and a
        // projective matrix still needs w: (2, 4, 0, 2) becomes (1, 2).
        out << "    vec4 tmpTexCoord" << j << " = (glstate_matrix_texture" << j << " * _glesMultiTexCoord"
            << j << ").xyzw;\n";
        out << "    v_texCoord" << j << " = tmpTexCoord" << j;
        if (key.IsProjective(j))
            out << ".xy / tmpTexCoord" << j << ".w;\n";
        else
            out << ".xy;\n";
    }
    else
        out << "    v_texCoord" << j << " = _glesMultiTexCoord" << j << ".xy;\n";
}

// Writes a visibility factor and the fog colour already weighted by its complement. It reads
// gl_Position.z, so it must follow the position in main. In mode 2 a product of 1 gives exp2(-1) =
// 0.5; in mode 3 a product of 2 is squared to 4 and gives 0.0625.
void WriteFog(TextWriter& out, int fogMode)
{
    // Setting the factor's alpha to 1 makes the weighted fog colour's alpha 0, so fog adds nothing
    // to alpha.
    const char* const kExponentialTail =
        "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
        "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    switch (fogMode)
    {
    case 3:
        out << "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
            << "    _patchFog = _patchFog * _patchFog;\n"
            << kExponentialTail;
        break;
    case 2:
        out << "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" << kExponentialTail;
        break;
    case 1:
        out << "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, "
               "1.0)); "
               "_glesFogVar.a = 1.0;\n"
            << "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
        break;
    // Mode 0 writes nothing, matching the caller, which declares the fog names just for modes
    // above 0.
    default:
        break;
    }
}

// Builds v_color from emission and ambient plus each light's clamped share. Alpha comes from the
// diffuse source alone, so lights do not change it.
void WriteLights(TextWriter& out, const FFProgramKey& key, const char* emission, const char* ambient,
                 const char* diffuse)
{
    out << "    vec3 color        = " << emission << ".rgb + " << ambient
        << ".rgb * _glesLightModel.ambient.rgb;\n";
    if (key.lightCount > 0)
    {
        out << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        // The key's count can be as high as 255, but uniforms exist for four lights: a key with 6
        // lights evaluates light0 to light3.
        const int lights = std::min<int>(key.lightCount, kFFEvaluatedLights);
        for (int j = 0; j < lights; ++j)
        {
            out << "    LightSourceParameters light" << j << ";\n";
            out << "    light" << j << ".diffuse = vexel_LightColor" << j << ";\n";
            out << "    light" << j << ".position = vexel_LightPosition" << j << ";\n";
            out << "    light" << j << ".spotDirection = vexel_SpotDirection" << j << ".xyz;\n";
            out << "    light" << j << ".atten = vexel_LightAtten" << j << ";\n";
            // Any type that is neither directional nor spot is treated as a point light.
            const int type = key.LightType(j);
            if (type == kFFLightDirectional)
                out << "    color += computeDirLight(light" << j << ", eyeNormal, vertexColor);\n";
            else if (type == kFFLightSpot)
                out << "    color += computeSpotLight(light" << j
                    << ", eyePosition, eyeNormal, vertexColor);\n";
            else
                out << "    color += computePointLight(light" << j
                    << ", eyePosition, eyeNormal, vertexColor);\n";
        }
    }
    out << "    float alpha = " << diffuse << ".a;\n";
    out << "    v_color = vec4(color, alpha);\n";
}
// Each unit's texture coordinate input and output, and the texture matrices of the units
// that need one (in a uniform block when the device uses blocks).
void WriteTextureDeclarations(TextWriter& out, const FFProgramKey& key, const char* inWord,
                              const char* outWord, const char* matrixPrefix, bool blocks)
{
    bool anyMatrix = false;
    for (int i = 0; i < key.unitCount; ++i)
    {
        out << inWord << (key.NeedsTextureMatrix(i) ? "highp" : "mediump") << " vec4 _glesMultiTexCoord" << i
            << ";\n";
        if (key.IsCube(i))
            out << outWord << "highp vec3 v_texCoord" << i << ";\n";
        else if (key.texGen[i] == kTexGenObject)
            out << outWord << "highp vec4 v_texGenObjCoord" << i << ";\n";
        else
            out << outWord << "mediump vec2 v_texCoord" << i << ";\n";
        anyMatrix = anyMatrix || key.NeedsTextureMatrix(i);
    }
    // GLSL does not allow an empty uniform block, so it is opened only when at least one unit has
    // a matrix to put in it.
    if (anyMatrix)
    {
        if (blocks)
            out << "uniform _ffUVTransform {\n";
        for (int k = 0; k < key.unitCount; ++k)
        {
            if (key.NeedsTextureMatrix(k))
                out << matrixPrefix << "glstate_matrix_texture" << k << ";\n";
        }
        if (blocks)
            out << "};\n";
    }
}
} // namespace

void GenerateFFVertexShader(core::string& text, const FFProgramKey& key, int version)
{
    text.clear();
    TextWriter out(text);
    const bool modern = version > 299;
    const char* const inWord = modern ? "in " : "attribute ";
    const char* const outWord = modern ? "out " : "varying ";
    const bool blocks = GetGraphicsCaps().gles.useUniformBlocksForFixedFunction;
    const bool eyePosition = UsesEyePosition(key);
    const bool lighting = (key.flags & kFFKeyLighting) != 0;
    // Inside a block the members go without their own uniform keyword; outside, each matrix is
    // declared as a separate uniform.
    const char* const matrixPrefix = blocks ? "     highp mat4 " : "    uniform highp mat4 ";

    // GLSL ES 3.00 requires the version line to come first, so nothing may be appended before it.
    if (modern)
        out << "#version " << version << " es\n";
    if (blocks)
        out << "uniform _ffTransform {\n";
    out << matrixPrefix << "glstate_matrix_mvp;\n";
    if (eyePosition)
        out << matrixPrefix << "glstate_matrix_modelview0;\n";
    if (blocks)
        out << "};\n";
    out << inWord << "highp vec4 _glesVertex;\n" << inWord << "mediump vec3 _glesNormal;\n";
    if ((key.flags & kFFKeyNoVertexColor) != 0)
        out << "uniform lowp vec4 _glesFFColor;\n";
    else
        out << inWord << "lowp vec4 _glesColor;\n";
    out << outWord << "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
        out << "uniform highp vec4 _glesFogParams;\n"
            << "uniform lowp vec4 _glesFogColor;\n"
            << outWord << "lowp vec4 _glesFogColorPreMul;\n"
            << outWord << "lowp vec4 _glesFogVar;\n";

    WriteTextureDeclarations(out, key, inWord, outWord, matrixPrefix, blocks);

    // These strings are GLSL expressions. "vertexColor" works in both places they are pasted: it
    // is a local variable in main and a parameter in the lighting helpers.
    const char* const emission =
        (key.flags & kFFKeyColorMaterialEmission) != 0 ? "vertexColor" : "_glesFrontMaterial.emission";
    const bool ambientDiffuse = (key.flags & kFFKeyColorMaterialAmbientDiffuse) != 0;
    const char* const ambient = ambientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* const diffuse = ambientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
    if (lighting)
    {
        out << "struct LightModelParameters {\n"
            << "    vec4 ambient;\n"
            << "};\n"
            << "struct MaterialParameters {\n"
            << "    vec4 emission;\n"
            << "    vec4 ambient;\n"
            << "    vec4 diffuse;\n"
            << "    vec4 specular;\n"
            << "    float shininess;\n"
            << "};\n"
            << "uniform LightModelParameters _glesLightModel;\n"
            << "uniform MaterialParameters _glesFrontMaterial;\n";
        // Without lights the helpers are left out, and WriteLights tests the same count before
        // calling them.
        if (key.lightCount > 0)
            WriteLightingFunctions(out, key, diffuse);
    }

    // The order in main is fixed by what later parts read: gl_Position for fog, vertexColor for
    // lighting, and eyePosition for both reflection and lights.
    out << "\nvoid main()\n"
        << "{\n"
        << "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    // OpenGL ES leaves the point size undefined unless the vertex shader writes it.
    if ((key.flags & kFFKeyPoints) != 0)
        out << "    gl_PointSize = 1.0;\n";
    if ((key.flags & kFFKeyNoVertexColor) != 0)
        out << "    vec4 vertexColor = _glesFFColor;\n";
    else
        out << "    vec4 vertexColor = _glesColor;\n";
    if (eyePosition)
        out << "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n";
    for (int j = 0; j < key.unitCount; ++j)
        WriteTexCoord(out, key, j);
    WriteFog(out, key.fogMode);
    if (lighting)
        WriteLights(out, key, emission, ambient, diffuse);
    else
        out << "    v_color = vertexColor;\n";
    out << "}\n";
}
