#include "Classes/Vexel/NotificationCenter.h"

#include <algorithm>

#include "Runtime/Core/Utilities/NeverDestroyed.h"

NotificationCenter& NotificationCenter::Default()
{
    // Never destroyed: observers may be removed during the process's last steps.
    static NeverDestroyed<NotificationCenter> center;
    return center.Get();
}

int NotificationCenter::AddObserver(core::string_view name, Observer observer)
{
    m_Entries.push_back({m_NextToken, core::string(name), std::move(observer)});
    return m_NextToken++;
}

void NotificationCenter::RemoveObserver(int token)
{
    std::erase_if(m_Entries, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::Post(core::string_view name, const void* object, const void* userInfo)
{
    // An observer may add or remove observers: the ones present at the post are called.
    const core::vector<Entry> entries = m_Entries;
    const Notification notification{name, object, userInfo};
    for (const Entry& entry : entries)
    {
        if (entry.name == name)
            entry.observer(notification);
    }
}
