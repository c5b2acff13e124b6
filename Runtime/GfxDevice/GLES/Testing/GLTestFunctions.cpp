/*
 * Builds two kinds of GL function table from the engine's function lists: stubs that do nothing,
 * and wrappers that forward to another table and look for a GL error after each call. A
 * ScopedGLCallCheck installs its wrappers as the current table and restores the previous one when
 * it ends. Since GL entries are plain function pointers without an object, the wrappers reach the
 * active check and its underlying table through two globals. An error that was not declared
 * beforehand becomes a test failure naming the call.
 */
#include "Runtime/GfxDevice/GLES/Testing/GLTestFunctions.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace
{
// Null when no check is alive; the wrappers use it without a test, so they may be called only
// during a check's lifetime.
ScopedGLCallCheck* g_ActiveCheck = nullptr;
// The wrapped table's entries by index, read by the wrappers at each call.
const GLFunctions* g_CheckedUnderlying = nullptr;

// Every entry of a table as an untyped pointer, by index.
void* EntryOf(const GLFunctions& table, int index)
{
    switch (index)
    {
#define VEXEL_GL_CORE_CASE(name)                                                                             \
    case kGLFunction_##name:                                                                                 \
        return reinterpret_cast<void*>(table.name);
#define VEXEL_GL_EXTENSION_CASE(type, member)                                                                \
    case kGLFunction_##member:                                                                               \
        return reinterpret_cast<void*>(table.ext.member);
        VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_CASE)
        VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_CASE)
#undef VEXEL_GL_CORE_CASE
#undef VEXEL_GL_EXTENSION_CASE
    default:
        return nullptr;
    }
}

// Declared without a body, so a table entry that is not a plain function pointer fails to compile.
template <typename Fn> struct GLEntry;
template <typename R, typename... A> struct GLEntry<R (*)(A...)>
{
    // Returns zero for any result type and leaves output parameters untouched. A stubbed
    // glGetError thus reports GL_NO_ERROR, and a check over a stub table sees no errors.
    static R Stub(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

    // The index is a template argument so that entries of the same signature still get separate
    // wrappers, each knowing which function it stands for.
    template <int Index> static R Checked(A... args)
    {
        // EntryOf gave up the type; the cast goes back to the entry's own signature, which this
        // specialization was chosen by.
        const auto function = reinterpret_cast<R (*)(A...)>(EntryOf(*g_CheckedUnderlying, Index));
        if constexpr (std::is_void_v<R>)
        {
            function(args...);
            g_ActiveCheck->AfterCall(Index);
        }
        else
        {
            const R result = function(args...);
            g_ActiveCheck->AfterCall(Index);
            // AfterCall may already have taken an error out of the driver that the calling code
            // expects to read itself, so the driver's answer passes through ErrorForCaller.
            if constexpr (Index == kGLFunction_glGetError)
                return g_ActiveCheck->ErrorForCaller(result);
            return result;
        }
    }
};

} // namespace

GLFunctions MakeStubGLFunctions()
{
    GLFunctions table;
#define VEXEL_GL_CORE_STUB(name) table.name = &GLEntry<decltype(table.name)>::Stub;
#define VEXEL_GL_EXTENSION_STUB(type, member) table.ext.member = &GLEntry<type>::Stub;
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_STUB)
    VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_STUB)
#undef VEXEL_GL_CORE_STUB
#undef VEXEL_GL_EXTENSION_STUB
    return table;
}

ScopedGLCallCheck::ScopedGLCallCheck() : m_Underlying(GL())
{
    Install();
}

ScopedGLCallCheck::ScopedGLCallCheck(const GLFunctions& underlying) : m_Underlying(underlying)
{
    Install();
}

void ScopedGLCallCheck::Install()
{
    // This expectation does not stop the constructor: a second check reports a failure and still
    // takes over the globals.
    EXPECT_EQ(g_ActiveCheck, nullptr) << "one call check at a time";
    g_ActiveCheck = this;
    g_CheckedUnderlying = &m_Underlying;
    // An entry the wrapped table lacks stays null, so callers still see it missing.
#define VEXEL_GL_CORE_WRAP(name)                                                                             \
    if (m_Underlying.name != nullptr)                                                                        \
        m_Wrapped.name = &GLEntry<decltype(m_Wrapped.name)>::Checked<kGLFunction_##name>;
#define VEXEL_GL_EXTENSION_WRAP(type, member)                                                                \
    if (m_Underlying.ext.member != nullptr)                                                                  \
        m_Wrapped.ext.member = &GLEntry<type>::Checked<kGLFunction_##member>;
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_WRAP)
    VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_WRAP)
#undef VEXEL_GL_CORE_WRAP
#undef VEXEL_GL_EXTENSION_WRAP
    m_Previous = SetCurrentGLFunctions(&m_Wrapped);
}

ScopedGLCallCheck::~ScopedGLCallCheck()
{
    // The previous table returns before the globals are cleared, so the current table no longer
    // leads to wrappers that would read null.
    SetCurrentGLFunctions(m_Previous);
    g_ActiveCheck = nullptr;
    g_CheckedUnderlying = nullptr;
}

void ScopedGLCallCheck::ExpectGLError(GLenum error)
{
    // On failure the assertion returns from this method, and the error is not recorded.
    ASSERT_LT(m_ExpectedErrorCount, static_cast<int>(m_ExpectedErrors.size()));
    m_ExpectedErrors[m_ExpectedErrorCount++] = error;
}

void ScopedGLCallCheck::ExpectGLErrorForCaller(GLenum error)
{
    // One such error can be pending at a time, from its declaration until the calling code has
    // fetched it with glGetError.
    ASSERT_EQ(m_ForCallerExpected, static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(m_ForCallerHeld, static_cast<GLenum>(GL_NO_ERROR));
    m_ForCallerExpected = error;
}

GLenum ScopedGLCallCheck::ErrorForCaller(GLenum driverError)
{
    // A real driver error goes out first and the held one stays for a later call; handing out the
    // held one clears it.
    if (driverError != GL_NO_ERROR)
        return driverError;
    return std::exchange(m_ForCallerHeld, static_cast<GLenum>(GL_NO_ERROR));
}

void ScopedGLCallCheck::AfterCall(int index)
{
    ++m_Counts[index];
    // glGetError is counted but not followed by a check, which could swallow a further error meant
    // for the caller.
    if (index == kGLFunction_glGetError || m_Underlying.glGetError == nullptr)
        return;
    // Asks the underlying table directly, so this query is neither counted nor checked in turn.
    const GLenum error = m_Underlying.glGetError();
    if (error == GL_NO_ERROR)
        return;
    // Reading the error removed it from the driver, so it is kept for the caller. If programBinary
    // raises a declared GL_INVALID_ENUM, it is held here, and the glGetError in LoadProgramBinary
    // then receives it although the driver has none left.
    if (error == m_ForCallerExpected)
    {
        m_ForCallerHeld = std::exchange(m_ForCallerExpected, static_cast<GLenum>(GL_NO_ERROR));
        return;
    }
    for (int i = 0; i < m_ExpectedErrorCount; ++i)
    {
        if (m_ExpectedErrors[i] == error)
        {
            // Each declaration covers one error, in any order. The last entry fills the gap: with
            // A, B, C declared, an A leaves C, B and a count of 2.
            m_ExpectedErrors[i] = m_ExpectedErrors[--m_ExpectedErrorCount];
            return;
        }
    }
    ADD_FAILURE() << "GL error 0x" << std::hex << error << " after " << GetGLFunctionName(index);
}
