/*
 * Runs full-screen filters over the rendered image, handing it from texture to texture until the
 * last filter writes the final target. Prepare takes two textures from the pool; DoRender uses
 * them in turn as source and destination and then gives them back, so the two calls form a pair
 * for each render. Filters sit in two lists kept in component order, of which only the
 * after-everything list is prepared and run here.
 */
#include "Runtime/Graphics/Camera/ImageFilters.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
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
    // The sRGB mode is chosen only for a linear project without HDR; the other combinations use
    // the linear mode.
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
} // namespace

int32_t GetComponentIndexOnGameObject(const Component& component)
{
    // A component without a game object gets -1, which sorts it ahead of those that have an index.
    const GameObject* gameObject = component.GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    // With listed indices 0, 2, 5, a new filter of index 2 passes 5 and lands behind the existing
    // 2. Filters of equal index therefore run in the order they were added.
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
            // Both lists are searched whatever the filter's afterOpaque says, and duplicates go
            // too. erase returns the next element, so the iterator advances only when nothing was
            // removed.
            if (it->component == filter.component && it->renderFunc == filter.renderFunc)
                it = list->erase(it);
            else
                ++it;
        }
    }
}

void ImageFilters::Prepare(bool hdr, int32_t antiAliasing)
{
    // With no filters no texture is taken, and the null first target later makes DoRender return
    // early.
    if (m_AfterEverything.empty())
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
    // Only the first target has a depth buffer; it is the source the chain starts from, while the
    // second only receives filter output.
    m_FirstTarget = GetImageFilterTemporary(true, hdr, linear, antiAliasing);
    m_SecondTarget = GetImageFilterTemporary(false, hdr, linear, antiAliasing);
}

bool ImageFilters::IsListed(const ImageFilter& filter) const
{
    for (const ImageFilter& listed : m_AfterEverything)
        if (listed.component == filter.component && listed.renderFunc == filter.renderFunc)
            return true;
    return false;
}

void ImageFilters::ReleaseTargets()
{
    ReleaseToPool(m_FirstTarget);
    ReleaseToPool(m_SecondTarget);
    // Clearing the pointers keeps a texture from being released twice and makes DoRender return
    // early until Prepare has run again.
    m_FirstTarget = nullptr;
    m_SecondTarget = nullptr;
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool hdr)
{
    if (m_FirstTarget == nullptr || !FiltersCanRun())
    {
        ReleaseTargets();
        return;
    }
    const bool linear = IsLinearProject();
    // The loop walks a copy, so a filter function may add or remove filters without invalidating
    // it. The IsListed test then skips a filter that an earlier one removed during this run.
    m_Running.assign(m_AfterEverything.begin(), m_AfterEverything.end());
    RenderTexture* source = m_FirstTarget;
    RenderTexture* spare = nullptr;
    bool chainHDR = hdr;
    const size_t count = m_Running.size();
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = m_Running[i];
        if (!IsListed(filter))
            continue;
        RenderTexture* destination = finalTarget;
        // The last filter writes straight to the final target, so its transformsToLDR flag has no
        // effect. Three plain filters go first to second, second to first, and first to final.
        if (i + 1 < count)
        {
            // From the first filter that turns HDR into LDR, the chain needs a non-HDR
            // destination. Clearing chainHDR makes this switch happen once. The old spare is
            // released only when it is neither prepared target, since ReleaseTargets returns
            // those.
            if (filter.transformsToLDR && chainHDR)
            {
                if (spare != nullptr && spare != m_FirstTarget && spare != m_SecondTarget)
                    ReleaseToPool(spare);
                spare = GetImageFilterTemporary(false, false, linear, 1);
                chainHDR = false;
            }
            if (spare == nullptr)
                spare = m_SecondTarget != nullptr ? m_SecondTarget
                                                  : GetImageFilterTemporary(false, chainHDR, linear, 1);
            destination = spare;
        }
        filter.renderFunc(filter.component, source, destination);
        if (source != nullptr)
            source->CorrectVerticalTexelSize(true);
        // The texture just read becomes the next destination, and the one just written becomes the
        // next source.
        spare = source;
        source = destination;
    }
    // What remains may be an extra temporary taken in the loop. The final target belongs to the
    // caller, and the two prepared targets are returned by the call below, so none of these is
    // released here.
    for (RenderTexture* texture : {source, spare})
        if (texture != nullptr && texture != finalTarget && texture != m_FirstTarget &&
            texture != m_SecondTarget)
            ReleaseToPool(texture);
    ReleaseTargets();
    m_Running.resize_uninitialized(0);
    // Later drawing starts with sRGB writing off, whatever state the filters left.
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(false);
}
