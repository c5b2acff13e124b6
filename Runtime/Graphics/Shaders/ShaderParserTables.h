#pragma once

// The process-wide tables of the shader language: property names, tag texts and keywords.
// Main thread.

namespace ShaderKit
{
// Frees the property-name registry and its built-in tables, empties the tag registry and
// frees the keyword registry; each is made again on its next use. The engine's shader
// clean-up calls it, and it runs again with the runtime's shutdown callbacks (registered at
// static initialisation), where a second run finds nothing to free.
void CleanupParserTables();
} // namespace ShaderKit
