/*
 * Provides NamedObject's serialization functions, built on the header's Transfer template.
 */
#include "Runtime/Core/Objects/Scene/NamedObject.h"

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
