#pragma once

// What the mesh tests share: the scene start-up with Mesh installed and a mesh user that
// records the messages it gets, and the byte round trip of a transferred value.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"

// Installed as Halo, which the test executable does not link otherwise.
constexpr int32_t kMeshUserClassID = ClassID::Halo;

// Every message any MeshUser got, as "<message> <label>".
std::vector<std::string>& MeshUserEvents();

class MeshUser : public Object
{
public:
    explicit MeshUser(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return kMeshUserClassID; }

    std::string label;
    Mesh::UserNode node{this};
    // Called after recording a message.
    void (*onMessage)(MeshUser&) = nullptr;
};

MeshUser* NewMeshUser(const char* label);
// A new mesh from code, as scripts make them.
Mesh* NewMesh();

template <class T> dynamic_array<uint8_t> WriteValue(T& value)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(value, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

template <class T> void ReadValue(T& value, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.Transfer(value, "Base");
}

// A renderer whose local bounds are the unit box, installed under LineRenderer's class ID,
// which the test executable does not link otherwise (the renderer tests).
class BoxRenderer : public Renderer
{
public:
    explicit BoxRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}
    DECLARE_OBJECT_SERIALIZE(BoxRenderer)
    int32_t GetClassID() const override { return ClassID::LineRenderer; }
    void Render(int32_t, const VertexChannelMap&) override {}

protected:
    void UpdateLocalAABB() override
    {
        GetTransformInfoForUpdate().localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
    }
};

template <class TransferFunction> void BoxRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
}
