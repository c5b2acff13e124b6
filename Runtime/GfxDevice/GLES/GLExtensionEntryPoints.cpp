/*
 * Resolves the optional GL functions by name through a caller-supplied lookup and stores the
 * pointers in one record. LoadGLExtensionEntryPoints serves OpenGL ES 2.0 and
 * LoadGLES30EntryPoints serves 3.0; both run the shared debug and query step first, then look up
 * or clear the remaining members. Each of the two assigns all 44 members, so a record can be
 * loaded again without keeping pointers from an earlier load.
 */
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

#include <string>

namespace
{
// Assigns even on a miss, so a null answer overwrites an earlier hit; the helpers below therefore
// test the entry before trying another name.
template <typename Function> void Look(Function& entry, GLProcLookup lookup, const char* name)
{
    entry = reinterpret_cast<Function>(lookup(name));
}

template <typename Function>
void LookFirst(Function& entry, GLProcLookup lookup, const char* first, const char* second)
{
    Look(entry, lookup, first);
    if (entry == nullptr)
        Look(entry, lookup, second);
}

// The base name, then with each vendor suffix.
template <typename Function> void LookWithSuffixes(Function& entry, GLProcLookup lookup, const char* base)
{
    Look(entry, lookup, base);
    // For "glGenQueries" the names tried are glGenQueries, glGenQueriesKHR, glGenQueriesOES,
    // glGenQueriesEXT and glGenQueriesNV, in that order. If the "EXT" one is the first hit, four
    // lookups are made and "NV" is not tried.
    for (const char* suffix : {"KHR", "OES", "EXT", "NV"})
    {
        // Tested before each suffix, so a hit on the base name makes no further lookup. After a
        // miss on "NV" the loop ends with the entry null.
        if (entry != nullptr)
            return;
        // The joined name is a temporary that lives only until this statement ends, so the lookup
        // must not keep the pointer.
        Look(entry, lookup, (std::string(base) + suffix).c_str());
    }
}
} // namespace

void LoadDebugAndQueryEntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup)
{
    Look(entries.pushGroupMarker, lookup, "glPushGroupMarkerEXT");
    Look(entries.popGroupMarker, lookup, "glPopGroupMarkerEXT");
    Look(entries.alphaFuncQCOM, lookup, "glAlphaFuncQCOM");
    LookFirst(entries.queryCounter, lookup, "glQueryCounterEXT", "glQueryCounterNV");
    LookFirst(entries.getQueryObjectui64v, lookup, "glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV");
    Look(entries.debugMessageControl, lookup, "glDebugMessageControlKHR");
    Look(entries.debugMessageCallback, lookup, "glDebugMessageCallbackKHR");
    // The fallback needs both to be missing, which keeps the two functions from one naming family.
    // If only the "KHR" callback is found, the control entry stays null and the unsuffixed names
    // are not tried.
    if (entries.debugMessageControl == nullptr && entries.debugMessageCallback == nullptr)
    {
        Look(entries.debugMessageControl, lookup, "glDebugMessageControl");
        Look(entries.debugMessageCallback, lookup, "glDebugMessageCallback");
    }
}

void LoadGLExtensionEntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup)
{
    LoadDebugAndQueryEntryPoints(entries, lookup);
    LookWithSuffixes(entries.genQueries, lookup, "glGenQueries");
    LookWithSuffixes(entries.deleteQueries, lookup, "glDeleteQueries");
    LookWithSuffixes(entries.beginQuery, lookup, "glBeginQuery");
    LookWithSuffixes(entries.endQuery, lookup, "glEndQuery");
    LookWithSuffixes(entries.getQueryObjectuiv, lookup, "glGetQueryObjectuiv");
    LookWithSuffixes(entries.mapBufferRange, lookup, "glMapBufferRange");
    LookWithSuffixes(entries.flushMappedBufferRange, lookup, "glFlushMappedBufferRange");
    LookWithSuffixes(entries.unmapBuffer, lookup, "glUnmapBuffer");
    LookWithSuffixes(entries.discardFramebuffer, lookup, "glDiscardFramebufferEXT");
    LookWithSuffixes(entries.mapBuffer, lookup, "glMapBufferOES");
    LookWithSuffixes(entries.drawBuffers, lookup, "glDrawBuffersNV");
    Look(entries.getProgramBinary, lookup, "glGetProgramBinaryOES");
    Look(entries.programBinary, lookup, "glProgramBinaryOES");
    // Cleared explicitly rather than left alone, since the record may hold pointers from an
    // earlier load and null is how callers recognise a missing function.
    entries.getActiveUniformBlockiv = nullptr;
    entries.getActiveUniformBlockName = nullptr;
    entries.uniformBlockBinding = nullptr;
    entries.getActiveUniformsiv = nullptr;
    entries.bindBufferBase = nullptr;
    // The multisample entries are filled by a separate step, which has to run after this loader or
    // its pointers would be erased here.
    entries.renderbufferStorageMultisample = nullptr;
    entries.resolveMultisampleFramebufferAPPLE = nullptr;
    entries.framebufferTexture2DMultisample = nullptr;
    entries.genVertexArrays = nullptr;
    entries.bindVertexArray = nullptr;
    entries.deleteVertexArrays = nullptr;
    entries.isVertexArray = nullptr;
    entries.invalidateFramebuffer = nullptr;
    entries.readBuffer = nullptr;
    entries.blitFramebuffer = nullptr;
    entries.texImage3D = nullptr;
    entries.genTransformFeedbacks = nullptr;
    entries.deleteTransformFeedbacks = nullptr;
    entries.bindTransformFeedback = nullptr;
    entries.beginTransformFeedback = nullptr;
    entries.endTransformFeedback = nullptr;
    entries.transformFeedbackVaryings = nullptr;
    entries.getUniformBlockIndex = nullptr;
    entries.vertexAttribIPointer = nullptr;
}

void LoadGLES30EntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup)
{
    LoadDebugAndQueryEntryPoints(entries, lookup);
    Look(entries.genQueries, lookup, "glGenQueries");
    Look(entries.deleteQueries, lookup, "glDeleteQueries");
    Look(entries.beginQuery, lookup, "glBeginQuery");
    Look(entries.endQuery, lookup, "glEndQuery");
    Look(entries.getQueryObjectuiv, lookup, "glGetQueryObjectuiv");
    // The core names fill the same two members that OpenGL ES 2.0 fills from the "OES" names.
    Look(entries.getProgramBinary, lookup, "glGetProgramBinary");
    Look(entries.programBinary, lookup, "glProgramBinary");
    Look(entries.getActiveUniformBlockiv, lookup, "glGetActiveUniformBlockiv");
    Look(entries.getActiveUniformBlockName, lookup, "glGetActiveUniformBlockName");
    Look(entries.uniformBlockBinding, lookup, "glUniformBlockBinding");
    Look(entries.getActiveUniformsiv, lookup, "glGetActiveUniformsiv");
    Look(entries.bindBufferBase, lookup, "glBindBufferBase");
    Look(entries.mapBufferRange, lookup, "glMapBufferRange");
    Look(entries.flushMappedBufferRange, lookup, "glFlushMappedBufferRange");
    Look(entries.unmapBuffer, lookup, "glUnmapBuffer");
    Look(entries.renderbufferStorageMultisample, lookup, "glRenderbufferStorageMultisample");
    Look(entries.genVertexArrays, lookup, "glGenVertexArrays");
    Look(entries.bindVertexArray, lookup, "glBindVertexArray");
    Look(entries.deleteVertexArrays, lookup, "glDeleteVertexArrays");
    Look(entries.isVertexArray, lookup, "glIsVertexArray");
    Look(entries.invalidateFramebuffer, lookup, "glInvalidateFramebuffer");
    Look(entries.readBuffer, lookup, "glReadBuffer");
    Look(entries.blitFramebuffer, lookup, "glBlitFramebuffer");
    Look(entries.texImage3D, lookup, "glTexImage3D");
    Look(entries.genTransformFeedbacks, lookup, "glGenTransformFeedbacks");
    Look(entries.deleteTransformFeedbacks, lookup, "glDeleteTransformFeedbacks");
    Look(entries.bindTransformFeedback, lookup, "glBindTransformFeedback");
    Look(entries.beginTransformFeedback, lookup, "glBeginTransformFeedback");
    Look(entries.endTransformFeedback, lookup, "glEndTransformFeedback");
    Look(entries.transformFeedbackVaryings, lookup, "glTransformFeedbackVaryings");
    Look(entries.getUniformBlockIndex, lookup, "glGetUniformBlockIndex");
    Look(entries.vertexAttribIPointer, lookup, "glVertexAttribIPointer");
    // The member has the type of the "NV" function; the core function takes the same parameters, a
    // count and an array of buffers.
    Look(entries.drawBuffers, lookup, "glDrawBuffers");
    // No lookup is made for these four, so they are null under OpenGL ES 3.0 even where the driver
    // exports them.
    entries.discardFramebuffer = nullptr;
    entries.mapBuffer = nullptr;
    entries.resolveMultisampleFramebufferAPPLE = nullptr;
    entries.framebufferTexture2DMultisample = nullptr;
}
