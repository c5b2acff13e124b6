/*
 * Skins meshes on the GPU: a vertex shader blends the bone matrices for each vertex, and transform
 * feedback captures its output in the destination vertex buffer while rasterization is off. For
 * each mesh, UpdateSourceData packs vertices and influences into one buffer, then UpdateBonePoses
 * sends the matrices and builds the vertex array, which refers to that buffer and so needs it
 * first. Skin queues the mesh, and the last call of a frame draws the whole queue through Flush.
 * Programs, the fragment shader, the queue and the list of live objects are shared by all meshes
 * and held without a lock.
 */
#include "Runtime/GfxDevice/opengles30/TransformFeedbackSkinningGLES30.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/UniformCache.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/SkinningMethodsGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Longer GL logs are cut to fit, with the terminating zero included in this size.
constexpr GLsizei kLogBytes = 512;

using ProgramMap = std::map<uint64_t, TFSkinningProgramGLES30, std::less<uint64_t>,
                            stl_allocator<std::pair<const uint64_t, TFSkinningProgramGLES30>, kMemGfxDevice>>;

// Owns nothing. The program points into the shared map, whose nodes stay in place when others are
// added, and the destructor of the info takes its entries out of the queue.
struct PendingSkin
{
    GLuint transformFeedback;
    const TFSkinningProgramGLES30* program;
    TransformFeedbackSkinningInfo* info;
};

// By program record, then by transform-feedback name: one program change per record.
struct PendingOrder
{
    // This order also decides what counts as a duplicate: the same program with the same transform
    // feedback object is one entry, so a mesh queued twice before a flush is drawn once.
    bool operator()(const PendingSkin& a, const PendingSkin& b) const
    {
        // std::less gives a total order over unrelated pointers, which the built-in comparison
        // does not promise.
        if (a.program != b.program)
            return std::less<const void*>()(a.program, b.program);
        return a.transformFeedback < b.transformFeedback;
    }
};
using PendingQueue = std::set<PendingSkin, PendingOrder, stl_allocator<PendingSkin, kMemGfxDevice>>;
using InfoSet = std::set<TransformFeedbackSkinningInfo*, std::less<const void*>,
                         stl_allocator<TransformFeedbackSkinningInfo*, kMemGfxDevice>>;

struct SkinningShared
{
    // Failed builds are kept here too, with program 0, so a shader that does not compile is tried
    // and reported once per key.
    ProgramMap programs;
    GLuint fragmentShader = 0;
    PendingQueue pending;
    InfoSet infos;
};

// Built on first use, so it exists before the first object registers itself, whatever the order of
// static initialization.
SkinningShared& Shared()
{
    static SkinningShared shared;
    return shared;
}

// Packs the four values into separate bit ranges: mask from bit 0, bones per vertex from 16,
// method from 19, bone count from 25. Mask 3, 4 bones, method 1 and 32 padded bones give 3 +
// 262144 + 524288 + 1073741824 = 1074528259. Keys stay distinct only while the mask is below
// 65536, bones per vertex below 8 and the method below 64.
uint64_t ProgramKey(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind, int32_t paddedBoneCount)
{
    return uint64_t(channelMask) + (uint64_t(bonesPerVertex) << 16) + (uint64_t(methodKind) << 19) +
           (uint64_t(paddedBoneCount) << 25);
}

// Counts the 4-byte slots of one vertex's influences. One bone needs only its index; two bones
// take 2 weights and 2 indices, four take 4 and 4. The indices are integers but fill slots of the
// same size.
int32_t InfluenceFloats(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? 1 : bonesPerVertex == 2 ? 4 : 8;
}

// The shader object stays with the caller, even on failure. The failure text must contain exactly
// one %s, which receives the log.
bool CompileShader(GLuint shader, const char* text, const char* failureFormat)
{
    const GLFunctions& gl = GL();
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    // Zeroed so that an empty string is printed if GL writes no log.
    char log[kLogBytes] = {};
    gl.glGetShaderInfoLog(shader, kLogBytes, nullptr, log);
    LogPrintf(failureFormat, log);
    return false;
}

// An OpenGL ES 3.0 program does not link without a fragment shader, although this one produces
// nothing while rasterization is discarded. It is compiled once and attached to every program. A
// compile failure is not returned here; it shows up as a link failure of the programs that use it.
GLuint SharedFragmentShader()
{
    SkinningShared& shared = Shared();
    if (shared.fragmentShader == 0)
    {
        shared.fragmentShader = GL().glCreateShader(GL_FRAGMENT_SHADER);
        CompileShader(
            shared.fragmentShader,
            "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = "
            "vec4(1.0, 1.0, 1.0, 1.0); }\n",
            "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s");
    }
    return shared.fragmentShader;
}

void DeleteProgram(TFSkinningProgramGLES30& record)
{
    if (record.program != 0)
        GL().glDeleteProgram(record.program);
    if (record.vertexShader != 0)
        GL().glDeleteShader(record.vertexShader);
    // Back to the default record, so program 0 marks the failure for whoever keeps it.
    record = {};
}

// Builds a program; on a compile or link failure its record has program 0 (the message was
// printed), and nothing of it stays in GL.
TFSkinningProgramGLES30 BuildProgram(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                     int32_t paddedBoneCount)
{
    const GLFunctions& gl = GL();
    const GLuint fragmentShader = SharedFragmentShader();
    TFSkinningProgramGLES30 record;
    record.program = gl.glCreateProgram();
    record.vertexShader = gl.glCreateShader(GL_VERTEX_SHADER);
    const core::string text =
        BuildSkinningVertexShaderText(channelMask, bonesPerVertex, methodKind, paddedBoneCount);
    if (!CompileShader(record.vertexShader, text.c_str(),
                       "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s"))
    {
        DeleteProgram(record);
        return record;
    }
    gl.glAttachShader(record.program, record.vertexShader);
    gl.glAttachShader(record.program, fragmentShader);
    // The captured outputs are interleaved in the order of these names, so the order fixes the
    // layout written to the destination: position at 0, normal at 12, tangent at 24, 40 bytes a
    // vertex with all three.
    const char* outputs[3];
    GLsizei outputCount = 0;
    if (channelMask & GPUSkinningInfo::kChannelPosition)
        outputs[outputCount++] = "out_pos";
    if (channelMask & GPUSkinningInfo::kChannelNormal)
        outputs[outputCount++] = "out_normal";
    if (channelMask & GPUSkinningInfo::kChannelTangent)
        outputs[outputCount++] = "out_tangent";
    // The list takes effect at the next link, so it must be set before glLinkProgram.
    gl.ext.transformFeedbackVaryings(record.program, outputCount, outputs, GL_INTERLEAVED_ATTRIBS);
    gl.glLinkProgram(record.program);
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(record.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        char log[kLogBytes] = {};
        gl.glGetProgramInfoLog(record.program, kLogBytes, nullptr, log);
        LogPrintf("ERROR: Unable to link Transform Feedback shader! Error: \n%s", log);
        DeleteProgram(record);
        return record;
    }
    if (methodKind == kTFMethodUniformBuffer)
    {
        // For this method the field holds a uniform block index, not a uniform location. The block
        // is tied to binding point 0, which Flush clears when it is done.
        record.bonesLocation = static_cast<GLint>(gl.ext.getUniformBlockIndex(record.program, "MtxBlock"));
        gl.ext.uniformBlockBinding(record.program, static_cast<GLuint>(record.bonesLocation), 0);
    }
    else
    {
        record.bonesLocation = gl.glGetUniformLocation(record.program, "bones");
        if (methodKind == kTFMethodTexture)
        {
            // glUniform1i writes to the program in use, so it has to be made current first. The
            // sampler then stays on unit 0 for the program's lifetime.
            UseProgram(record.program);
            gl.glUniform1i(record.bonesLocation, 0);
        }
    }
    // Inputs the shader text does not declare come back as -1, and the vertex array setup leaves
    // those out.
    record.vertexLocation = gl.glGetAttribLocation(record.program, "in_vertex");
    record.normalLocation = gl.glGetAttribLocation(record.program, "in_normal");
    record.tangentLocation = gl.glGetAttribLocation(record.program, "in_tangent");
    record.boneIndicesLocation = gl.glGetAttribLocation(record.program, "in_boneIndices");
    record.boneWeightsLocation = gl.glGetAttribLocation(record.program, "in_boneWeights");
    return record;
}

// The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER, and GL stores both in
// the bound vertex array, so both must be bound before the call.
void FloatAttribute(GLint location, GLint components, GLsizei stride, size_t offset)
{
    if (location < 0)
        return;
    GL().glEnableVertexAttribArray(static_cast<GLuint>(location));
    GL().glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
}
} // namespace

// Rounds up to a multiple of 8, with at least 8: 0 and 8 give 8, 9 gives 16, 20 gives 24. The
// count is compiled into the shader, so meshes with nearby counts can share a program.
int32_t PadSkinningBoneCount(int32_t boneCount)
{
    return (std::max(boneCount, 1) + 7) / 8 * 8;
}

int32_t GetPendingSkinCountGLES30()
{
    return static_cast<int32_t>(Shared().pending.size());
}

// Counts cached records, including those whose build failed.
size_t GetTransformFeedbackSkinningProgramCount()
{
    return Shared().programs.size();
}

// Deletes the GL objects, so their context must still be current. Zeroing the fragment shader
// makes the next build create a new one.
void ReleaseTransformFeedbackSkinningPrograms()
{
    SkinningShared& shared = Shared();
    for (auto& entry : shared.programs)
        DeleteProgram(entry.second);
    shared.programs.clear();
    if (shared.fragmentShader != 0)
        GL().glDeleteShader(shared.fragmentShader);
    shared.fragmentShader = 0;
}

// Drops names without deleting them, unlike the release above. The queue goes first and each info
// lets go of its program before the map is cleared, because both hold pointers into that map.
void ForgetTransformFeedbackSkinningGLES30()
{
    SkinningShared& shared = Shared();
    shared.pending.clear();
    for (TransformFeedbackSkinningInfo* info : shared.infos)
        info->ForgetGLObjects();
    shared.programs.clear();
    shared.fragmentShader = 0;
}

// Each bone is three vec4 rows of an affine matrix, and GET_MATRIX puts them in the columns of a
// mat4. Multiplying with the vector on the left then takes its dot product with each row, which is
// the usual transform without a transpose.
core::string BuildSkinningVertexShaderText(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                           int32_t paddedBoneCount)
{
    const bool normals = (channelMask & GPUSkinningInfo::kChannelNormal) != 0;
    const bool tangents = (channelMask & GPUSkinningInfo::kChannelTangent) != 0;
    core::string text = "#version 300 es\n\nconst int max_bone_count = ";
    text += std::to_string(paddedBoneCount).c_str();
    // Half a texel moves the lookup to the centre of a bone's row: with 8 bones, bone 2 is read at
    // 2/8 + 1/16 = 0.3125. The horizontal 0.166, 0.5 and 0.833 are the centres of three texels.
    text += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float "
            "half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normals)
        text += "in vec3 in_normal;\n";
    if (tangents)
        text += "in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        text += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        text += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        text += "in int in_boneIndices;\n";
    text += "out vec3 out_pos;\n";
    if (normals)
        text += "out vec3 out_normal;\n";
    if (tangents)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // Each branch leaves the mat4( of the macro open. The shared text after them adds the fourth
    // column and closes it, so a new branch must end the same way.
    if (methodKind == kTFMethodUniformBuffer)
        text +=
            "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) mat4( "
            "Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
    else if (methodKind == kTFMethodTexture)
        // highp: a vertex shader's samplers default to lowp, which a driver may read at half
        // precision (bone rotations then drift by 1e-4).
        text += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("
                "textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
    else
        text += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], "
                "bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 1)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    else
    {
        // The first weight is applied untested, so the matrix always has a value. Further bones
        // are read only when their weight is above 0, which spares the fetch for unused
        // influences.
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
                "\tif(in_boneWeights[1] > 0.0)\n"
                "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
            text += "\tif(in_boneWeights[2] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * in_boneWeights[2] ;\n "
                    "\tif(in_boneWeights[3] > 0.0)\n"
                    "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n ";
    }
    // Only xyz is kept, so weights that do not add up to exactly 1 affect the scale of the blend
    // but not a w that anyone reads.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the translation drops out and the result's w is 0 as well, so normalizing the
    // vec4 gives the same xyz as normalizing a vec3. The tangent below works alike, with its own w
    // passed through unchanged.
    if (normals)
        text += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    if (tangents)
        text += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                "in_tangent.w);\n";
    text += "}\n";
    return text;
}

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo()
{
    // Registered so that ForgetTransformFeedbackSkinningGLES30 can reach every live object.
    Shared().infos.insert(this);
}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    Shared().infos.erase(this);
    // The queue is sorted by program and transform feedback name, not by info, so it is searched
    // from end to end. An entry left behind would have Flush follow a pointer to a destroyed
    // object.
    PendingQueue& pending = Shared().pending;
    for (auto it = pending.begin(); it != pending.end();)
        it = it->info == this ? pending.erase(it) : std::next(it);
    const GLFunctions& gl = GL();
    if (m_SourceBuffer != 0)
        gl.glDeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        gl.ext.deleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        gl.ext.deleteTransformFeedbacks(1, &m_TransformFeedback);
    m_SourceBuffer = m_VertexArray = m_TransformFeedback = 0;
    VEXEL_DELETE(m_Method, kMemGfxDevice);
}

// Zero names keep the destructor from deleting objects that are gone. The size of 0 makes the next
// UpdateSourceData allocate and fill a buffer again, and the method is told to forget its own
// objects before it is destroyed.
void TransformFeedbackSkinningInfo::ForgetGLObjects()
{
    m_SourceBuffer = m_VertexArray = m_TransformFeedback = 0;
    m_SourceBufferSize = 0;
    m_Program = nullptr;
    m_PaddedBoneCount = 0;
    if (m_Method != nullptr)
        m_Method->ForgetGLObjects();
    VEXEL_DELETE(m_Method, kMemGfxDevice);
    m_Method = nullptr;
}

// The source record is the vertex followed by its influences: a stride of 40 bytes with 4 bones
// gives 10 + 8 = 18 floats, 72 bytes.
int32_t TransformFeedbackSkinningInfo::RecordFloats() const
{
    return static_cast<int32_t>(GetStride() / 4) + InfluenceFloats(GetBonesPerVertex());
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty)
{
    const GLFunctions& gl = GL();
    const int32_t recordFloats = RecordFloats();
    // Computed in 64 bits because the product can pass the int range: 30,000,000 vertices of 72
    // bytes are 2,160,000,000. Such a mesh is left without an update, and the buffer keeps what it
    // had.
    const int64_t bytes64 = int64_t(recordFloats) * int64_t(GetVertexCount()) * 4;
    if (bytes64 > INT32_MAX)
        return;
    const auto bytes = static_cast<int32_t>(bytes64);
    bool changed = false;
    if (m_SourceBuffer == 0)
    {
        gl.glGenBuffers(1, &m_SourceBuffer);
        changed = true;
    }
    gl.glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    // The buffer grows but does not shrink. Growing keeps its name, so a vertex array built
    // earlier still refers to it.
    if (m_SourceBufferSize < bytes)
    {
        gl.glBufferData(GL_UNIFORM_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
        m_SourceBufferSize = bytes;
        changed = true;
    }
    // New storage has no contents and is filled even when the caller reports no change. Otherwise
    // the caller must set dirty when the vertices or influences differ.
    if ((changed || dirty) && vertices != nullptr && influences != nullptr && bytes > 0)
    {
        dynamic_array<float> records{kMemTempAlloc};
        records.resize_uninitialized(size_t(recordFloats) * GetVertexCount());
        const size_t vertexFloats = GetStride() / 4;
        const size_t influenceFloats = size_t(InfluenceFloats(GetBonesPerVertex()));
        const auto* source = static_cast<const uint8_t*>(vertices);
        const auto* influence = static_cast<const uint8_t*>(influences);
        float* out = records.data();
        // Interleaves the two sources, vertex bytes first and influences behind them;
        // BuildVertexArray computes its offsets from this layout.
        for (uint32_t v = 0; v < GetVertexCount(); ++v)
        {
            std::memcpy(out, source + size_t(v) * GetStride(), vertexFloats * 4);
            std::memcpy(out + vertexFloats, influence + size_t(v) * influenceFloats * 4, influenceFloats * 4);
            out += recordFloats;
        }
        gl.glBufferSubData(GL_UNIFORM_BUFFER, 0, bytes, records.data());
    }
    gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::UpdateBonePoses(int32_t boneCount, const Matrix4x4f* bones)
{
    const int32_t padded = PadSkinningBoneCount(boneCount);
    // The bone count is part of the program key, so a change always drops the vertex array, whose
    // attribute locations belong to the old program. The method survives if it can hold the new
    // count.
    if (padded != m_PaddedBoneCount && m_Method != nullptr)
    {
        if (!m_Method->CanHandle(padded))
        {
            VEXEL_DELETE(m_Method, kMemGfxDevice);
            m_Method = nullptr;
        }
        if (m_VertexArray != 0)
            GL().ext.deleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
    }
    m_PaddedBoneCount = padded;
    if (m_Method == nullptr)
        m_Method = CreateTFMethodFor(padded);

    float* out = m_Method->Map(padded * kTFFloatsPerBone);
    // A pose of 5 bones is padded to 8, and 5 are written. A null pose or a negative count writes
    // none.
    const int32_t written = bones != nullptr ? std::min(padded, std::max(boneCount, 0)) : 0;
    for (int32_t b = 0; b < written; ++b, out += kTFFloatsPerBone)
    {
        const float* m = bones[b].m_Data;
        // Transposes the column-major matrix into three rows of four and drops its last row: the x
        // translation at m[12] goes to out[3].
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                out[row * 4 + column] = m[column * 4 + row];
    }
    // The rows past the pose are sent as they are; no vertex names them.
    m_Method->Unmap();

    // Comes last because the program depends on the method's kind and the padded count, both
    // settled above.
    if (m_VertexArray == 0)
        BuildVertexArray();
}

void TransformFeedbackSkinningInfo::BuildVertexArray()
{
    const uint64_t key =
        ProgramKey(GetChannelMask(), GetBonesPerVertex(), m_Method->GetKind(), m_PaddedBoneCount);
    ProgramMap& programs = Shared().programs;
    auto found = programs.find(key);
    // A failed program leaves the vertex array at 0, so this runs again with the next pose; the
    // cached record then stops a second compile and a second message.
    if (found == programs.end())
        found = programs
                    .emplace(key, BuildProgram(GetChannelMask(), GetBonesPerVertex(), m_Method->GetKind(),
                                               m_PaddedBoneCount))
                    .first;
    m_Program = &found->second;
    if (IsFailed())
        return;

    const GLFunctions& gl = GL();
    gl.ext.genVertexArrays(1, &m_VertexArray);
    // Must be bound before the attribute calls, which are recorded in it.
    gl.ext.bindVertexArray(m_VertexArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const auto stride = static_cast<GLsizei>(RecordFloats() * 4);
    // Walks the record in the order UpdateSourceData wrote it. With normals, tangents and 4 bones
    // the offsets are 0, 12, 24, 40 for the weights and 56 for the indices, ending at the 72-byte
    // stride.
    size_t offset = 0;
    FloatAttribute(m_Program->vertexLocation, 3, stride, offset);
    offset += 12;
    if (GetChannelMask() & kChannelNormal)
    {
        FloatAttribute(m_Program->normalLocation, 3, stride, offset);
        offset += 12;
    }
    if (GetChannelMask() & kChannelTangent)
    {
        FloatAttribute(m_Program->tangentLocation, 4, stride, offset);
        offset += 16;
    }
    const int32_t bonesPerVertex = GetBonesPerVertex();
    // One-bone records store no weight, so the index follows the vertex directly.
    if (bonesPerVertex != 1)
    {
        FloatAttribute(m_Program->boneWeightsLocation, bonesPerVertex, stride, offset);
        offset += size_t(bonesPerVertex) * 4;
    }
    if (m_Program->boneIndicesLocation >= 0)
    {
        const auto location = static_cast<GLuint>(m_Program->boneIndicesLocation);
        gl.glEnableVertexAttribArray(location);
        // The shader declares integer inputs, so the indices need the integer form of the call;
        // the float form would convert them.
        gl.ext.vertexAttribIPointer(location, bonesPerVertex, GL_INT, stride,
                                    reinterpret_cast<const void*>(offset));
    }
    // Unbound first, so later attribute setup elsewhere cannot alter this array.
    gl.ext.bindVertexArray(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Returns how many skins are waiting, or 0 once the queue has been drawn. The object must keep its
// vertex array and method until then, as Flush reads them at draw time.
int32_t TransformFeedbackSkinningInfo::Skin(bool lastThisFrame)
{
    PendingQueue& pending = Shared().pending;
    // Without a program or a vertex array (bone poses never sent, or the program failed) there
    // is nothing to draw; the skins queued before still go out with the frame's last.
    if (m_Program != nullptr && !IsFailed() && m_VertexArray != 0 && GetDestinationVBO() != nullptr)
    {
        if (m_TransformFeedback == 0)
            GL().ext.genTransformFeedbacks(1, &m_TransformFeedback);
        pending.insert({m_TransformFeedback, m_Program, this});
    }
    if (!lastThisFrame)
        return static_cast<int32_t>(pending.size());
    Flush();
    return 0;
}

void TransformFeedbackSkinningInfo::Flush()
{
    PendingQueue& pending = Shared().pending;
    // Leaves GL state untouched when there is nothing to draw.
    if (pending.empty())
        return;
    const GLFunctions& gl = GL();
    gl.glEnable(GL_RASTERIZER_DISCARD);
    for (const PendingSkin& skin : pending)
    {
        TransformFeedbackSkinningInfo& info = *skin.info;
        // The destination is looked up now rather than when queued, so the skin is written to the
        // buffer current at the flush. Without one the skin is dropped with the rest of the queue.
        auto* destination = static_cast<GLES3VBO*>(info.GetDestinationVBO())->GetCurrentStreamBuffer(0);
        if (destination == nullptr)
            continue;
        if (GetGraphicsCaps().gles.isMaliEmulator)
            gl.glFlush();
        // The indexed buffer binding belongs to the bound transform feedback object, so the object
        // is bound before the destination is attached.
        gl.ext.bindTransformFeedback(GL_TRANSFORM_FEEDBACK, skin.transformFeedback);
        gl.ext.bindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination->GetBuffer());
        UseProgram(skin.program->program);
        info.m_Method->Bind(skin.program->bonesLocation);
        gl.ext.bindVertexArray(info.m_VertexArray);
        // The mode must match the draw call. Points give one captured record per vertex in source
        // order, with no vertex repeated.
        gl.ext.beginTransformFeedback(GL_POINTS);
        gl.glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(info.GetVertexCount()));
        gl.ext.endTransformFeedback();
        gl.ext.bindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        info.m_Method->AfterDraw();
        destination->MarkUsed();
        gl.ext.bindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    }
    pending.clear();
    // Left on, this would discard all later drawing. The bindings below are cleared so that
    // nothing drawn afterwards picks up the bones, the vertex array or the destination.
    gl.glDisable(GL_RASTERIZER_DISCARD);
    gl.ext.bindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gl.ext.bindVertexArray(0);
    gl.ext.bindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gl.ext.bindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}
