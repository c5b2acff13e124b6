#pragma once

// GPU programs as shader passes hold them: one source text per program, its kind named by a
// prefix. CanUseGpuProgram decides from the prefix whether a text can run on the current
// device; CreateGpuProgramFromSource (the device's CreateGpuProgram) makes the program object
// and reports through a GpuProgramCreationRecord. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class GpuProgramParameters;
class ParseErrors;
class VertexChannelMap;
struct PropertyNamesSet;

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    virtual void ProgramHook(int32_t) = 0;
    virtual bool IsSupported() const = 0;
};

// The base of the OpenGL ES programs.
class GpuProgramGL : public GpuProgram
{
public:
    bool IsSupported() const override { return !m_NotSupported; }

protected:
    // -1 until a subclass sets it; the OpenGL ES GLSL program sets 6.
    int32_t m_ProgramKind = -1;
    bool m_NotSupported = false;
    core::string m_SourceText;
};

// What creating a program reports: the parameters and channel map the program made for
// itself and the errors of its text. It owns all three.
class GpuProgramCreationRecord
{
public:
    GpuProgramCreationRecord() = default;
    ~GpuProgramCreationRecord();
    GpuProgramCreationRecord(const GpuProgramCreationRecord&) = delete;
    GpuProgramCreationRecord& operator=(const GpuProgramCreationRecord&) = delete;

    // Each creates its object, stores and returns it (the one stored before is freed).
    GpuProgramParameters* CreateParameters();
    VertexChannelMap* CreateChannelMap();
    // The error list, made on the first error.
    ParseErrors& GetOrCreateErrors();

    GpuProgramParameters* GetParameters() const { return m_Parameters; }
    VertexChannelMap* GetChannelMap() const { return m_ChannelMap; }
    // Null until an error was reported.
    const ParseErrors* GetErrors() const { return m_Errors; }

    // Set to 1 by the program that fills the record.
    int32_t filled = 0;
    // The caller's record of the properties its pass reads (not owned; may be null): the
    // program adds the ordinary property names of the parameters it registers.
    PropertyNamesSet* usedProperties = nullptr;

private:
    GpuProgramParameters* m_Parameters = nullptr;
    ParseErrors* m_Errors = nullptr;
    VertexChannelMap* m_ChannelMap = nullptr;
};

// Making the OpenGL ES GLSL programs, whose code sits above this base. Owner: the OpenGL ES
// programs (InstallGlslProgramHooks, Runtime/GfxDevice/GLES/), installed by the first OpenGL
// ES device made. An empty entry makes no program.
struct GlslProgramHooks
{
    // `source` is the text after its "!!GLES" or "!!GLES3" prefix.
    GpuProgram* (*createGlslProgram)(const char* source, GpuProgramCreationRecord& record) = nullptr;
};

// Whether `text` can run on the current device (false without one). Every text can on the
// null device (renderer 4); "!!GLES3" needs renderer 11, "!!GLES" renderer 8 or 10; the
// desktop kinds, "!!ATIfs1.0" and other platforms' kinds never can; any other text can (its
// creation then reports what is wrong).
bool CanUseGpuProgram(const core::string& text);
// The program for `text` on the real device, or null: usable texts of the device's kind
// become GLSL programs; "!!ATIfs1.0" prints "@TODO: found ATIfs1.0 shader; those are not
// supported anymore\n"; "!!error" prints "Shader had programs with errors, disabling
// subshader\n"; an unrecognised text adds "Unrecognized program string: <first ten
// characters> ..." to the record's errors, an empty one "Empty program string"; other
// kinds give null silently.
GpuProgram* CreateGpuProgramFromSource(const core::string& text, GpuProgramCreationRecord& record);
