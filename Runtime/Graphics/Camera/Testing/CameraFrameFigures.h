#pragma once

// Benchmark support: what one steady camera frame asks of memory and of the render-texture
// pool. Header only: the allocation counter belongs to the program that includes it, which
// links the counter's library.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"

struct CameraFrameFigures
{
    // The frame's labelled requests: the temporary allocator's, and everything else.
    uint64_t temporaryAllocations = 0;
    uint64_t otherAllocations = 0;
    // The pool's textures the frame borrowed and did not give back.
    double keptTextures = 0.0;
};

// Runs the frame once under the labelled-allocation observer and counts what it kept.
template <typename Frame> CameraFrameFigures MeasureCameraFrame(const Frame& frame)
{
    class FrameAllocations final : public LabelledAllocationObserver
    {
    public:
        explicit FrameAllocations(CameraFrameFigures& figures) : m_Figures(figures) {}
        void OnAllocated(void*, size_t, MemoryLabel label) override
        {
            if (label == kMemTempAlloc)
                ++m_Figures.temporaryAllocations;
            else
                ++m_Figures.otherAllocations;
        }

    private:
        CameraFrameFigures& m_Figures;
    };
    CameraFrameFigures figures;
    const std::vector<int32_t> before = BorrowedTemporaries();
    FrameAllocations allocations(figures);
    SetLabelledAllocationObserver(&allocations);
    frame();
    SetLabelledAllocationObserver(nullptr);
    figures.keptTextures = double(BorrowedTemporaries().size()) - double(before.size());
    return figures;
}
