#pragma once

// The class and type of a data member pointer, for the bodies that store a field and then tell
// the component (the filters push, the reverb zone clamps and applies), and the getter of such
// a field on the wrapper's engine object.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"

template <class> struct FieldOf;
template <class C, class T> struct FieldOf<T C::*>
{
    using Owner = C;
    using Type = T;
};

template <auto Field>
constexpr auto kFieldOwnerOf = &ScriptingObjectToNativeOrRaise<typename FieldOf<decltype(Field)>::Owner>;

template <auto Field> constexpr auto kFieldGetter = ScriptingGetter<kFieldOwnerOf<Field>, Field>;
