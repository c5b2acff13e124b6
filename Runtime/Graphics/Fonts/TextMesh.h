#pragma once

// The text mesh component (class 102): a string shown as geometry in the scene. It owns one
// hidden mesh (hide flags 13, made on first use, deleted with the component) that it fills
// from the shared text mesh generator of its text, font and settings, moved and scaled into
// the component's local space, and hands that mesh to the MeshRenderer of its game object
// (never a material). The mesh is rebuilt only when a setter changes a value, after loading
// onto an active game object and when a font asks every text mesh to rebuild. Stored form
// version 3. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class Mesh;

class TextMesh : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::TextMesh;
    // The owned mesh's hide flags: hidden, not saved.
    static constexpr uint32_t kMeshHideFlags = 13;

    explicit TextMesh(MemoryLabel label);
    ~TextMesh() override;
    DECLARE_OBJECT_SERIALIZE(TextMesh)
    int32_t GetClassID() const override { return kClassID; }
    // The "OnDidAddComponent" handler (SetupMeshRenderer).
    static void InitializeClass();

    void Reset() override;
    void PostLoad(int32_t mode) override;

    // m_Font when it resolves, else the built-in "Arial.ttf" (kept once found); null when
    // neither exists.
    Font* GetFont() const;
    // The owned mesh, made on first use.
    Mesh* GetMesh();
    // The owned mesh's instance ID; 0 before the first GetMesh.
    int32_t GetMeshInstanceID() const { return m_MeshID; }

    // Rebuilds the owned mesh from the generator and hands it to the MeshRenderer. Without
    // any font the mesh is emptied and still handed on.
    void ApplyToMesh();
    // Hands the owned mesh to the MeshRenderer of an active game object; builds nothing.
    void SetupMeshRenderer();

    // Each setter stores and rebuilds only when the value differs from the held one.
    const core::string& GetText() const { return m_Text; }
    void SetText(const core::string& text);
    int32_t GetFontReference() const { return m_Font.GetInstanceID(); }
    void SetFont(int32_t font);
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size);
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style);
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment);
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color);

    // The calls of ApplyToMesh in the process, on any text mesh.
    static int32_t GetApplyToMeshCount();

private:
    static void HandleDidAddComponent(Object* receiver, int32_t messageIndex, MessageData& data);
    Mesh* ResolveOwnedMesh() const;
    // The MeshRenderer (exactly that class) of the game object, or null.
    void HandMeshToRenderer(Mesh& mesh);

    core::string m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{0xFFFFFFFFu};
    bool m_RichText = true;
    int32_t m_MeshID = 0;
};

template <class TransferFunction> void TextMesh::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}
