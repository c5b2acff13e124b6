#pragma once

// GPU skinning on OpenGL ES 3.0: a mesh's source vertices with their bone influences live in a
// buffer of the info, the bone matrices reach a generated vertex shader (SkinningMethodsGLES30.h)
// and a transform-feedback draw of points with rasterisation off writes the skinned positions
// (normals, tangents) into the destination buffer's current vertex stream 0. Skins wait in one
// process-wide queue until the frame's last, then go out in one block ordered by program.
// Programs are cached process-wide by (channels, bones per vertex, way, padded bone count) and
// live until ReleaseTransformFeedbackSkinningPrograms. A program that fails to compile or link
// is cached as failed (its message printed once); infos that need it skin nothing
// (IsFailed) and their caller keeps skinning them on the CPU. Main thread, with the context
// current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class TFMethod;

// A cached skinning program. `program` is 0 for one that failed.
struct TFSkinningProgramGLES30
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    // The location of "bones", or the index of the block "MtxBlock".
    GLint bonesLocation = -1;
    GLint vertexLocation = -1;
    GLint normalLocation = -1;
    GLint tangentLocation = -1;
    GLint boneIndicesLocation = -1;
    GLint boneWeightsLocation = -1;
};

class TransformFeedbackSkinningInfo final : public GPUSkinningInfo
{
public:
    // Joins the process's list of infos (for ForgetTransformFeedbackSkinningGLES30).
    TransformFeedbackSkinningInfo();
    // Leaves the queue and the list, deletes its GL objects and its way.
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    void UpdateSourceData(const void* vertices, const void* influences, bool dirty) override;
    // Pads the count to a multiple of 8 (at least 8), keeps or replaces the way, writes the
    // bones, then finds or builds the program and the vertex array.
    void UpdateBonePoses(int32_t boneCount, const Matrix4x4f* bones) override;
    // Queues the skin; with `lastThisFrame` every queued skin is drawn and the queue emptied.
    int32_t Skin(bool lastThisFrame) override;

    // Floats of one source record: the vertex, then the influence.
    int32_t RecordFloats() const;
    int32_t GetPaddedBoneCount() const { return m_PaddedBoneCount; }
    const TFMethod* GetMethod() const { return m_Method; }
    GLuint GetSourceBuffer() const { return m_SourceBuffer; }
    GLuint GetVertexArray() const { return m_VertexArray; }
    GLuint GetTransformFeedback() const { return m_TransformFeedback; }
    const TFSkinningProgramGLES30* GetProgram() const { return m_Program; }
    // Its program failed to build: it skins nothing.
    bool IsFailed() const { return m_Program != nullptr && m_Program->program == 0; }

    // The context that held its GL objects is gone: drops their names without deleting them,
    // and its way. The next source upload and bone pose build everything again.
    void ForgetGLObjects();

private:
    void BuildVertexArray();
    // Draws every queued skin and empties the queue.
    static void Flush();

    GLuint m_SourceBuffer = 0;
    int32_t m_SourceBufferSize = 0;
    TFMethod* m_Method = nullptr;
    int32_t m_PaddedBoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_TransformFeedback = 0;
    const TFSkinningProgramGLES30* m_Program = nullptr;
};

// (n + 7) rounded down to a multiple of 8, with n at least 1.
int32_t PadSkinningBoneCount(int32_t boneCount);
// The skins waiting for the frame's last.
int32_t GetPendingSkinCountGLES30();
// The vertex shader text of the skinning program for those channels, bones per vertex, way
// and padded bone count.
core::string BuildSkinningVertexShaderText(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                           int32_t paddedBoneCount);
// Deletes every cached program with its vertex shader and the shared fragment shader (device
// teardown).
void ReleaseTransformFeedbackSkinningPrograms();
// After a lost context: every info forgets its GL objects, the queue is emptied and the cached
// programs and the fragment shader are dropped without deleting their names (a new context may
// already have given them to other objects).
void ForgetTransformFeedbackSkinningGLES30();
size_t GetTransformFeedbackSkinningProgramCount();
