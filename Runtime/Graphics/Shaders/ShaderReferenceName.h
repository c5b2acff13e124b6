#pragma once

// The class name that references to shaders ("PPtr<Shader>") write into their type trees.
// One definition for every library that stores such references: the global settings name
// shaders without linking the shader asset, and the shader asset names its dependencies.
// Include it before the first use of PPtr<Shader>.

class Shader;

template <class T> struct PPtrClassName;

template <> struct PPtrClassName<Shader>
{
    static const char* Get() { return "Shader"; }
};
