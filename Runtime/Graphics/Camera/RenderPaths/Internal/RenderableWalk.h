#pragma once

// The render paths' walk over the render manager's renderables (RenderManager.h): within the
// loop's queue range, each run once per pass over a list, in queue order, as the list's
// records reach their queues. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderLoop.h"

class RenderableWalk
{
public:
    explicit RenderableWalk(const RenderLoop& loop)
        : m_Loop(loop), m_Start(loop.GetQueueStart()), m_End(loop.GetQueueEnd())
    {
        if (const RenderManager* manager = GetRenderManager())
            m_List = &manager->GetRenderables();
    }
    // Runs the renderables not run yet whose queue is at most `queue`.
    void RunUpTo(int32_t queue)
    {
        if (m_List == nullptr)
            return;
        while (m_Next < m_List->size() && (*m_List)[m_Next].queue <= queue)
        {
            const RenderManager::QueuedRenderable& entry = (*m_List)[m_Next++];
            const CullResults* results = m_Loop.GetCullResults();
            if (entry.queue >= m_Start && entry.queue < m_End && results != nullptr)
                entry.renderable->RenderRenderable(
                    RenderableContext{m_Loop.GetCamera(), results->visibleNodes, results->replacementShader});
        }
    }

private:
    const RenderLoop& m_Loop;
    const RenderManager::RenderableList* m_List = nullptr;
    size_t m_Next = 0;
    int32_t m_Start;
    int32_t m_End;
};
