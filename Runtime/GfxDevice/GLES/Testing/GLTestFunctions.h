#pragma once

// Test support: tables of GL entry points that stand in for the driver's.
// - MakeStubGLFunctions: every entry does nothing and answers zero; a test sets the entries
//   it fakes (captureless lambdas reading the test's own state), so the capabilities' fill
//   can run over a fake driver.
// - ScopedGLCallCheck: puts in place of the current table one that counts every call by
//   entry and, after each call, reads glGetError: an error the test did not declare with
//   ExpectGLError fails the test, naming the entry; one declared with ExpectGLErrorForCaller
//   is kept for the code under test, whose next glGetError answers it, so code that checks
//   errors itself can be tested. The table it wraps is read at each call, so a test may
//   change entries of it afterwards. One at a time; main thread.

#include <array>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

GLFunctions MakeStubGLFunctions();

class ScopedGLCallCheck
{
public:
    // Wraps the current table (which must exist).
    ScopedGLCallCheck();
    // Wraps `underlying`, which must outlive this.
    explicit ScopedGLCallCheck(const GLFunctions& underlying);
    ~ScopedGLCallCheck();
    ScopedGLCallCheck(const ScopedGLCallCheck&) = delete;
    ScopedGLCallCheck& operator=(const ScopedGLCallCheck&) = delete;

    // Calls of one entry since the start or the last ResetCounts.
    int Count(GLFunctionIndex index) const { return m_Counts[index]; }
    void ResetCounts() { m_Counts.fill(0); }
    // The next GL error `error` is expected: it is accepted once.
    void ExpectGLError(GLenum error);
    // The next GL error `error` is expected and left for the code under test: it is accepted
    // once, and the next glGetError answers it instead of GL_NO_ERROR. One at a time.
    void ExpectGLErrorForCaller(GLenum error);
    // Expected errors that did not happen, and an error left for the caller that it did not
    // read.
    int PendingExpectedErrors() const
    {
        return m_ExpectedErrorCount + (m_ForCallerExpected != GL_NO_ERROR) + (m_ForCallerHeld != GL_NO_ERROR);
    }

    // Called by the wrappers.
    void AfterCall(int index);
    // What the wrapped glGetError answers, given the driver's answer.
    GLenum ErrorForCaller(GLenum driverError);

private:
    void Install();

    const GLFunctions& m_Underlying;
    GLFunctions m_Wrapped;
    const GLFunctions* m_Previous = nullptr;
    std::array<int, kGLFunctionCount> m_Counts{};
    std::array<GLenum, 8> m_ExpectedErrors{};
    int m_ExpectedErrorCount = 0;
    GLenum m_ForCallerExpected = GL_NO_ERROR;
    GLenum m_ForCallerHeld = GL_NO_ERROR;
};
