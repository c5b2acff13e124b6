// The particle system renderer's draws: the single draw with its chunks, the batcher's runs,
// gathering of child systems into one world-space store, and sorting.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Particles/ParticleGuards.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
// Sort keys are integers, so one unit of distance or lifetime becomes 40000 steps: 0.5 gives
// 20000. Values closer than 1/40000 can share a key, and magnitudes beyond about 53687 saturate to
// the same end.
constexpr float kSortScale = 40000.0f;
// Up to this many particles sort without an allocation: 248 pairs of 8 bytes plus 248 slots of 4
// bytes take 2976 bytes of stack.
constexpr uint32_t kStackSortPairs = 248;
// Includes the colour (0x04) and uv (0x08) bits that MakeSource tests. Normal and tangent bits are
// added per draw from the shader's channel map.
constexpr uint32_t kMeshBaseChannels = 0x0D;

struct SortPair
{
    uint32_t index;
    int32_t key;
};
static_assert(sizeof(SortPair) == 8);

// The render manager's current camera, as the set-up reads it; false without one.
bool CurrentCameraInfo(ParticleCameraInfo& info)
{
    const RenderManager* manager = GetRenderManager();
    Object* object = manager != nullptr ? InstanceIDToObject(manager->GetCurrentCamera()) : nullptr;
    // The class check is what makes the static_cast below valid, since the ID may resolve to
    // another kind of object.
    if (object == nullptr || object->GetClassIDFromFlags() != ClassID::Camera)
        return false;
    const Camera& camera = *static_cast<Camera*>(object);
    info.orthographic = camera.GetOrthographic();
    info.farClip = camera.GetFar();
    // Half the view's height at the far plane; the factor turns degrees into radians. A
    // perspective camera with far 1000 and a field of view of 60 gives 1000 * tan(30 degrees),
    // about 577, so an aspect of 2 makes the far plane about 2309 wide.
    const float halfHeight = info.orthographic
                                 ? camera.GetOrthographicSize()
                                 : info.farClip * std::tan(0.5f * camera.GetFieldOfView() * 0.01745329f);
    info.farPlaneWorldWidth = 2.0f * halfHeight * camera.GetAspect();
    info.velocity = camera.GetVelocity();
    info.forward = NormalizeSafe(-camera.GetCameraToWorldMatrix().GetAxisZ(), Vector3f(0.0f, 0.0f, 1.0f));
    return true;
}

// The strided readers of a cached mesh over copies of its channels; absent channels read
// their constant.
struct MeshChannels
{
    // A ParticleMeshSource holds raw pointers into these arrays, so the copies must outlive it and
    // must not be resized after MakeSource. An array left empty marks an absent channel.
    dynamic_array<Vector3f> positions{kMemTempAlloc};
    dynamic_array<Vector3f> normals{kMemTempAlloc};
    dynamic_array<Vector4f> tangents{kMemTempAlloc};
    dynamic_array<ColorRGBA32> colors{kMemTempAlloc};
    dynamic_array<Vector2f> uvs{kMemTempAlloc};
};

// Named constants rather than temporaries, because Read stores their address and the reader uses
// it long after the call.
const Vector3f kZero3 = Vector3f::zero;
const Vector4f kZero4(0.0f, 0.0f, 0.0f, 0.0f);
const ColorRGBA32 kWhite{0xFFFFFFFFu};
const Vector2f kZero2(0.0f, 0.0f);

// With a stride of 0 every vertex index lands on the one constant, so the vertex writer needs no
// branch for absent channels.
template <typename T>
void Read(ParticleMeshSource::Reader<T>& reader, const dynamic_array<T>& copy, const T& constant)
{
    reader.data = copy.empty() ? &constant : copy.data();
    reader.stride = copy.empty() ? 0 : sizeof(T);
}

// Positions are copied without a channel test, while the other channels are copied only when their
// bit is set. The indices are not copied: the source points into the array passed in, which must
// stay unchanged while the source is in use.
ParticleMeshSource MakeSource(const Mesh& mesh, const dynamic_array<uint16_t>& indices, MeshChannels& copy)
{
    const uint32_t n = mesh.GetVertexCount();
    const uint32_t channels = mesh.GetAvailableChannels();
    copy.positions.resize_uninitialized(n);
    mesh.GetVertices(copy.positions.data());
    if ((channels & 0x02u) != 0)
    {
        copy.normals.resize_uninitialized(n);
        mesh.GetNormals(copy.normals.data());
    }
    if ((channels & 0x20u) != 0)
    {
        copy.tangents.resize_uninitialized(n);
        mesh.GetTangents(copy.tangents.data());
    }
    if ((channels & 0x04u) != 0)
    {
        copy.colors.resize_uninitialized(n);
        mesh.GetColors32(copy.colors.data());
    }
    if ((channels & 0x08u) != 0)
    {
        copy.uvs.resize_uninitialized(n);
        mesh.GetUV(0, copy.uvs.data());
    }
    ParticleMeshSource source;
    source.vertexCount = n;
    source.positions.data = copy.positions.data();
    source.positions.stride = sizeof(Vector3f);
    Read(source.normals, copy.normals, kZero3);
    Read(source.tangents, copy.tangents, kZero4);
    Read(source.colors, copy.colors, kWhite);
    Read(source.uvs, copy.uvs, kZero2);
    source.indices = indices.data();
    source.indexCount = indices.size();
    return source;
}

// The rotation part of m applied to the range's vectors.
void RotateRange(const Matrix4x4f& m, dynamic_array<Vector3f>& vectors, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        vectors[i] = m.MultiplyVector3(vectors[i]);
}
} // namespace

// Reorders the store in place by ascending integer key. M takes the store's positions to view
// space and matters to mode 1 only; mode 2 puts the smallest startLifetime minus lifetime first,
// mode 3 the largest. Pass data when it has already been evaluated for this store, so that its
// entries move along with their particles, and null when it is evaluated afterwards. Other modes
// keep the store's order.
void ParticleSystemRenderer::SortParticles(const Matrix4x4f& M, ParticleArrays& store, int32_t sortMode,
                                           ParticleRenderData* data)
{
    const uint32_t count = store.GetCount();
    if (count < 2 || sortMode < 1 || sortMode > 3)
        return;
    SortPair stackPairs[kStackSortPairs];
    uint32_t stackDest[kStackSortPairs];
    dynamic_array<SortPair> heapPairs(kMemTempAlloc);
    dynamic_array<uint32_t> heapDest(kMemTempAlloc);
    SortPair* pairs = stackPairs;
    uint32_t* dest = stackDest;
    if (count > kStackSortPairs)
    {
        heapPairs.resize_uninitialized(count);
        heapDest.resize_uninitialized(count);
        pairs = heapPairs.data();
        dest = heapDest.data();
    }
    if (sortMode == 1)
    {
        // Only view-space z is needed, so one row of M is enough. Its translation is left out
        // because it shifts every key alike. The camera looks along negative z, so ascending keys
        // run from far to near: with the row (0, 0, 1), z = -5 gives -200000 and sorts before z =
        // -2 with -80000.
        const float m0 = M.Get(2, 0) * kSortScale, m1 = M.Get(2, 1) * kSortScale,
                    m2 = M.Get(2, 2) * kSortScale;
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f& p = store.positions[i];
            pairs[i] = {i, SaturateToInt32(m0 * p.x + m1 * p.y + m2 * p.z)};
        }
    }
    else
    {
        // The sign alone reverses the order: a start lifetime of 5 with a lifetime of 3 gives
        // 80000 in mode 2 and -80000 in mode 3.
        const float scale = sortMode == 2 ? kSortScale : -kSortScale;
        for (uint32_t i = 0; i < count; ++i)
            pairs[i] = {i, SaturateToInt32((store.startLifetimes[i] - store.lifetimes[i]) * scale)};
    }
    // Comparing integers keeps the ordering strict even for NaN input, which became key 0; NaN
    // floats would break the comparator's contract. Particles with equal keys may end up in either
    // order.
    std::sort(pairs, pairs + count, [](const SortPair& a, const SortPair& b) { return a.key < b.key; });
    // Inverts the sorted list: dest[old slot] is the new slot. A sorted index order of 2, 0, 1
    // gives dest = {1, 2, 0}.
    for (uint32_t j = 0; j < count; ++j)
        dest[pairs[j].index] = j;
    const bool frames = data != nullptr && !data->frames.empty();
    // Follows the permutation's cycles without a second store. Each swap puts one particle into
    // its final slot j, so there are fewer than count swaps in total. For dest = {1, 2, 0}, slot 0
    // swaps with 1, leaving {2, 1, 0}, then with 2, leaving {0, 1, 2}. The dest entries must be
    // swapped along with the particles, or the loop would not end.
    for (uint32_t i = 0; i < count; ++i)
        while (dest[i] != i)
        {
            const uint32_t j = dest[i];
            store.Swap(i, j);
            if (data != nullptr)
            {
                std::swap(data->colors[i], data->colors[j]);
                std::swap(data->sizes[i], data->sizes[j]);
                if (frames)
                    std::swap(data->frames[i], data->frames[j]);
            }
            std::swap(dest[i], dest[j]);
        }
}

// Appends the contributing systems one after another from position on and returns the slot after
// the last particle. Store and data share the same indices, so both must have room for the sum of
// the systems' particles.
uint32_t ParticleSystemRenderer::GatherParticles(ParticleSystem& root, ParticleArrays& store,
                                                 ParticleRenderData& data, uint32_t position,
                                                 bool copyAxes) const
{
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    CollectContributing(root, systems);
    uint32_t p = position;
    for (ParticleSystem* system : systems)
    {
        const ParticleArrays& source = system->GetParticles();
        const uint32_t n = source.GetCount();
        if (n == 0)
            continue;
        store.AppendFrom(source, p, copyAxes, false);
        const Transform* transform = system->GetGameObject().GetTransform();
        // A system without moveWithTransform already simulates in world space and is copied as it
        // is. For the others, positions take the full matrix and velocities and axes only its
        // rotation.
        if (system->GetSettings().moveWithTransform && transform != nullptr)
        {
            // The gathered store is in world space.
            const Matrix4x4f m = transform->GetLocalToWorldMatrixNoScale();
            for (uint32_t i = p; i < p + n; ++i)
                store.positions[i] = m.MultiplyPoint3(store.positions[i]);
            RotateRange(m, store.velocities, p, p + n);
            RotateRange(m, store.animatedVelocities, p, p + n);
            if (copyAxes)
                RotateRange(m, store.axesOfRotation, p, p + n);
        }
        // Evaluated one system at a time, because each range gets the colours, sizes and frames of
        // its own system's modules.
        system->EvaluateRenderData(store, data, p, p + n);
        p += n;
    }
    return p;
}

// Draws the particles itself when destination is null; otherwise it writes quads there, with room
// needed for total * 4 vertices, and leaves the draw to the caller. False tells the caller that
// destination was not filled or that the draw was cut short. total is the particle count of the
// system and its contributors together, as CountParticles returns it.
bool ParticleSystemRenderer::RenderParticles(ParticleSystem& system, const VertexChannelMap& channels,
                                             ParticleVertex* destination, uint32_t total)
{
    const int32_t mode = m_Fields.renderMode;
    ParticleCameraInfo camera;
    // A render mode without a generator draws nothing and takes no chunk.
    if (mode < kParticleBillboard || mode > kParticleMesh || !CurrentCameraInfo(camera))
        return false;
    if (m_MeshCacheStale)
        UpdateCachedMesh();
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    const bool meshMode = mode == kParticleMesh;
    if (meshMode)
    {
        dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
        CollectContributing(system, systems);
        // Every contributor needs its axes before the gathering below copies them, and the mesh
        // matrices read them from the live store when nothing is gathered.
        for (ParticleSystem* contributor : systems)
            contributor->GetStores().EnsureAxesOfRotation();
    }

    // When the root holds fewer particles than the total, others contribute: 100 of 150 gathers,
    // while 100 of 100 draws straight from the live store without a copy.
    const bool gather = system.GetParticleCount() < total;
    ParticleArrays gathered;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    ParticleArrays* store = &system.GetStores().live;
    Matrix4x4f L = Matrix4x4f::identity;
    ParticleRenderData data;
    data.Allocate(total);
    if (!gather)
    {
        const Transform* transform = system.GetGameObject().GetTransform();
        if (system.GetSettings().moveWithTransform && transform != nullptr)
            L = transform->GetLocalToWorldMatrixNoScale();
        // The live store itself is reordered, so the system keeps the sorted order after the draw.
        // Sorting comes before the evaluation here, which is why no render data is passed.
        SortParticles(view * L, *store, m_Fields.sortMode, nullptr);
        system.EvaluateRenderData(*store, data, 0, store->GetCount());
    }
    else
    {
        // Set before the size is computed and the buffer wrapped, so that both calls see the same
        // choice of arrays.
        gathered.usesAxisOfRotation = meshMode;
        buffer.resize_uninitialized(gathered.GetBufferSize(total));
        gathered.WrapBuffer(buffer.data(), total);
        GatherParticles(system, gathered, data, 0, meshMode);
        // Here the evaluation ran per system while gathering, so the render data has to move with
        // the particles. The view alone is enough because the positions are in world space, and L
        // stays identity for the same reason.
        SortParticles(view, gathered, m_Fields.sortMode, &data);
        store = &gathered;
    }
    const uint32_t count = store->GetCount();
    int32_t tilesX = 1, tilesY = 1;
    system.GetUVTiles(tilesX, tilesY);
    ParticleDrawSetup setup;
    SetupDraw(camera, m_Fields, tilesX, tilesY, !data.frames.empty(), view, L, setup);

    if (meshMode)
    {
        RenderMeshChunks(setup, *store, data, channels);
        // Mesh particles are drawn through their own chunks and never fill a caller's quads, so a
        // given destination is reported as unwritten.
        return destination == nullptr;
    }
    if (destination != nullptr)
        return GenerateBillboards(destination, setup, m_Fields, *store, data, 0, count);

    DynamicVBO* buffer0 = &device.GetDynamicVBO();
    for (uint32_t first = 0; first < count;)
    {
        const uint32_t chunk = std::min(count - first, kMaxChunkParticles);
        void* vertices = nullptr;
        void* indices = nullptr;
        // A refused chunk is asked for once more from a fresh fetch of the device's buffer;
        // a buffer that still refuses skips this renderer for the frame.
        if (!buffer0->AcquireChunk(kParticleQuadChannels, chunk * 4, 0, kDrawQuads, &vertices, &indices))
        {
            buffer0 = &device.GetDynamicVBO();
            if (!buffer0->AcquireChunk(kParticleQuadChannels, chunk * 4, 0, kDrawQuads, &vertices, &indices))
            {
                // The flag limits the message to one for as long as it stays set, so a device that
                // refuses every frame does not flood the log. Chunks drawn before the refusal stay
                // drawn.
                if (!m_ReportedRefusal)
                    ErrorString(
                        "ParticleSystemRenderer: the dynamic vertex buffer refused a chunk; the particles "
                        "are not drawn this frame");
                m_ReportedRefusal = true;
                return false;
            }
        }
        GenerateBillboards(static_cast<ParticleVertex*>(vertices), setup, m_Fields, *store, data, first,
                           first + chunk);
        buffer0->CommitChunk(chunk * 4, 0);
        // The view matrix already went into the setup, so the quads are drawn under an identity
        // view. It is restored after each chunk for whatever draws next.
        device.SetViewMatrix(Matrix4x4f::identity);
        buffer0->DrawLastChunk(channels);
        device.SetViewMatrix(view);
        first += chunk;
    }
    return true;
}

// Copies the usable cached meshes, picks one per particle, then packs consecutive particles into
// chunks, so the sorted order holds within and across draws. Each chunk takes two passes: one
// measures how many particles fit, the other writes exactly those.
void ParticleSystemRenderer::RenderMeshChunks(const ParticleDrawSetup& setup, const ParticleArrays& store,
                                              const ParticleRenderData& data,
                                              const VertexChannelMap& channels)
{
    MeshChannels copies[kMeshSlots];
    ParticleMeshSource sources[kMeshSlots];
    uint32_t n = 0;
    for (; n < static_cast<uint32_t>(kMeshSlots); ++n)
    {
        const Mesh* mesh = m_CachedMeshes[n];
        // The first unusable slot ends the list: with slot 1 null, only slot 0 is drawn from,
        // whatever later slots hold.
        if (mesh == nullptr || m_CachedIndices[n].empty() || mesh->GetVertexCount() == 0)
            break;
        sources[n] = MakeSource(*mesh, m_CachedIndices[n], copies[n]);
    }
    if (n == 0)
        return;
    // The same mask goes to AcquireChunk and WriteMeshVertices, so the memory is laid out the way
    // it is filled.
    const uint32_t mask = MeshNormalTangentMask(channels.channelMask);
    const uint32_t count = store.GetCount();
    // The choice is stored because both passes must agree on it; a different mesh in the second
    // pass could write past the acquired memory.
    dynamic_array<uint8_t> choice(count, kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
        choice[i] = static_cast<uint8_t>(ChooseParticleMesh(store, i, n));
    GfxDevice& device = *GetGfxDevice();
    DynamicVBO& buffer = device.GetDynamicVBO();
    for (uint32_t first = 0; first < count;)
    {
        uint32_t vertices = 0, indices = 0, end = first;
        // A mesh that would carry the chunk past either limit starts the next one.
        for (; end < count; ++end)
        {
            const ParticleMeshSource& source = sources[choice[end]];
            if (vertices + source.vertexCount > kMaxMeshChunkVertices ||
                indices + source.indexCount > kMaxMeshChunkIndices)
                break;
            vertices += source.vertexCount;
            indices += source.indexCount;
        }
        if (end == first)
        {
            // This particle's mesh alone passes a limit: it draws nothing.
            ++first;
            continue;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!buffer.AcquireChunk(mask | kMeshBaseChannels, vertices, indices, kDrawIndexedTriangles,
                                 &vertexMemory, &indexMemory))
            return;
        uint8_t* out = static_cast<uint8_t*>(vertexMemory);
        uint16_t* outIndices = static_cast<uint16_t*>(indexMemory);
        uint32_t written = 0;
        for (uint32_t i = first; i < end; ++i)
        {
            const ParticleMeshSource& source = sources[choice[i]];
            Matrix4x4f S, R;
            ParticleMeshMatrices(store, data, i, S, R);
            WriteMeshVertices(source, data.colors[i], S, R, mask, out);
            // Each copy's indices are shifted past the vertices already written: after a 24-vertex
            // mesh, index 5 becomes 29. The cast keeps 16 bits, so kMaxMeshChunkVertices must not
            // exceed 65536.
            for (uint32_t k = 0; k < source.indexCount; ++k)
                outIndices[k] = static_cast<uint16_t>(source.indices[k] + written);
            outIndices += source.indexCount;
            written += source.vertexCount;
        }
        buffer.CommitChunk(vertices, indices);
        // Unlike the quads, mesh vertices stay in the store's space, so the draw needs both the
        // view and the local-to-world matrix.
        device.SetViewMatrix(setup.view);
        device.SetWorldMatrix(setup.localToWorld);
        buffer.DrawLastChunk(channels);
        first = end;
    }
}

void ParticleSystemRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    // Particle jobs must have finished before the stores are counted, sorted and read on this
    // thread.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetSystem();
    if (system == nullptr)
        return;
    const uint32_t total = CountParticles(*system);
    if (total == 0)
        return;
    ApplyRendererProperties(*GetGfxDevice(), *this);
    RenderParticles(*system, channels, nullptr, total);
}

// Draws a run of entries under the first one's renderer properties. count must be at least 1, and
// total must equal the sum of the members' particle counts, since it sizes the shared chunk they
// write into. A total above the chunk limit takes no shared chunk, and the members then draw
// themselves.
void ParticleSystemRenderer::RenderBatch(const DrawBatchEntry* entries, int32_t count, uint32_t total,
                                         const VertexChannelMap& channels)
{
    GfxDevice& device = *GetGfxDevice();
    ApplyRendererProperties(device, *entries[0].renderer);
    const Matrix4x4f view = device.GetViewMatrix();
    DynamicVBO& buffer = device.GetDynamicVBO();
    uint8_t* chunk = nullptr;
    if (total <= kMaxChunkParticles)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!buffer.AcquireChunk(kParticleQuadChannels, total * 4, 0, kDrawQuads, &vertices, &indices))
            return;
        chunk = static_cast<uint8_t*>(vertices);
    }
    size_t written = 0;
    for (int32_t e = 0; e < count; ++e)
    {
        auto& renderer = *static_cast<ParticleSystemRenderer*>(entries[e].renderer);
        ParticleSystem* system = renderer.GetSystem();
        const uint32_t n = system != nullptr ? renderer.CountParticles(*system) : 0;
        if (n == 0)
            continue;
        // Members write back to back: after one with 10 particles, the next starts at quad 10.
        ParticleVertex* destination =
            chunk != nullptr ? reinterpret_cast<ParticleVertex*>(chunk + kParticleQuadBytes * written)
                             : nullptr;
        // A member that writes nothing leaves zero-area quads, never stale memory.
        if (!renderer.RenderParticles(*system, channels, destination, n) && destination != nullptr)
            std::memset(static_cast<void*>(destination), 0, kParticleQuadBytes * n);
        // Advances even when the member wrote nothing, which keeps the later members' offsets in
        // step with total.
        written += n;
    }
    if (chunk == nullptr)
        return;
    buffer.CommitChunk(total * 4, 0);
    // Set only after the loop, because each RenderParticles call reads the device's view matrix to
    // build its vertices.
    device.SetViewMatrix(Matrix4x4f::identity);
    buffer.DrawLastChunk(channels);
    // A quad is two triangles and four vertices, so 100 particles count as 200 and 400. A single
    // entry is not counted as batching.
    if (count >= 2)
        device.AddBatchingStats(static_cast<int32_t>(2 * total), static_cast<int32_t>(4 * total), count);
    device.SetViewMatrix(view);
}

// Joins consecutive entries into runs that fit one chunk; entries from runStart up to e hold t
// particles not yet drawn. Were the limit 1000, counts of 400, 500 and 300 would draw as a run of
// 900 and a run of 300. Entries are never reordered.
void ParticleSystemRenderer::RenderMultiple(const DrawBatchEntry* entries, int32_t count,
                                            const VertexChannelMap& channels)
{
    ParticleSystem::SyncJobs();
    int32_t runStart = 0;
    uint32_t t = 0;
    for (int32_t e = 0; e < count;)
    {
        auto& renderer = *static_cast<ParticleSystemRenderer*>(entries[e].renderer);
        ParticleSystem* system = renderer.GetSystem();
        // An entry without a system may stay inside a run, where RenderBatch skips it.
        if (system == nullptr)
        {
            ++e;
            continue;
        }
        // Mesh mode draws through chunks of its own: it ends the run and is drawn alone.
        if (renderer.m_Fields.renderMode == kParticleMesh)
        {
            // The pending run goes first, so that the entries keep their draw order.
            if (t > 0)
                RenderBatch(entries + runStart, e - runStart, t, channels);
            renderer.Render(entries[e].subsetIndex, channels);
            runStart = ++e;
            t = 0;
            continue;
        }
        const uint32_t n = renderer.CountParticles(*system);
        if (t + n <= kMaxChunkParticles)
        {
            t += n;
            ++e;
            continue;
        }
        // The run is drawn without advancing e, so the same entry is looked at again with t = 0
        // and either starts a new run or is drawn alone below.
        if (t > 0)
        {
            RenderBatch(entries + runStart, e - runStart, t, channels);
            runStart = e;
            t = 0;
            continue;
        }
        RenderBatch(entries + e, 1, n, channels);
        runStart = ++e;
    }
    // The last run has no following entry to trigger its draw.
    if (t > 0)
        RenderBatch(entries + runStart, count - runStart, t, channels);
}
