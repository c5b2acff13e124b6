#pragma once

// Test and benchmark support of the deferred-lighting path on a real device: the built-in
// resources file the data builder made, opened as the player reads it, and the built-in
// shaders the path and its camera draw with.

#include <string>
#include <vector>

class Object;
class ScriptMapper;

// Makes the path-name persistent manager read "library/vexel default resources" from
// `folder` and registers the built-in resource table's rows over it (the tables must exist).
void OpenBuiltinResourcesFile(const char* folder);

// Loads the built-in shaders of the light pre-pass and of a deferred camera's frame (lighting,
// shadow collection and blur, combine, depth textures, the copy to the screen) and makes them
// known to the mapper by name, each appended to `loaded`. Empty on success, else what is
// missing or cannot run.
std::string AddPrePassBuiltinShaders(ScriptMapper& mapper, std::vector<Object*>& loaded);
