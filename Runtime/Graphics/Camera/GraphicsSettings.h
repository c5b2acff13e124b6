#pragma once

// The global manager that lists the shaders the game always includes, referenced from the
// global settings rather than from any scene. Read from "mainData" at manager-context
// index 6. Its class callbacks own the render manager's lifetime. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Graphics/Shaders/ShaderReferenceName.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class GraphicsSettings : public GlobalGameManager
{
public:
    using ShaderList = dynamic_array<PPtr<Shader>>;

    explicit GraphicsSettings(MemoryLabel label) : GlobalGameManager(label), m_AlwaysIncludedShaders(label) {}

    DECLARE_OBJECT_SERIALIZE(GraphicsSettings)
    int32_t GetClassID() const override { return ClassID::GraphicsSettings; }

    const ShaderList& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }

private:
    ShaderList m_AlwaysIncludedShaders;
};

// The manager at manager-context index 6; it must exist.
GraphicsSettings& GetGraphicsSettings();
