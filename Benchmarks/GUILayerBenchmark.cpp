// The GUI layer of a camera over 200 registered elements (stand-ins whose draw only counts),
// beside bare peers, in one run:
// - GUILayer::Render (each frame, for each camera with a layer): the queued changes, the
//   element list resolved from the registry's IDs, sorted by local z and drawn through the
//   virtual call; beside a std::sort of 200 floats plus 200 virtual calls; goal at most 1.3
//   times the peer;
// - GUILayer::HitTest (the mouse events ask each camera's layer every frame) at a point every
//   element covers; beside a loop over 200 plain rectangles keeping the greatest z; goal at
//   most 1.5 times the peer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"

namespace
{
constexpr int kElements = 200;

int64_t g_Draws = 0;

class CountingElement : public GUIElement
{
public:
    explicit CountingElement(MemoryLabel label) : GUIElement(label) {}
    void RenderGUIElement(const Rectf&) override { ++g_Draws; }
    Rectf GetScreenRect(const Rectf&) override { return m_Rect; }
    Rectf m_Rect{0, 0, 0, 0};
};

void InstallCountingElement()
{
    InstallClassImplementation(ClassID::GUIText, LabelConstructedClass<CountingElement>());
}

constexpr const EngineSubsystem* kRows[] = {&kFontsSubsystem};

std::vector<float> RandomZ()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> z(-10.0f, 10.0f);
    std::vector<float> values(kElements);
    for (float& value : values)
        value = z(random);
    return values;
}

struct Environment
{
    Environment()
    {
        StartCameraDrawingScene(kRows, &InstallCountingElement, 800.0f, 600.0f);
        scene = std::make_unique<SceneBuilder>();
        GameObject& cameraObject = scene->CreateGameObject("camera");
        scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
        layer = &scene->AddComponent<GUILayer>(cameraObject, ClassID::GUILayer);
        const std::vector<float> zs = RandomZ();
        for (int i = 0; i < kElements; ++i)
        {
            GameObject& gameObject = scene->CreateGameObject("element");
            gameObject.GetTransform()->SetLocalPosition(Vector3f(0, 0, zs[i]));
            auto& element = scene->AddComponent<CountingElement>(gameObject, ClassID::GUIText);
            element.m_Rect = Rectf{float(i), float(i), 400, 300};
        }
        layer->Render();
    }

    std::unique_ptr<SceneBuilder> scene;
    GUILayer* layer = nullptr;
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

void BM_GUILayerRender(benchmark::State& state)
{
    GUILayer& layer = *GetEnvironment().layer;
    for (auto _ : state)
        layer.Render();
    benchmark::DoNotOptimize(g_Draws);
}
BENCHMARK(BM_GUILayerRender);

// The peer: 200 floats sorted, then one virtual call per element.
struct PeerDrawable
{
    virtual ~PeerDrawable() = default;
    virtual void Draw() = 0;
};
struct PeerElement final : PeerDrawable
{
    void Draw() override { ++g_Draws; }
};

void BM_SortAndVirtualCallsPeer(benchmark::State& state)
{
    const std::vector<float> zs = RandomZ();
    std::vector<std::unique_ptr<PeerDrawable>> elements;
    for (int i = 0; i < kElements; ++i)
        elements.push_back(std::make_unique<PeerElement>());
    std::vector<float> sorted(kElements);
    for (auto _ : state)
    {
        std::copy(zs.begin(), zs.end(), sorted.begin());
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
        for (const auto& element : elements)
            element->Draw();
    }
    benchmark::DoNotOptimize(g_Draws);
}
BENCHMARK(BM_SortAndVirtualCallsPeer);

void BM_GUILayerHitTest(benchmark::State& state)
{
    GUILayer& layer = *GetEnvironment().layer;
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.HitTest(Vector2f(300, 250)));
}
BENCHMARK(BM_GUILayerHitTest);

struct PeerRect
{
    Rectf rect;
    float z;
};

void BM_PlainRectangleLoopPeer(benchmark::State& state)
{
    const std::vector<float> zs = RandomZ();
    std::vector<PeerRect> rects;
    for (int i = 0; i < kElements; ++i)
        rects.push_back(PeerRect{Rectf{float(i), float(i), 400, 300}, zs[i]});
    for (auto _ : state)
    {
        const float x = 300.0f;
        const float y = 250.0f;
        float best = -std::numeric_limits<float>::infinity();
        const PeerRect* hit = nullptr;
        for (const PeerRect& r : rects)
            if (r.rect.x <= x && x < r.rect.x + r.rect.width && r.rect.y <= y &&
                y < r.rect.y + r.rect.height && r.z > best)
            {
                best = r.z;
                hit = &r;
            }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_PlainRectangleLoopPeer);
} // namespace
