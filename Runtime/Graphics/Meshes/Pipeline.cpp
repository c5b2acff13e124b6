#include "Runtime/Graphics/Meshes/Pipeline.h"

// The transfer of a component reads its game object reference, which needs the full class.
#include "Runtime/Core/Objects/Scene/GameObject.h"

IMPLEMENT_OBJECT_SERIALIZE(Pipeline)
