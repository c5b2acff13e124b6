#include "Runtime/Core/Utilities/IDPool.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

void IDPool::Init()
{
    m_Next.clear();
    m_Next.push_back(2);
    m_FreeHead = 1;
}

uint32_t IDPool::Allocate()
{
    const uint32_t id = static_cast<uint32_t>(m_FreeHead);
    if (id == m_Next.size())
        m_Next.push_back(id + 1);
    m_FreeHead = static_cast<int32_t>(m_Next[id]);
    return id;
}

void IDPool::Free(uint32_t id)
{
    // An ID that was never handed out would write outside the links.
    if (id == 0 || id >= m_Next.size())
    {
        AssertString(Format("IDPool::Free: ID %u was never handed out", id));
        return;
    }
    m_Next[id] = static_cast<uint32_t>(m_FreeHead);
    m_FreeHead = static_cast<int32_t>(id);
}
