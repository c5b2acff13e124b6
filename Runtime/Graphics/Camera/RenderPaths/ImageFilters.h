#pragma once

// A camera's image filters: components whose render function turns a source texture into
// a destination texture (a null texture is the back buffer). Two ordered lists, one run
// after the opaque geometry and one after everything; within each the filters keep the
// order of their components on the game object, so effects stack as they are listed. While
// a camera with filters renders, the scene goes into a temporary target; after everything the
// filters run as a chain of temporaries, the last writing the camera's own target. Main
// thread.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"

class Component;
class RenderTexture;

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

    // Borrows the scene's target (with depth) and a second one without depth from the
    // temporary pool when filters will run or `forceIntoRT` keeps the scene off screen; the
    // second is low dynamic range when an after-opaque filter transforms to LDR. Without
    // render textures or non-power-of-two ones logs "can't use image filters (npot-RT are not
    // supported or RT are disabled completely)" once per process and borrows nothing.
    void Prepare(bool forceIntoRT, bool hdr, int32_t antiAliasing);
    // The target the scene renders into; null when no filters run.
    RenderTexture* GetFirstTargetTexture() const { return m_FirstTarget; }
    // Where the scene is after the opaque filters: the second target when they wrote it (an
    // after-everything chain or `forceIntoRT` follows and the result does not go straight
    // to the final target), else the first.
    RenderTexture* GetTargetAfterOpaque(bool forceIntoRT, bool direct) const;
    // Runs one list's chain into its final destination (null: the back buffer). After the
    // opaque geometry the chain reads the first target and writes `finalTarget` when nothing
    // follows or `direct` holds and `forceIntoRT` does not, else the second target. After
    // everything it reads `GetTargetAfterOpaque` and writes `finalTarget`; with `forceIntoRT`
    // and no filters that texture is copied there with the built-in copy shader; then the
    // borrowed targets go back. The filters run from a copy of the list: one removed by an
    // earlier filter is skipped at its turn (when it was the last, the copy shader takes the
    // chain's output to the destination), one added runs from the next render.
    void DoRender(RenderTexture* finalTarget, bool forceIntoRT, bool afterOpaque, bool direct, bool hdr);

private:
    // A new LDR temporary in place of `texture` (released; a borrowed target's slot takes the
    // new one).
    RenderTexture* SwitchToLDRTemporary(RenderTexture* texture, bool linear);
    // Returns the texture to the pool and clears the target slot that held it.
    void ReleaseTemporary(RenderTexture* texture);
    void ReleaseTargets();

    FilterList m_AfterOpaque{kMemRenderer};
    FilterList m_AfterEverything{kMemRenderer};
    FilterList m_Running{kMemRenderer};
    RenderTexture* m_FirstTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
};

struct ImageFilterSurfaces
{
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
};

// The surfaces a blit into `texture` binds: its own (made when missing), or the back
// buffer's for null and for a texture that cannot be made. While a filter of a chain writes
// the chain's final target and that has the size of the scene's texture, the scene's depth
// surface comes with the target's colour, so what is drawn after the filters still tests
// against the scene's depth.
ImageFilterSurfaces GetImageFilterSurfaces(RenderTexture* texture);

// The component's position in its game object's component list; -1 without a game object.
int32_t GetComponentIndexOnGameObject(const Component& component);
