#pragma once

// Shader tag texts (the keys and values of "Tags" blocks: "Queue", "RenderType", "Opaque"
// ...) interned into small integers, so sub-shaders and passes store and compare tags as
// numbers. Keys and values share one process-wide registry; IDs are dense from 0 in the order
// texts are first seen. Texts are compared ASCII case-insensitively ("Queue" and "queue" are
// one tag, named as first seen), as shader texts spell tags either way. Main thread; no lock.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

using ShaderTagID = int32_t;

namespace ShaderKit
{
// The ID of the text, registering it when new.
ShaderTagID GetShaderTagID(core::string_view text);
// The text of the ID, or "<unknown tag>" when no text has it. A linear walk: for messages
// and rare queries, not for every frame.
core::string GetShaderTagName(ShaderTagID id);
// Empties the registry; IDs start again from 0, so none may be kept across it.
void CleanupShaderTags();
} // namespace ShaderKit
