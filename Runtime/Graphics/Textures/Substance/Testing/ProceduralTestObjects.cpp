#include "Runtime/Graphics/Textures/Substance/Testing/ProceduralTestObjects.h"

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"

namespace
{
void DeleteAll(int32_t classID)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    FindAllDerivedObjectIDs(classID, &ids, false);
    for (int32_t id : ids)
        DeleteObject(FindObjectInInstanceIDMap(id));
}
} // namespace

SubstanceArchive* NewTestArchive(const std::string& package)
{
    auto* archive = static_cast<SubstanceArchive*>(
        CreateObjectOfClass(ClassID::SubstanceArchive, 0, kMemTexture, kCreateObjectDefault));
    archive->Reset();
    archive->SetPackageData(package.data(), package.size());
    return archive;
}

ProceduralMaterial* NewTestMaterial(SubstanceArchive* archive, const std::string& graph,
                                    const std::vector<TestOutput>& outputs,
                                    const std::vector<TestInput>& inputs, int32_t loadingBehavior,
                                    uint32_t flags)
{
    auto* material = static_cast<ProceduralMaterial*>(
        CreateObjectOfClass(ClassID::ProceduralMaterial, 0, kMemShader, kCreateObjectDefault));
    material->Reset();
    material->SetName(graph.c_str());
    material->SetPrototypeName(graph.c_str());
    material->SetPackageReference(archive != nullptr ? archive->GetInstanceID() : 0);
    material->SetLoadingBehavior(loadingBehavior);
    material->SetFlags(flags);
    for (const TestOutput& output : outputs)
    {
        auto* texture = static_cast<ProceduralTexture*>(
            CreateObjectOfClass(ClassID::ProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetPackageUID(output.uid);
        texture->SetLinkedUID(output.uid);
        texture->SetFormat(output.format);
        texture->SetMaterialReference(material->GetInstanceID());
        material->GetTextureReferences().emplace_back(texture->GetInstanceID());
    }
    uint32_t index = 0;
    for (const TestInput& test : inputs)
    {
        SubstanceInput input;
        input.name = test.name.c_str();
        input.internalType = test.internalType;
        input.type = test.internalType == kSubstanceInputImage ? kSubstanceScriptTypeTexture : 0;
        input.internalIdentifier = test.uid;
        input.internalIndex = index++;
        std::memcpy(input.value.scalar, test.value, sizeof(test.value));
        for (const TestOutput& output : outputs)
            input.alteredTexturesUID.insert(output.uid);
        material->GetInputs().push_back(input);
    }
    material->Bind(false);
    return material;
}

ProceduralTexture* OutputTextureOf(const ProceduralMaterial& material, size_t index)
{
    return material.GetTextures().at(index);
}

void DeleteProceduralTestObjects()
{
    DeleteAll(ClassID::ProceduralMaterial);
    DeleteAll(ClassID::ProceduralTexture);
    DeleteAll(ClassID::SubstanceArchive);
    DeleteAll(ClassID::Texture2D);
}
