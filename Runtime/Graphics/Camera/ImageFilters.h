#pragma once

// A camera's image filters: components whose render function turns a source texture into
// a destination texture (a null texture is the back buffer). Two ordered lists, one run
// after the opaque geometry and one after everything; within each the filters keep the
// order of their components on the game object, so effects stack as they are listed. The
// targets and the chains that run the filters come with the render loop. Main thread.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

class Component;

struct ImageFilter
{
    Component* component = nullptr;
    ImageFilterRenderFunc renderFunc = nullptr;
    // The filter's output is low dynamic range.
    bool transformsToLDR = false;
    // Run after the opaque geometry instead of after everything.
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    using FilterList = dynamic_array<ImageFilter>;

    // Inserts the filter after the last one whose component is not listed after its own
    // (a second filter of one component goes after the first).
    void AddImageFilter(const ImageFilter& filter);
    // Removes every entry of the component with the render function, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);

    const FilterList& GetAfterOpaque() const { return m_AfterOpaque; }
    const FilterList& GetAfterEverything() const { return m_AfterEverything; }

private:
    FilterList m_AfterOpaque{kMemRenderer};
    FilterList m_AfterEverything{kMemRenderer};
};

// The component's position in its game object's component list; -1 without a game object.
int32_t GetComponentIndexOnGameObject(const Component& component);
