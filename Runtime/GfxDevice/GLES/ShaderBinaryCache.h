#pragma once

// The program binary cache: one file per linked program in the folder
// GetTemporaryCachePath() + "/VexelShaderCache/", named by 32 lower-case hex characters of
// the MD5 of the renderer and version strings, the vertex and fragment texts and the fog
// mode (so a new driver never reuses a binary), holding the 4-byte binary format and then
// the driver's program binary. Every problem with a file (absent, short, refused by the
// driver, unwritable) falls back to compiling, silently. Main thread, with the context
// current.

#include <GLES2/gl2.h>

#include "Runtime/Core/Utilities/CoreString.h"

// Whether the driver can hand out and take program binaries; when it can, the folder is
// made (when missing) and kept for the other calls.
bool InitShaderBinaryCache();
// Deletes the folder with its files and makes it again; nothing before InitShaderBinaryCache
// succeeded.
void ClearShaderBinaryCache();
// The folder, "" while there is none.
const core::string& GetShaderBinaryCacheFolder();

// The file of one program; "" without a folder.
core::string GetShaderBinaryCachePath(core::string_view vertexText, core::string_view fragmentText,
                                      int fogMode);

// Gives `program` (attributes bound, nothing attached) the binary of the file: true when the
// driver took it and the program is linked.
bool LoadProgramBinary(GLuint program, const core::string& path);
// Writes the linked program's binary to the file.
void StoreProgramBinary(GLuint program, const core::string& path);
