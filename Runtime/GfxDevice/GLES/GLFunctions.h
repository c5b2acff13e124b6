/*
 * Generates a table of GL function pointers from two macro lists. Each list applies a macro X to
 * its entries, so one list yields the pointer members, the numbers of the index enum and, in the
 * source file, the entry names; the core list also yields its loading code. The order of use is
 * fixed: fill a table through a lookup, make it current with SetCurrentGLFunctions, then call
 * through GL(). The current table is one plain pointer shared by the whole process, with no
 * locking and no ownership. An entry's position in its list decides its number.
 */
#pragma once

// The one table of OpenGL ES entry points every GL call of the devices, programs and buffers
// goes through. The loader fills it from the driver (LoadGLFunctions); tests put a table of
// their own in its place (counting, recording or error-checking). The extension entry
// points, whose presence depends on the driver and the API, are a record of their own inside
// it (GlesExtensionEntryPoints); a missing one is null. Main thread: the table is read on the
// thread that owns the context.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

// The OpenGL ES 2.0 core functions, by name; each becomes a member of the same name whose
// type is the function's own.
#define VEXEL_GL_CORE_FUNCTIONS(X)                                                                           \
    X(glActiveTexture)                                                                                       \
    X(glAttachShader)                                                                                        \
    X(glBindAttribLocation)                                                                                  \
    X(glBindBuffer)                                                                                          \
    X(glBindFramebuffer)                                                                                     \
    X(glBindRenderbuffer)                                                                                    \
    X(glBindTexture)                                                                                         \
    X(glBlendColor)                                                                                          \
    X(glBlendEquation)                                                                                       \
    X(glBlendEquationSeparate)                                                                               \
    X(glBlendFunc)                                                                                           \
    X(glBlendFuncSeparate)                                                                                   \
    X(glBufferData)                                                                                          \
    X(glBufferSubData)                                                                                       \
    X(glCheckFramebufferStatus)                                                                              \
    X(glClear)                                                                                               \
    X(glClearColor)                                                                                          \
    X(glClearDepthf)                                                                                         \
    X(glClearStencil)                                                                                        \
    X(glColorMask)                                                                                           \
    X(glCompileShader)                                                                                       \
    X(glCompressedTexImage2D)                                                                                \
    X(glCompressedTexSubImage2D)                                                                             \
    X(glCopyTexImage2D)                                                                                      \
    X(glCopyTexSubImage2D)                                                                                   \
    X(glCreateProgram)                                                                                       \
    X(glCreateShader)                                                                                        \
    X(glCullFace)                                                                                            \
    X(glDeleteBuffers)                                                                                       \
    X(glDeleteFramebuffers)                                                                                  \
    X(glDeleteProgram)                                                                                       \
    X(glDeleteRenderbuffers)                                                                                 \
    X(glDeleteShader)                                                                                        \
    X(glDeleteTextures)                                                                                      \
    X(glDepthFunc)                                                                                           \
    X(glDepthMask)                                                                                           \
    X(glDepthRangef)                                                                                         \
    X(glDetachShader)                                                                                        \
    X(glDisable)                                                                                             \
    X(glDisableVertexAttribArray)                                                                            \
    X(glDrawArrays)                                                                                          \
    X(glDrawElements)                                                                                        \
    X(glEnable)                                                                                              \
    X(glEnableVertexAttribArray)                                                                             \
    X(glFinish)                                                                                              \
    X(glFlush)                                                                                               \
    X(glFramebufferRenderbuffer)                                                                             \
    X(glFramebufferTexture2D)                                                                                \
    X(glFrontFace)                                                                                           \
    X(glGenBuffers)                                                                                          \
    X(glGenerateMipmap)                                                                                      \
    X(glGenFramebuffers)                                                                                     \
    X(glGenRenderbuffers)                                                                                    \
    X(glGenTextures)                                                                                         \
    X(glGetActiveAttrib)                                                                                     \
    X(glGetActiveUniform)                                                                                    \
    X(glGetAttachedShaders)                                                                                  \
    X(glGetAttribLocation)                                                                                   \
    X(glGetBooleanv)                                                                                         \
    X(glGetBufferParameteriv)                                                                                \
    X(glGetError)                                                                                            \
    X(glGetFloatv)                                                                                           \
    X(glGetFramebufferAttachmentParameteriv)                                                                 \
    X(glGetIntegerv)                                                                                         \
    X(glGetProgramiv)                                                                                        \
    X(glGetProgramInfoLog)                                                                                   \
    X(glGetRenderbufferParameteriv)                                                                          \
    X(glGetShaderiv)                                                                                         \
    X(glGetShaderInfoLog)                                                                                    \
    X(glGetShaderPrecisionFormat)                                                                            \
    X(glGetShaderSource)                                                                                     \
    X(glGetString)                                                                                           \
    X(glGetTexParameterfv)                                                                                   \
    X(glGetTexParameteriv)                                                                                   \
    X(glGetUniformfv)                                                                                        \
    X(glGetUniformiv)                                                                                        \
    X(glGetUniformLocation)                                                                                  \
    X(glGetVertexAttribfv)                                                                                   \
    X(glGetVertexAttribiv)                                                                                   \
    X(glGetVertexAttribPointerv)                                                                             \
    X(glHint)                                                                                                \
    X(glIsBuffer)                                                                                            \
    X(glIsEnabled)                                                                                           \
    X(glIsFramebuffer)                                                                                       \
    X(glIsProgram)                                                                                           \
    X(glIsRenderbuffer)                                                                                      \
    X(glIsShader)                                                                                            \
    X(glIsTexture)                                                                                           \
    X(glLineWidth)                                                                                           \
    X(glLinkProgram)                                                                                         \
    X(glPixelStorei)                                                                                         \
    X(glPolygonOffset)                                                                                       \
    X(glReadPixels)                                                                                          \
    X(glReleaseShaderCompiler)                                                                               \
    X(glRenderbufferStorage)                                                                                 \
    X(glSampleCoverage)                                                                                      \
    X(glScissor)                                                                                             \
    X(glShaderBinary)                                                                                        \
    X(glShaderSource)                                                                                        \
    X(glStencilFunc)                                                                                         \
    X(glStencilFuncSeparate)                                                                                 \
    X(glStencilMask)                                                                                         \
    X(glStencilMaskSeparate)                                                                                 \
    X(glStencilOp)                                                                                           \
    X(glStencilOpSeparate)                                                                                   \
    X(glTexImage2D)                                                                                          \
    X(glTexParameterf)                                                                                       \
    X(glTexParameterfv)                                                                                      \
    X(glTexParameteri)                                                                                       \
    X(glTexParameteriv)                                                                                      \
    X(glTexSubImage2D)                                                                                       \
    X(glUniform1f)                                                                                           \
    X(glUniform1fv)                                                                                          \
    X(glUniform1i)                                                                                           \
    X(glUniform1iv)                                                                                          \
    X(glUniform2f)                                                                                           \
    X(glUniform2fv)                                                                                          \
    X(glUniform2i)                                                                                           \
    X(glUniform2iv)                                                                                          \
    X(glUniform3f)                                                                                           \
    X(glUniform3fv)                                                                                          \
    X(glUniform3i)                                                                                           \
    X(glUniform3iv)                                                                                          \
    X(glUniform4f)                                                                                           \
    X(glUniform4fv)                                                                                          \
    X(glUniform4i)                                                                                           \
    X(glUniform4iv)                                                                                          \
    X(glUniformMatrix2fv)                                                                                    \
    X(glUniformMatrix3fv)                                                                                    \
    X(glUniformMatrix4fv)                                                                                    \
    X(glUseProgram)                                                                                          \
    X(glValidateProgram)                                                                                     \
    X(glVertexAttrib1f)                                                                                      \
    X(glVertexAttrib1fv)                                                                                     \
    X(glVertexAttrib2f)                                                                                      \
    X(glVertexAttrib2fv)                                                                                     \
    X(glVertexAttrib3f)                                                                                      \
    X(glVertexAttrib3fv)                                                                                     \
    X(glVertexAttrib4f)                                                                                      \
    X(glVertexAttrib4fv)                                                                                     \
    X(glVertexAttribPointer)                                                                                 \
    X(glViewport)

// The extension entry points, in the record's order: (type, member). The first 23 are
// `GlesExtensionEntryPoints` of either API; the OpenGL ES 3.0 loader fills the ones that are
// core there. The next five serve OpenGL ES 2.0 only (the OpenGL ES 3.0 loader fills drawBuffers
// with the core function of the same meaning), the last sixteen OpenGL ES 3.0 only.
#define VEXEL_GL_EXTENSION_FUNCTIONS(X)                                                                      \
    X(PFNGLPUSHGROUPMARKEREXTPROC, pushGroupMarker)                                                          \
    X(PFNGLPOPGROUPMARKEREXTPROC, popGroupMarker)                                                            \
    X(PFNGLGENQUERIESPROC, genQueries)                                                                       \
    X(PFNGLDELETEQUERIESPROC, deleteQueries)                                                                 \
    X(PFNGLBEGINQUERYPROC, beginQuery)                                                                       \
    X(PFNGLENDQUERYPROC, endQuery)                                                                           \
    X(PFNGLGETQUERYOBJECTUIVPROC, getQueryObjectuiv)                                                         \
    X(PFNGLGETPROGRAMBINARYPROC, getProgramBinary)                                                           \
    X(PFNGLPROGRAMBINARYPROC, programBinary)                                                                 \
    X(PFNGLGETACTIVEUNIFORMBLOCKIVPROC, getActiveUniformBlockiv)                                             \
    X(PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC, getActiveUniformBlockName)                                         \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, uniformBlockBinding)                                                     \
    X(PFNGLGETACTIVEUNIFORMSIVPROC, getActiveUniformsiv)                                                     \
    X(PFNGLBINDBUFFERBASEPROC, bindBufferBase)                                                               \
    X(PFNGLMAPBUFFERRANGEPROC, mapBufferRange)                                                               \
    X(PFNGLUNMAPBUFFERPROC, unmapBuffer)                                                                     \
    X(PFNGLFLUSHMAPPEDBUFFERRANGEPROC, flushMappedBufferRange)                                               \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, renderbufferStorageMultisample)                               \
    X(PFNGLALPHAFUNCQCOMPROC, alphaFuncQCOM)                                                                 \
    X(PFNGLDEBUGMESSAGECONTROLKHRPROC, debugMessageControl)                                                  \
    X(PFNGLDEBUGMESSAGECALLBACKKHRPROC, debugMessageCallback)                                                \
    X(PFNGLQUERYCOUNTEREXTPROC, queryCounter)                                                                \
    X(PFNGLGETQUERYOBJECTUI64VEXTPROC, getQueryObjectui64v)                                                  \
    X(PFNGLDISCARDFRAMEBUFFEREXTPROC, discardFramebuffer)                                                    \
    X(PFNGLMAPBUFFEROESPROC, mapBuffer)                                                                      \
    X(PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC, resolveMultisampleFramebufferAPPLE)                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC, framebufferTexture2DMultisample)                          \
    X(PFNGLDRAWBUFFERSNVPROC, drawBuffers)                                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, genVertexArrays)                                                             \
    X(PFNGLBINDVERTEXARRAYPROC, bindVertexArray)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, deleteVertexArrays)                                                       \
    X(PFNGLISVERTEXARRAYPROC, isVertexArray)                                                                 \
    X(PFNGLINVALIDATEFRAMEBUFFERPROC, invalidateFramebuffer)                                                 \
    X(PFNGLREADBUFFERPROC, readBuffer)                                                                       \
    X(PFNGLBLITFRAMEBUFFERPROC, blitFramebuffer)                                                             \
    X(PFNGLTEXIMAGE3DPROC, texImage3D)                                                                       \
    X(PFNGLGENTRANSFORMFEEDBACKSPROC, genTransformFeedbacks)                                                 \
    X(PFNGLDELETETRANSFORMFEEDBACKSPROC, deleteTransformFeedbacks)                                           \
    X(PFNGLBINDTRANSFORMFEEDBACKPROC, bindTransformFeedback)                                                 \
    X(PFNGLBEGINTRANSFORMFEEDBACKPROC, beginTransformFeedback)                                               \
    X(PFNGLENDTRANSFORMFEEDBACKPROC, endTransformFeedback)                                                   \
    X(PFNGLTRANSFORMFEEDBACKVARYINGSPROC, transformFeedbackVaryings)                                         \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, getUniformBlockIndex)                                                   \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, vertexAttribIPointer)

// Pointers whose presence varies with driver and API. A default-constructed record is all null, so
// an entry that no loader has touched reads as missing. The core functions have a loader generated
// from their list, but the members here are assigned by hand in LoadGLExtensionEntryPoints and
// LoadGLES30EntryPoints; a new member needs a line in both, or it keeps whatever the record held
// before the load. One member can stand for differently named functions: programBinary comes from
// "glProgramBinaryOES" under OpenGL ES 2.0 and from "glProgramBinary" under 3.0.
struct GlesExtensionEntryPoints
{
// Turns one pair into a declaration: X(PFNGLMAPBUFFEROESPROC, mapBuffer) becomes a mapBuffer
// pointer of that type, set to null. The list has to spell the type out because the member name,
// unlike a core entry's, is not the name of a declared function that decltype could read. The type
// must match the real signature of every function loaded into the member: the loaders cast the
// looked-up address to it, so the compiler cannot notice a mismatch. The semicolon belongs to the
// macro, which is why the list has no separators between its entries.
#define VEXEL_GL_EXTENSION_MEMBER(type, member) type member = nullptr;
    // Declares 44 pointers in list order: 23 for either API, five for OpenGL ES 2.0 and sixteen
    // for 3.0. GLFunctionIndex and the name array expand the same list, so all three stay in step
    // when an entry is added, moved or removed. An entry's number is the count of core functions
    // plus its place in this list counted from zero: discardFramebuffer is the 24th entry, so its
    // number is 142 + 23 = 165. The helper macro is undefined straight afterwards, so that its
    // name does not reach the files that include this header.
    VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_MEMBER)
#undef VEXEL_GL_EXTENSION_MEMBER
};

// The complete set of entry points. A new table is all null and has to be filled before it is made
// current: LoadGLCoreFunctions writes the core members, and one of the two extension loaders
// writes ext. A core name that the lookup answers with null is stored as null, without any report.
// The struct holds only pointers and owns no driver resource, so a copy is cheap and single
// members can be replaced in it. SetCurrentGLFunctions keeps just the address, so a change made to
// the current table is seen by the next call that reads that member.
struct GLFunctions
{
// Declares a member with the name and pointer type of a GL function: X(glClear) gives a glClear
// pointer to a function taking a GLbitfield. The leading :: selects the global function declared
// by the GL header; an unqualified name would change its meaning inside the struct once the member
// of the same name is declared, which C++ does not allow. decltype does not evaluate its operand,
// so this neither calls the function nor requires it to be linked. Taking the type from the
// prototype also brings the platform's calling convention along.
#define VEXEL_GL_CORE_MEMBER(name) decltype(&::name) name = nullptr;
    // Expands to 142 pointers, from glActiveTexture to glViewport. A misspelt name stops
    // compilation here, since decltype needs an existing declaration. The spelling in the list is
    // also the string LoadGLCoreFunctions passes to the lookup, so member and GL name cannot drift
    // apart. OpenGL ES 3.0 keeps all the 2.0 functions, so this one list suits both APIs.
    // Functions that arrived with 3.0, such as glReadBuffer, belong in the extension record
    // instead, as readBuffer, because a 2.0 driver need not have them and their absence has to be
    // something callers can test.
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_MEMBER)
#undef VEXEL_GL_CORE_MEMBER
    GlesExtensionEntryPoints ext;
};

// Every entry of the table by number, core functions first, then the extension record: the
// order of the two lists above. Test tables count and name calls by it.
enum GLFunctionIndex : int
{
// Pastes the entry's name onto a prefix, so glClear gives kGLFunction_glClear. The prefix is
// needed because an unscoped enum puts its names into the surrounding scope, where glClear is
// already a function from the GL header. No value is written, so numbering starts at 0 and rises
// by one: glActiveTexture is 0, glAttachShader is 1, and glCompileShader, the 21st entry, is 20.
// Inserting a function in the middle of the list shifts the numbers of all later entries, so code
// should refer to the enumerators and not to stored numbers.
#define VEXEL_GL_CORE_INDEX(name) kGLFunction_##name,
// Ignores the type, which it accepts only because the list passes pairs. The enumerator is built
// from the member name, not from a GL name, since one member may be loaded from one of several:
// kGLFunction_queryCounter stands for that slot whether the "EXT" or the "NV" function was found.
// Core and extension enumerators share one scope and so must not collide. They cannot as the lists
// stand, because the core names begin with "gl" and the record's members do not, as in
// kGLFunction_glClear and kGLFunction_readBuffer.
#define VEXEL_GL_EXTENSION_INDEX(type, member) kGLFunction_##member,
    // Core entries take 0 to 141 and extension entries 142 to 185, so the enumerator that follows,
    // kGLFunctionCount, becomes 186 without being written by hand. For example pushGroupMarker is
    // 142, programBinary 150, genVertexArrays 170 and vertexAttribIPointer 185. Each helper macro
    // ends in a comma, which lets the second list follow the first and the count follow both. The
    // count has to stay last: it is one past the highest valid index and serves as the upper bound
    // in GetGLFunctionName, which answers an empty string for it and for negative numbers.
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_INDEX) VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_INDEX)
#undef VEXEL_GL_CORE_INDEX
#undef VEXEL_GL_EXTENSION_INDEX
        kGLFunctionCount
};

// The entry's name as the table spells it ("glCompileShader", "programBinary").
const char* GetGLFunctionName(int index);

// Looks an entry point up by its GL name; null when absent.
using GLProcLookup = void* (*)(const char* name);

namespace GLFunctionsDetail
{
// Set only through SetCurrentGLFunctions.
extern const GLFunctions* g_Current;
} // namespace GLFunctionsDetail

// The table in use: the capabilities' initialiser makes the driver's current before the
// device exists; there is none before. Null entries are never called: callers test the
// extension entries, or the flags of the capabilities record that depend on them.
inline const GLFunctions& GL()
{
    // Dereferences without a null test, so a table must have been made current first; code that
    // may run earlier can ask GetCurrentGLFunctions and test the pointer. The pointer is read anew
    // at each call, so a swapped table takes effect at the next GL(), while a reference fetched
    // before the swap goes on using the earlier table. FramebufferProbe's constructor, for
    // instance, fetches the reference once and runs wholly on that table. The pointer is neither
    // atomic nor thread-local, so swapping it while another thread reads it would be a data race.
    // The const reference lets callers invoke entries but not replace them.
    return *GLFunctionsDetail::g_Current;
}
// The table in use, null before any.
const GLFunctions* GetCurrentGLFunctions();
// Makes `table` (which must outlive its use) the one in use; answers the one before.
const GLFunctions* SetCurrentGLFunctions(const GLFunctions* table);

// Fills the core functions of `table` through `lookup`; the extension record is left as it
// is (the capabilities' loaders fill it).
void LoadGLCoreFunctions(GLFunctions& table, GLProcLookup lookup);
