#pragma once

// Questions to the runtime about classes, fields, types and methods.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingTypeRegistry;
class ScriptingMethodRegistry;

ScriptingClassPtr ScriptingClassFromObject(ScriptingObjectPtr object);
const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
// The name of the image the class comes from.
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
// The element class of an array class.
ScriptingClassPtr ScriptingClassGetElementClass(ScriptingClassPtr arrayClass);
// Interfaces count as base classes.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr baseClass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
// System.Object.
ScriptingClassPtr ScriptingSystemObjectClass();
// The runtime's element-type code of the type (MONO_TYPE_R4, MONO_TYPE_CLASS ...).
int ScriptingTypeGetCode(ScriptingTypePtr type);
int ScriptingClassGetTypeCode(ScriptingClassPtr klass);
// The class's method of that name and parameter count (-1: any count), its base classes
// searched too; null when there is none.
MonoMethod* FindScriptingClassMethod(ScriptingClassPtr klass, const char* name, int parameterCount);
ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type);
// The class of any type, the primitive types' and arrays' too (System.Int32 for int), where
// ScriptingTypeGetClass answers class and value types only.
ScriptingClassPtr ScriptingTypeToClass(ScriptingTypePtr type);
ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field);

// The System.Type object of the class; null for null.
ScriptingSystemTypeObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass);
// The registry's class for the type a System.Type object describes; null for null.
ScriptingClassPtr ScriptingTypeFromSystemType(ScriptingSystemTypeObjectPtr systemType,
                                              ScriptingTypeRegistry& registry);

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field,
                                ScriptingClassPtr attributeClass);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);

// The core library's List`1 (a class of that name from another image is not it).
bool IsGenericListClass(ScriptingClassPtr klass);
// The item array field of the generic list class; null for any other class.
ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass);
// The field attribute flags mark a public field.
bool FieldAttrsArePublic(int fieldAttributes);

const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetArgumentCount(ScriptingMethodPtr method);
// The type of the method's parameter at the index; null past the last one.
ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index);
inline bool ScriptingMethodIsInstance(ScriptingMethodPtr method)
{
    return method->isInstance;
}
// Null when the method returns nothing.
ScriptingClassPtr ScriptingMethodGetReturnClass(ScriptingMethodPtr method);
// The registry's class of the first parameter; null without parameters.
ScriptingClassPtr ScriptingMethodGetFirstArgumentType(ScriptingMethodPtr method,
                                                      ScriptingTypeRegistry& registry);
// Appends the handles of the methods the class itself declares, in the runtime's order.
void ScriptingClassGetMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry,
                              dynamic_array<ScriptingMethodPtr>& methods);
// The override of the method that the object's class uses.
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                                   ScriptingMethodRegistry& registry);
