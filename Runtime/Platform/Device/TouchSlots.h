#pragma once

// The 16 touch slots: platform touches get a slot with a stable finger identifier (the slot's
// index) and a phase per frame (0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled). The
// view feeds touch events at any time (ProcessTouchSet); the frame advances the phases once
// per tick before the engine frame (AdvanceTouchSlots), which then drives the emulated mouse;
// the script API reads the reported slots during the frame. A touch that begins and ends
// between two ticks is reported as began in one frame and as ended in the next. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Math/Vector2.h"

// A view touches land on: its bounds in points.
struct TouchView
{
    float width = 0.0f;
    float height = 0.0f;
};

// One platform touch: an identifier never reused, its phase, its location and previous
// location in its view's points (origin top left), the tap count and the platform's
// timestamp in seconds.
struct PlatformTouch
{
    uint64_t id = 0;
    int32_t phase = 0;
    Vector2f location;
    Vector2f previousLocation;
    int32_t tapCount = 1;
    double timestamp = 0.0;
    const TouchView* view = nullptr;
};

// The public record of a reported slot.
struct Touch
{
    int32_t id = 0;
    // Screen pixels, origin bottom left.
    Vector2f position;
    // The reference view's points, origin top left.
    Vector2f rawPosition;
    // Screen pixels moved during the current frame.
    Vector2f deltaPosition;
    float deltaTime = 0.0f;
    int32_t tapCount = 0;
    int32_t phase = 0;
};

constexpr int32_t kMaxTouchSlots = 16;

// At the graphics start: frees every slot and clears the acceleration samples.
void InitTouchSlots();
// At the engine clean-up: the same, and the device's orientation notifications stop.
void ResetTouchSlots();

// The view whose coordinates kind-1 views are measured in.
void SetMainTouchView(const TouchView* view);
// Kind 0: touches on the view are ignored; kind 1: they count, measured in the main view.
// Registering removes the view from both sets first.
void RegisterTouchView(const TouchView* view, int32_t kind);
void UnregisterTouchView(const TouchView* view);

// A point in the view's points to screen pixels, origin bottom left.
Vector2f ConvertTouchPosition(const Vector2f& point, const TouchView& view);

// The touches that changed, and the event's complete set of touches still down.
void ProcessTouchSet(std::span<const PlatformTouch> touches, std::span<const PlatformTouch> allTouches);
// Once per tick: advances the phases, then the emulated mouse.
void AdvanceTouchSlots();

// 1 after InitTouchSlots, one more per tick.
uint32_t GetTouchFrame();

// Slots updated in the last frame and holding a touch.
int32_t GetTouchCount();
// The index-th reported slot in slot order; false when there is none.
bool GetTouch(int32_t index, Touch& touch);
// Slots holding a touch that has not ended or been cancelled.
int32_t GetActiveTouchCount();

// The main view's switch for several simultaneous touches; starts on.
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
