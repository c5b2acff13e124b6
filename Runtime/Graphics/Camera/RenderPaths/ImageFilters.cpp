/*
 * Runs a camera's image filters in two chains, one after the opaque objects and one after
 * everything. Prepare takes two targets from the pool before the scene is drawn, DoRender runs one
 * chain, and its after-everything call gives the targets back, so that call comes last. Filters
 * are kept in the order of their components on the game object. Within a chain two textures swap
 * the roles of source and destination until the last filter writes the final target. g_FilterState
 * tells nested code which chain is under way, and DoRender saves and restores it.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ImageFilters.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

namespace
{
// The pool's stand-ins for the device's default and default HDR colour formats.
constexpr int32_t kDefaultColorFormat = 7;
constexpr int32_t kDefaultHDRColorFormat = 9;
constexpr int32_t kDepth24 = 2;

bool FiltersCanRun()
{
    return RenderTexture::IsEnabled() && GetGraphicsCaps().npotRenderTextureSupport != 0;
}

// A screen-sized texture from the pool, the right way up.
RenderTexture* GetImageFilterTemporary(bool depth, bool hdr, bool linear, int32_t antiAliasing)
{
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    // Only a non-HDR texture in a linear project is read and written as sRGB; HDR textures hold
    // linear values as they are.
    RenderTexture* texture =
        pool->GetTemporary(-1, -1, depth ? kDepth24 : 0, hdr ? kDefaultHDRColorFormat : kDefaultColorFormat,
                           0, linear && !hdr ? kReadWriteSRGB : kReadWriteLinear, antiAliasing);
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

void ReleaseToPool(RenderTexture* texture)
{
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->ReleaseTemporary(texture);
}

// The chain under way, saved and restored around each chain, so that blits nested in a
// filter's render function see their own chain's.
struct ImageFilterRenderState
{
    // Only while a filter's render function runs.
    bool insideFilter = false;
    // The texture holding the rendered scene with its depth.
    RenderTexture* sceneSource = nullptr;
    // Where the chain ends; null stands for the back buffer.
    RenderTexture* finalTarget = nullptr;
};

ImageFilterRenderState g_FilterState;

// The destination's colour need not be kept, unless it is the back buffer's; its depth is
// kept when it is the scene's or the back buffer's, else it need not be.
void HintDestinationContents(RenderTexture* destination)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The answer depends on insideFilter, so the flag has to be set before this runs: only then
    // does the final target come with the scene's depth, which must be kept.
    ImageFilterSurfaces surfaces = GetImageFilterSurfaces(destination);
    if (surfaces.color != nullptr && surfaces.color != device->GetBackBufferColorSurface())
        device->DiscardContents(surfaces.color);
    if (surfaces.depth == nullptr)
        return;
    const RenderTexture* scene = g_FilterState.sceneSource;
    if (surfaces.depth == device->GetBackBufferDepthSurface() ||
        (scene != nullptr && surfaces.depth == scene->GetDepthSurface()))
        device->MarkSurfaceRestoreExpected(surfaces.depth);
    else
        device->DiscardContents(surfaces.depth);
}
} // namespace

ImageFilterSurfaces GetImageFilterSurfaces(RenderTexture* texture)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return {};
    // Null means the back buffer, and a texture that cannot be created falls back to it as well.
    if (texture == nullptr || (!texture->IsCreated() && !texture->Create()))
        return {device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()};
    RenderTexture* scene = g_FilterState.sceneSource;
    // The final target gets the scene's depth in place of its own, so the last filter can still
    // test against the scene. The sizes must match, since colour and depth are bound together;
    // otherwise the target keeps its own depth.
    if (g_FilterState.insideFilter && texture == g_FilterState.finalTarget && scene != nullptr &&
        scene->GetWidth() == texture->GetWidth() && scene->GetHeight() == texture->GetHeight() &&
        (scene->IsCreated() || scene->Create()))
        return {texture->GetColorSurface(), scene->GetDepthSurface()};
    return {texture->GetColorSurface(), texture->GetDepthSurface()};
}

int32_t GetComponentIndexOnGameObject(const Component& component)
{
    const GameObject* gameObject = component.GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

// Duplicates are not looked for: a filter added twice is listed twice and runs twice.
void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    // A filter without a component counts as -1 and so goes ahead of those on a game object.
    const int32_t index = filter.component != nullptr ? GetComponentIndexOnGameObject(*filter.component) : -1;
    FilterList& list = filter.afterOpaque ? m_AfterOpaque : m_AfterEverything;
    // From the back: the first entry not listed after the new one's component takes it
    // right behind; when there is none it goes first.
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        const int32_t other = it->component != nullptr ? GetComponentIndexOnGameObject(*it->component) : -1;
        // Equal indices keep the order in which they were added. With 1, 3, 3 listed, a new 3 goes
        // to the end, a 2 goes behind the 1, and a 0 finds no place and goes first.
        if (other <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

// Erases every entry with this component and function from both lists, whatever the filter's
// afterOpaque says.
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

void ImageFilters::Prepare(bool forceIntoRT, bool hdr, int32_t antiAliasing)
{
    // Without targets DoRender returns at once, so a camera with no filters draws straight to its
    // own target.
    if (m_AfterOpaque.empty() && m_AfterEverything.empty() && !forceIntoRT)
        return;
    if (!FiltersCanRun())
    {
        static bool logged = false;
        if (!logged)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        logged = true;
        return;
    }
    const bool linear = IsLinearProject();
    bool secondHDR = hdr;
    // One after-opaque filter that turns the picture into LDR is enough to make the second target
    // LDR, as it receives that chain's result.
    for (const ImageFilter& filter : m_AfterOpaque)
        secondHDR = secondHDR && !filter.transformsToLDR;
    // Only the first target has depth, since the scene is drawn into it. Both pointers are
    // overwritten, so the targets of an earlier run must have been released by now.
    m_FirstTarget = GetImageFilterTemporary(true, hdr, linear, antiAliasing);
    m_SecondTarget = GetImageFilterTemporary(false, secondHDR, linear, antiAliasing);
}

RenderTexture* ImageFilters::GetTargetAfterOpaque(bool forceIntoRT, bool direct) const
{
    // Must agree with the choice of final destination in DoRender: the second target holds the
    // picture only if the after-opaque chain had filters and was sent there. With an empty chain
    // the picture is still in the first.
    const bool written =
        !m_AfterOpaque.empty() && (!m_AfterEverything.empty() || forceIntoRT) && (forceIntoRT || !direct);
    return written ? m_SecondTarget : m_FirstTarget;
}

RenderTexture* ImageFilters::SwitchToLDRTemporary(RenderTexture* texture, bool linear)
{
    // The LDR texture takes over the slot of the one it replaces, so ReleaseTargets gives it back
    // later. If the old one was in neither slot, the new one belongs to the running chain.
    RenderTexture* ldr = GetImageFilterTemporary(false, false, linear, 1);
    if (texture == m_FirstTarget)
        m_FirstTarget = ldr;
    else if (texture == m_SecondTarget)
        m_SecondTarget = ldr;
    ReleaseToPool(texture);
    return ldr;
}

void ImageFilters::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == m_FirstTarget)
        m_FirstTarget = nullptr;
    if (texture == m_SecondTarget)
        m_SecondTarget = nullptr;
    ReleaseToPool(texture);
}

void ImageFilters::ReleaseTargets()
{
    ReleaseToPool(m_FirstTarget);
    ReleaseToPool(m_SecondTarget);
    m_FirstTarget = nullptr;
    m_SecondTarget = nullptr;
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool forceIntoRT, bool afterOpaque, bool direct,
                            bool hdr)
{
    // Nothing was prepared or filters cannot run. The after-everything call still gives back what
    // is held.
    if (m_FirstTarget == nullptr || !FiltersCanRun())
    {
        if (!afterOpaque)
            ReleaseTargets();
        return;
    }
    const bool linear = IsLinearProject();
    RenderTexture* source = m_FirstTarget;
    RenderTexture* finalDestination = finalTarget;
    if (!afterOpaque)
        source = GetTargetAfterOpaque(forceIntoRT, direct);
    else if (forceIntoRT || !(m_AfterEverything.empty() || direct))
        finalDestination = m_SecondTarget;
    const ImageFilterRenderState savedState = g_FilterState;
    g_FilterState = ImageFilterRenderState{false, source, finalDestination};
    const FilterList& list = afterOpaque ? m_AfterOpaque : m_AfterEverything;
    // A copy is walked because a filter's function may add or remove filters while the chain runs.
    // An added one waits for the next run; a removed one is caught by the check below.
    m_Running.assign(list.begin(), list.end());
    RenderTexture* spare = nullptr;
    bool chainHDR = hdr;
    const size_t count = m_Running.size();
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = m_Running[i];
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&](const ImageFilter& entry) {
                                            return entry.component == filter.component &&
                                                   entry.renderFunc == filter.renderFunc;
                                        });
        if (!listed)
            continue;
        RenderTexture* destination = finalDestination;
        bool switchedToLDR = false;
        if (i + 1 < count)
        {
            // The destination has to be LDR before the filter writes it, so an HDR spare is
            // exchanged first. This happens once in a chain, as chainHDR stays false afterwards.
            if (filter.transformsToLDR && chainHDR)
            {
                spare = SwitchToLDRTemporary(spare, linear);
                chainHDR = false;
                switchedToLDR = true;
            }
            // Three filters starting from target F need one temporary T: the first goes from F to
            // T, the second from T back to F, and the third from F to the final destination.
            if (spare == nullptr)
                spare = GetImageFilterTemporary(false, chainHDR, linear, 1);
            destination = spare;
        }
        else if (spare != nullptr && spare != m_FirstTarget && spare != m_SecondTarget)
        {
            // The last filter writes the destination: after an odd number of filters before it
            // the spare is a working temporary of this chain, which nothing reads any more.
            ReleaseToPool(spare);
            spare = nullptr;
        }
        // Set before the hint, which asks GetImageFilterSurfaces for the same surfaces that the
        // filter will draw to.
        g_FilterState.insideFilter = true;
        HintDestinationContents(destination);
        filter.renderFunc(filter.component, source, destination);
        g_FilterState.insideFilter = false;
        // The source is still HDR, so it is not reused as the next spare. With it null, the next
        // filter that needs a spare gets a fresh LDR one.
        if (switchedToLDR)
        {
            ReleaseTemporary(source);
            source = nullptr;
        }
        if (source != nullptr)
            source->CorrectVerticalTexelSize(true);
        spare = source;
        source = destination;
    }
    // A chain whose last filter was taken out by an earlier one ends in a temporary: the
    // copy shader takes it to the destination, as forceIntoRT does for an empty chain.
    if ((!afterOpaque && forceIntoRT && count == 0) || (count > 0 && source != finalDestination))
        BlitWithCopyShader(source, finalDestination);
    // What is left over goes back to the pool, except the destination and the two targets, which
    // ReleaseTargets handles.
    for (RenderTexture* texture : {source, spare})
        if (texture != nullptr && texture != finalDestination && texture != m_FirstTarget &&
            texture != m_SecondTarget)
            ReleaseToPool(texture);
    // After the opaque chain the targets stay, because one of them holds the picture that the
    // later chain starts from.
    if (!afterOpaque)
        ReleaseTargets();
    m_Running.resize_uninitialized(0);
    // A filter may have left sRGB writing on; the draws that follow start with it off.
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(false);
    g_FilterState = savedState;
}
