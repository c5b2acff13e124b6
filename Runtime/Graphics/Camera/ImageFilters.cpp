#include "Runtime/Graphics/Camera/ImageFilters.h"

#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

int32_t GetComponentIndexOnGameObject(const Component& component)
{
    const GameObject* gameObject = component.GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    const int32_t index = filter.component != nullptr ? GetComponentIndexOnGameObject(*filter.component) : -1;
    FilterList& list = filter.afterOpaque ? m_AfterOpaque : m_AfterEverything;
    // From the back: the first entry not listed after the new one's component takes it
    // right behind; when there is none it goes first.
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        const int32_t other = it->component != nullptr ? GetComponentIndexOnGameObject(*it->component) : -1;
        if (other <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (FilterList* list : {&m_AfterOpaque, &m_AfterEverything})
    {
        for (auto it = list->begin(); it != list->end();)
        {
            if (it->component == filter.component && it->renderFunc == filter.renderFunc)
                it = list->erase(it);
            else
                ++it;
        }
    }
}
