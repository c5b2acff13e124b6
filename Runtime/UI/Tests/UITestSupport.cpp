/*
 * Builds small canvas scenes for tests and turns the results into strings that are easy to
 * compare. Objects come from the SceneBuilder or are handed to it with Adopt, so a test has
 * nothing to destroy itself. CanvasScene remembers the renderers it adds by name, and
 * DescribeEntries later uses those names to describe a canvas's render list. A separate listener
 * class logs rect transform messages to SceneEvents().
 */
#include "Runtime/UI/Tests/UITestSupport.h"

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
void RecordRectMessage(Object* receiver, int32_t messageID, MessageData&)
{
    SceneEvents().push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " +
                            static_cast<Component*>(receiver)->GetGameObject().GetName());
}

void RegisterRectListenerMessages()
{
    for (const MessageIdentifier* message : {&kOnRectTransformDimensionsChange, &kOnRectTransformRemoved})
        RegisterMessageCallback(kRectListenerClassID, *message, &RecordRectMessage, 0);
}
} // namespace

void InstallUITestClasses()
{
    ClassImplementation listener;
    listener.factory = &scene_test_detail::CreateTestObject<TestComponent, kRectListenerClassID>;
    listener.size = static_cast<int32_t>(sizeof(TestComponent));
    listener.init = &RegisterRectListenerMessages;
    InstallClassImplementation(kRectListenerClassID, listener);
}

std::vector<UIVertex> MakeQuad(float x, float y, float width, float height, uint32_t rgba)
{
    // MakeQuad(10, 20, 30, 40) gives (10, 20), (10, 60), (40, 60), (40, 20), with texture
    // coordinates running from 0 to 1 along both sides.
    const ColorRGBA32 color{rgba};
    return {UIVertex{Vector3f(x, y, 0.0f), color, Vector2f(0.0f, 0.0f)},
            UIVertex{Vector3f(x, y + height, 0.0f), color, Vector2f(0.0f, 1.0f)},
            UIVertex{Vector3f(x + width, y + height, 0.0f), color, Vector2f(1.0f, 1.0f)},
            UIVertex{Vector3f(x + width, y, 0.0f), color, Vector2f(1.0f, 0.0f)}};
}

Texture2D& NewTestTexture(SceneBuilder& builder)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    builder.Adopt(*texture);
    return *texture;
}

CanvasScene::~CanvasScene() = default;

UI::Canvas& CanvasScene::AddCanvas(const char* name, GameObject* parent, int32_t renderMode,
                                   bool withRectTransform)
{
    GameObject& gameObject =
        m_Builder.CreateGameObject(name, parent != nullptr ? parent->GetTransform() : nullptr);
    if (withRectTransform)
        m_Builder.AddComponent(gameObject, ClassID::RectTransform);
    // Added disabled, so that the render mode is set before the canvas joins its manager.
    auto& canvas = m_Builder.AddComponent<UI::Canvas>(gameObject, ClassID::Canvas);
    canvas.SetEnabled(false);
    canvas.SetRenderMode(renderMode);
    canvas.SetEnabled(true);
    return canvas;
}

UI::UIRenderer& CanvasScene::AddRenderer(const char* name, GameObject& parent, const Rectf& quad,
                                         Material* material, bool isMask)
{
    GameObject& gameObject = m_Builder.CreateGameObject(name, parent);
    auto& renderer = m_Builder.AddComponent<UI::UIRenderer>(gameObject, ClassID::UIRenderer);
    // A local is enough here: SetVertices copies the vertices into the renderer's own buffer.
    const std::vector<UIVertex> vertices = MakeQuad(quad.x, quad.y, quad.width, quad.height);
    renderer.SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
    renderer.SetMaterial(material, nullptr);
    renderer.SetIsMask(isMask);
    // DescribeEntries dereferences this pointer, so the renderer must still exist when a list is
    // described.
    m_Names.emplace_back(&renderer, name);
    return renderer;
}

Material& CanvasScene::NewCanvasMaterial()
{
    Material* material = Material::CreateWithShaderText(kCanvasTestShader, 13);
    m_Builder.Adopt(*material);
    // The shader was made from text together with the material, so the builder has to take it as
    // well.
    if (Shader* shader = material->GetShader())
        m_Builder.Adopt(*shader);
    return *material;
}

Material& CanvasScene::CanvasMaterial()
{
    // Made on first use and then shared, so renderers that take it have the same material ID.
    // NewCanvasMaterial gives a distinct material per call.
    if (m_Material == nullptr)
        m_Material = &NewCanvasMaterial();
    return *m_Material;
}

std::vector<std::string> CanvasScene::DescribeEntries(UI::Canvas& canvas) const
{
    std::vector<std::string> described;
    for (const UI::CanvasRenderEntry& entry : canvas.GetRenderList().GetEntries())
    {
        if (entry.isPlaceholder != 0)
        {
            described.push_back("placeholder");
            continue;
        }
        std::string name = "?";
        // Entries are matched by the address of their vertex buffer. Both entries of a mask point
        // at the same buffer, so a mask added as "M" is described as "M(open)" and "M(close)". If
        // several renderers match, the last one added wins; without a match the name stays "?".
        for (const auto& [renderer, rendererName] : m_Names)
            if (renderer->GetVertices() == entry.vertices)
                name = rendererName;
        if (entry.stencilMode == UI::kStencilMaskOpen)
            name += "(open)";
        else if (entry.stencilMode == UI::kStencilMaskClose)
            name += "(close)";
        described.push_back(name);
    }
    return described;
}
