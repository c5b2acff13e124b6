#include "Runtime/Graphics/Meshes/Pipeline.h"

IMPLEMENT_OBJECT_SERIALIZE(Pipeline)
