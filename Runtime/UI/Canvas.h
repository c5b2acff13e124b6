#pragma once

// The canvas: owns every UI renderer below it in the hierarchy up to the next canvas further
// down, gathers them into its render list and draws them from one batched mesh, either onto
// the screen after the cameras (screen overlay) or as mesh draws queued for the cameras,
// depth-tested against the scene (camera mode). A canvas below another is drawn by its parent
// where its placeholder stands and takes the parent's alpha and vertex options. Root canvases
// sit in the canvas manager (CanvasManager.h), nested ones in their parent's children. Files:
// Canvas.cpp (fields, lifecycle, nesting, layout), CanvasCollection.cpp (the render list's
// collection), CanvasDrawing.cpp (batches, overlay drawing, camera submission). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasRenderList.h"

namespace UI
{
enum CanvasRenderMode : int32_t
{
    kRenderModeScreenOverlay = 0,
    kRenderModeCamera = 1,
};

// The type-tree metaflag of the camera reference.
constexpr TransferMetaFlags kCanvasCameraMetaFlags = 0x800;

class Canvas : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Canvas;

    explicit Canvas(MemoryLabel label) : Behaviour(label) {}
    ~Canvas() override;
    // After the behaviour's part: "m_Alpha", "m_RenderMode", "m_Camera", "m_Normals",
    // "m_PositionUVs", "m_PixelPerfect"; the three bools are one byte each, unpadded.
    DECLARE_OBJECT_SERIALIZE(Canvas)
    int32_t GetClassID() const override { return kClassID; }
    // Registers the transform handler and makes the canvas manager.
    static void InitializeClass();
    static void CleanupClass();

    void PostLoad(int32_t mode) override;
    // Alpha into [0, 1], scale factor at least 0.001, then "OnRectTransformDimensionsChange".
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void OnTransformChanged(int32_t flags);

    float GetEffectiveAlpha() const;
    // Collects and builds as needed; whether there is a batch to draw.
    bool PrepareBatches();
    void DrawOverlay();
    // Queues the batches for `camera`, or for every camera when null.
    void SubmitToCameras(Camera* camera);
    // Fits a root overlay canvas's rect transform to the screen, then the children's.
    void UpdateOverlayLayout();
    void CollectRenderers();
    static void FillPlaceholderEntry(Canvas& nested, CanvasRenderEntry& entry);

    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    bool GetNormals() const { return m_Normals; }
    void SetNormals(bool normals) { m_Normals = normals; }
    bool GetPositionUVs() const { return m_PositionUVs; }
    void SetPositionUVs(bool positionUVs) { m_PositionUVs = positionUVs; }
    bool GetPixelPerfect() const { return m_PixelPerfect; }
    const PPtr<Camera>& GetCamera() const { return m_Camera; }
    void SetCamera(const PPtr<Camera>& camera) { m_Camera = camera; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    // Engine code only; CheckConsistency keeps it at least 0.001.
    void SetScaleFactor(float scaleFactor) { m_ScaleFactor = scaleFactor; }
    float GetSortKey() const { return m_SortKey; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const dynamic_array<Canvas*>& GetChildren() const { return m_Children; }
    CanvasRenderList& GetRenderList() { return m_RenderList; }
    const CanvasBatchedGeometry& GetGeometry() const { return m_Geometry; }
    const Matrix4x4f& GetOverlayProjection() const { return m_OverlayProjection; }
    // Marks the render list to be collected and the batches to be rebuilt.
    void SetDirty();

private:
    void UpdateParentCanvas();
    void UpdateWorldToLocal();
    void FitToScreen();
    void SetupOverlayMatrices();
    void DrawBatch(int32_t batch);
    void QueueBatch(int32_t batch, const Matrix4x4f& matrix, int32_t layer, Camera* camera);
    Canvas& GetRootCanvas();
    void RemoveChild(Canvas& child);

    int32_t m_RenderMode = kRenderModeCamera;
    // Stored only: camera-mode batches go to every camera.
    PPtr<Camera> m_Camera;
    float m_Alpha = 1.0f;
    bool m_Normals = false;
    bool m_PositionUVs = false;
    // No operation clears it: the overlay projection is computed at every use.
    uint8_t m_ProjectionDirty = 1;
    Matrix4x4f m_OverlayProjection = Matrix4x4f::identity;
    CanvasRenderList m_RenderList;
    CanvasBatchedGeometry m_Geometry;
    Canvas* m_ParentCanvas = nullptr;
    // A root: its world z at the last update; nested: its order among the parent's nested
    // canvases (-1 before the parent's collection reached it).
    float m_SortKey = 0.0f;
    // Runtime only: the overlay layout divides the screen by it and scales by it.
    float m_ScaleFactor = 1.0f;
    // Stored only.
    bool m_PixelPerfect = true;
    dynamic_array<Canvas*> m_Children{kMemDynamicArray};
};

template <class TransferFunction> void Canvas::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TRANSFER(m_Alpha);
    TRANSFER(m_RenderMode);
    transfer.Transfer(m_Camera, "m_Camera", kCanvasCameraMetaFlags);
    TRANSFER(m_Normals);
    TRANSFER(m_PositionUVs);
    TRANSFER(m_PixelPerfect);
}
} // namespace UI
