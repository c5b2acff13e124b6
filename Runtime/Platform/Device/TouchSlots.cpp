#include "Runtime/Platform/Device/TouchSlots.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/Device/AccelerationBuffer.h"
#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Platform/Device/MouseEmulation.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/MotionSensors.h"

namespace
{
constexpr int32_t kBegan = 0;
constexpr int32_t kMoved = 1;
constexpr int32_t kStationary = 2;
constexpr int32_t kEnded = 3;
constexpr int32_t kCancelled = 4;

struct TouchSlot
{
    Touch record;
    // The platform touch occupying the slot, by its identifier; 0 = free.
    uint64_t touchId = 0;
    uint32_t frame = 0;
    double lastTimestamp = 0.0;
    // 3 or 4 when the touch ended in the frame it began in.
    int32_t pendingEndPhase = 0;

    bool IsFinished() const { return record.phase == kEnded || record.phase == kCancelled; }
    bool HasPendingEnd() const { return pendingEndPhase == kEnded || pendingEndPhase == kCancelled; }
    bool IsActive() const { return touchId != 0 && !IsFinished(); }
};

constexpr size_t kMaxTouchViews = 16;

// A small set of views without allocation; ad banners register a handful at most.
struct TouchViewSet
{
    std::array<const TouchView*, kMaxTouchViews> views{};
    size_t count = 0;

    bool Contains(const TouchView* view) const
    {
        return std::find(views.begin(), views.begin() + count, view) != views.begin() + count;
    }
    void Insert(const TouchView* view)
    {
        if (!Contains(view) && count < kMaxTouchViews)
            views[count++] = view;
    }
    void Erase(const TouchView* view)
    {
        auto end = views.begin() + count;
        auto it = std::find(views.begin(), end, view);
        if (it != end)
        {
            std::copy(it + 1, end, it);
            --count;
        }
    }
};

// Main thread.
std::array<TouchSlot, kMaxTouchSlots> g_Slots;
// Written by the main thread only; atomic because the acceleration samples, pushed from the
// sensors' thread, read it to tell the frames apart.
std::atomic<uint32_t> g_TouchFrame{1};
const TouchView* g_MainView = nullptr;
TouchViewSet g_IgnoredViews;
TouchViewSet g_MainViewMeasured;
bool g_MultiTouchEnabled = true;

void ResetSlots()
{
    g_TouchFrame = 1;
    for (int32_t i = 0; i < kMaxTouchSlots; ++i)
    {
        g_Slots[i] = TouchSlot();
        g_Slots[i].record.id = i;
        g_Slots[i].record.phase = kCancelled;
    }
    ClearAccelerationBuffer();
    ResetMouseEmulation();
}

void ResetSlotFrame(TouchSlot& slot, int32_t phase)
{
    slot.record.deltaPosition = Vector2f(0.0f, 0.0f);
    slot.record.deltaTime = 0.0f;
    slot.record.tapCount = 0;
    slot.record.phase = phase;
    slot.pendingEndPhase = 0;
}

TouchSlot* FindSlot(const PlatformTouch& touch)
{
    for (TouchSlot& slot : g_Slots)
    {
        if (slot.touchId == touch.id && !slot.HasPendingEnd() &&
            (slot.frame < g_TouchFrame || !slot.IsFinished()))
            return &slot;
    }
    for (TouchSlot& slot : g_Slots)
    {
        if (slot.touchId == 0)
        {
            slot.touchId = touch.id;
            return &slot;
        }
    }
    return nullptr;
}

void ApplyPhase(TouchSlot& slot, const PlatformTouch& touch)
{
    const int32_t phase = touch.phase;
    if (phase == kBegan)
    {
        slot.lastTimestamp = touch.timestamp;
        ResetSlotFrame(slot, kBegan);
    }
    else if (slot.frame < g_TouchFrame)
        ResetSlotFrame(slot, phase);
    else if (phase == kEnded || phase == kCancelled)
    {
        if (slot.record.phase == kBegan)
            slot.pendingEndPhase = phase;
        else
            slot.record.phase = phase;
    }
    else if (phase == kMoved && slot.record.phase == kStationary)
        slot.record.phase = kMoved;
}

void MeasureTouch(TouchSlot& slot, const PlatformTouch& touch)
{
    const TouchView* view = touch.view;
    if (g_MainView != nullptr && g_MainViewMeasured.Contains(view))
        view = g_MainView;
    const TouchView& reference = view != nullptr ? *view : TouchView();
    const Vector2f position = ConvertTouchPosition(touch.location, reference);
    const Vector2f previous = ConvertTouchPosition(touch.previousLocation, reference);
    Touch& record = slot.record;
    record.position = position;
    record.rawPosition = touch.location;
    record.deltaPosition.x += position.x - previous.x;
    record.deltaPosition.y += position.y - previous.y;
    record.tapCount = touch.tapCount;
    record.deltaTime += static_cast<float>(std::max(0.0, touch.timestamp - slot.lastTimestamp));
    record.deltaTime = std::max(0.0f, record.deltaTime);
    slot.frame = g_TouchFrame;
    slot.lastTimestamp = std::max(0.0, touch.timestamp);
}

bool ContainsTouch(std::span<const PlatformTouch> touches, uint64_t id)
{
    return std::any_of(touches.begin(), touches.end(), [id](const PlatformTouch& t) { return t.id == id; });
}
} // namespace

void InitTouchSlots()
{
    ResetSlots();
}

void ResetTouchSlots()
{
    ResetSlots();
    if (AreDeviceOrientationNotificationsOn())
        StopDeviceOrientationNotifications();
}

void SetMainTouchView(const TouchView* view)
{
    g_MainView = view;
}

void RegisterTouchView(const TouchView* view, int32_t kind)
{
    g_IgnoredViews.Erase(view);
    g_MainViewMeasured.Erase(view);
    if (kind == 0)
        g_IgnoredViews.Insert(view);
    else if (kind == 1)
        g_MainViewMeasured.Insert(view);
}

void UnregisterTouchView(const TouchView* view)
{
    g_IgnoredViews.Erase(view);
    g_MainViewMeasured.Erase(view);
}

Vector2f ConvertTouchPosition(const Vector2f& point, const TouchView& view)
{
    const ScreenSize screen = GetScreenSize();
    if (view.width <= 0.0f || view.height <= 0.0f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(point.x / view.width * static_cast<float>(screen.width),
                    (1.0f - point.y / view.height) * static_cast<float>(screen.height));
}

void ProcessTouchSet(std::span<const PlatformTouch> touches, std::span<const PlatformTouch> allTouches)
{
    for (TouchSlot& slot : g_Slots)
    {
        if (slot.frame < g_TouchFrame && slot.IsFinished())
            slot.touchId = 0;
    }
    for (const PlatformTouch& touch : touches)
    {
        if (touch.id == 0 || g_IgnoredViews.Contains(touch.view))
            continue;
        TouchSlot* slot = FindSlot(touch);
        if (slot == nullptr)
            continue;
        ApplyPhase(*slot, touch);
        MeasureTouch(*slot, touch);
    }
    for (TouchSlot& slot : g_Slots)
    {
        if (slot.IsActive() && !slot.HasPendingEnd() && !ContainsTouch(allTouches, slot.touchId))
        {
            // Updated in this frame, so that the cancel is reported before the slot is freed.
            slot.record.phase = kCancelled;
            slot.frame = g_TouchFrame;
            ErrorString("Stale touch detected!");
        }
    }
}

void AdvanceTouchSlots()
{
    const uint32_t frame = g_TouchFrame.load(std::memory_order_relaxed);
    for (TouchSlot& slot : g_Slots)
    {
        if (slot.frame == frame || slot.touchId == 0 || slot.IsFinished())
            continue;
        if (slot.HasPendingEnd())
        {
            slot.record.phase = slot.pendingEndPhase;
            slot.pendingEndPhase = 0;
        }
        else
            slot.record.phase = kStationary;
        slot.record.deltaPosition = Vector2f(0.0f, 0.0f);
        slot.frame = frame;
    }
    g_TouchFrame.store(frame + 1, std::memory_order_relaxed);
    PollGameControllers();
    EmulateMouseFromTouches();
}

uint32_t GetTouchFrame()
{
    return g_TouchFrame.load(std::memory_order_relaxed);
}

int32_t GetTouchCount()
{
    return static_cast<int32_t>(std::count_if(
        g_Slots.begin(), g_Slots.end(),
        [](const TouchSlot& slot) { return slot.touchId != 0 && slot.frame + 1 == g_TouchFrame; }));
}

bool GetTouch(int32_t index, Touch& touch)
{
    for (const TouchSlot& slot : g_Slots)
    {
        if (slot.touchId == 0 || slot.frame + 1 != g_TouchFrame)
            continue;
        if (index-- == 0)
        {
            touch = slot.record;
            return true;
        }
    }
    return false;
}

int32_t GetActiveTouchCount()
{
    return static_cast<int32_t>(
        std::count_if(g_Slots.begin(), g_Slots.end(), [](const TouchSlot& slot) { return slot.IsActive(); }));
}

bool IsMultiTouchEnabled()
{
    return g_MultiTouchEnabled;
}

void SetMultiTouchEnabled(bool enabled)
{
    g_MultiTouchEnabled = enabled;
}
