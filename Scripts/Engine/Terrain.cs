using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The terrain component. Its fields hold every setting (they are what scenes save); the
    // drawing is done by a native instance made on first use. Each setting is written to
    // both, and a read re-sends the field when the instance holds another value, so the
    // field always wins (a value the instance limits stays as given in the field).
    public sealed class Terrain : MonoBehaviour
    {
        [SerializeField] TerrainData m_TerrainData;
        [SerializeField] Material m_MaterialTemplate;
        [SerializeField] float m_TreeDistance = 5000f;
        [SerializeField] float m_TreeBillboardDistance = 50f;
        [SerializeField] float m_TreeCrossFadeLength = 5f;
        [SerializeField] int m_TreeMaximumFullLODCount = 50;
        [SerializeField] float m_DetailObjectDistance = 80f;
        [SerializeField] float m_DetailObjectDensity = 1f;
        [SerializeField] float m_HeightmapPixelError = 5f;
        [SerializeField] float m_BasemapDistance = 1000f;
        [SerializeField] int m_HeightmapMaximumLOD = 0;
        [SerializeField] bool m_CastShadows = true;
        [SerializeField] int m_LightmapIndex = -1;
        [SerializeField] int m_LightmapSize = 1024;
        [SerializeField] bool m_DrawTreesAndFoliage = true;
        [SerializeField] bool m_CollectDetailPatches = true;
        IntPtr m_TerrainInstance;

        // The native instance; made (and given every setting) on first use.
        IntPtr InstanceObject
        {
            get
            {
                MakeSureObjectIsAlive();
                if (m_TerrainInstance == IntPtr.Zero)
                {
                    m_TerrainInstance = Construct();
                    IntPtr instance = m_TerrainInstance;
                    Internal_SetTerrainData(instance, m_TerrainData);
                    Internal_SetTreeDistance(instance, m_TreeDistance);
                    Internal_SetTreeBillboardDistance(instance, m_TreeBillboardDistance);
                    Internal_SetTreeCrossFadeLength(instance, m_TreeCrossFadeLength);
                    Internal_SetTreeMaximumFullLODCount(instance, m_TreeMaximumFullLODCount);
                    Internal_SetDetailObjectDistance(instance, m_DetailObjectDistance);
                    Internal_SetDetailObjectDensity(instance, m_DetailObjectDensity);
                    Internal_SetHeightmapPixelError(instance, m_HeightmapPixelError);
                    Internal_SetBasemapDistance(instance, m_BasemapDistance);
                    Internal_SetHeightmapMaximumLOD(instance, m_HeightmapMaximumLOD);
                    Internal_SetCastShadows(instance, m_CastShadows);
                    Internal_SetLightmapIndex(instance, m_LightmapIndex);
                    Internal_SetLightmapSize(instance, m_LightmapSize);
                    Internal_SetDrawTreesAndFoliage(instance, m_DrawTreesAndFoliage);
                    Internal_SetCollectDetailPatches(instance, m_CollectDetailPatches);
                    Internal_SetMaterialTemplate(instance, m_MaterialTemplate);
                }
                return m_TerrainInstance;
            }
        }

        // A read re-sends the field when the instance holds another value.
        T Pushed<T>(T field, Func<IntPtr, T> read, Action<IntPtr, T> write)
        {
            IntPtr instance = InstanceObject;
            if (!EqualityComparer<T>.Default.Equals(read(instance), field))
                write(instance, field);
            return field;
        }

        // The same for a reference: a destroyed object counts as null.
        T PushedObject<T>(T field, Func<IntPtr, T> read, Action<IntPtr, T> write) where T : Object
        {
            IntPtr instance = InstanceObject;
            if (read(instance) != field)
                write(instance, field);
            return field;
        }

        public TerrainData terrainData
        {
            get
            {
                return PushedObject(m_TerrainData, i => Internal_GetTerrainData(i),
                                    (i, v) => Internal_SetTerrainData(i, v));
            }
            set
            {
                m_TerrainData = value;
                Internal_SetTerrainData(InstanceObject, value);
            }
        }

        // Bit 0 the height field, bit 1 trees, bit 2 details; the instance's own value.
        public int editorRenderFlags
        {
            get { return GetEditorRenderFlags(InstanceObject); }
            set { SetEditorRenderFlags(InstanceObject, value); }
        }

        public float treeDistance
        {
            get
            {
                return Pushed(m_TreeDistance, i => Internal_GetTreeDistance(i),
                              (i, v) => Internal_SetTreeDistance(i, v));
            }
            set
            {
                m_TreeDistance = value;
                Internal_SetTreeDistance(InstanceObject, value);
            }
        }

        public float treeBillboardDistance
        {
            get
            {
                return Pushed(m_TreeBillboardDistance, i => Internal_GetTreeBillboardDistance(i),
                              (i, v) => Internal_SetTreeBillboardDistance(i, v));
            }
            set
            {
                m_TreeBillboardDistance = value;
                Internal_SetTreeBillboardDistance(InstanceObject, value);
            }
        }

        public float treeCrossFadeLength
        {
            get
            {
                return Pushed(m_TreeCrossFadeLength, i => Internal_GetTreeCrossFadeLength(i),
                              (i, v) => Internal_SetTreeCrossFadeLength(i, v));
            }
            set
            {
                m_TreeCrossFadeLength = value;
                Internal_SetTreeCrossFadeLength(InstanceObject, value);
            }
        }

        public int treeMaximumFullLODCount
        {
            get
            {
                return Pushed(m_TreeMaximumFullLODCount, i => Internal_GetTreeMaximumFullLODCount(i),
                              (i, v) => Internal_SetTreeMaximumFullLODCount(i, v));
            }
            set
            {
                m_TreeMaximumFullLODCount = value;
                Internal_SetTreeMaximumFullLODCount(InstanceObject, value);
            }
        }

        public float detailObjectDistance
        {
            get
            {
                return Pushed(m_DetailObjectDistance, i => Internal_GetDetailObjectDistance(i),
                              (i, v) => Internal_SetDetailObjectDistance(i, v));
            }
            set
            {
                m_DetailObjectDistance = value;
                Internal_SetDetailObjectDistance(InstanceObject, value);
            }
        }

        // The instance keeps it within [0, 1]; the field keeps what was given.
        public float detailObjectDensity
        {
            get
            {
                return Pushed(m_DetailObjectDensity, i => Internal_GetDetailObjectDensity(i),
                              (i, v) => Internal_SetDetailObjectDensity(i, v));
            }
            set
            {
                m_DetailObjectDensity = value;
                Internal_SetDetailObjectDensity(InstanceObject, value);
            }
        }

        public float heightmapPixelError
        {
            get
            {
                return Pushed(m_HeightmapPixelError, i => Internal_GetHeightmapPixelError(i),
                              (i, v) => Internal_SetHeightmapPixelError(i, v));
            }
            set
            {
                m_HeightmapPixelError = value;
                Internal_SetHeightmapPixelError(InstanceObject, value);
            }
        }

        public int heightmapMaximumLOD
        {
            get
            {
                return Pushed(m_HeightmapMaximumLOD, i => Internal_GetHeightmapMaximumLOD(i),
                              (i, v) => Internal_SetHeightmapMaximumLOD(i, v));
            }
            set
            {
                m_HeightmapMaximumLOD = value;
                Internal_SetHeightmapMaximumLOD(InstanceObject, value);
            }
        }

        public float basemapDistance
        {
            get
            {
                return Pushed(m_BasemapDistance, i => Internal_GetBasemapDistance(i),
                              (i, v) => Internal_SetBasemapDistance(i, v));
            }
            set
            {
                m_BasemapDistance = value;
                Internal_SetBasemapDistance(InstanceObject, value);
            }
        }

        public int lightmapIndex
        {
            get
            {
                return Pushed(m_LightmapIndex, i => Internal_GetLightmapIndex(i),
                              (i, v) => Internal_SetLightmapIndex(i, v));
            }
            set
            {
                m_LightmapIndex = value;
                Internal_SetLightmapIndex(InstanceObject, value);
            }
        }

        // Kept by the component only: the instance always reports its own size, so any other
        // value is re-sent on every read.
        public int lightmapSize
        {
            get
            {
                return Pushed(m_LightmapSize, i => Internal_GetLightmapSize(i),
                              (i, v) => Internal_SetLightmapSize(i, v));
            }
            set
            {
                m_LightmapSize = value;
                Internal_SetLightmapSize(InstanceObject, value);
            }
        }

        public bool castShadows
        {
            get
            {
                return Pushed(m_CastShadows, i => Internal_GetCastShadows(i),
                              (i, v) => Internal_SetCastShadows(i, v));
            }
            set
            {
                m_CastShadows = value;
                Internal_SetCastShadows(InstanceObject, value);
            }
        }

        public Material materialTemplate
        {
            get
            {
                return PushedObject(m_MaterialTemplate, i => Internal_GetMaterialTemplate(i),
                                    (i, v) => Internal_SetMaterialTemplate(i, v));
            }
            set
            {
                m_MaterialTemplate = value;
                Internal_SetMaterialTemplate(InstanceObject, value);
            }
        }

        public bool drawTreesAndFoliage
        {
            get
            {
                return Pushed(m_DrawTreesAndFoliage, i => Internal_GetDrawTreesAndFoliage(i),
                              (i, v) => Internal_SetDrawTreesAndFoliage(i, v));
            }
            set
            {
                m_DrawTreesAndFoliage = value;
                Internal_SetDrawTreesAndFoliage(InstanceObject, value);
            }
        }

        public bool collectDetailPatches
        {
            get
            {
                return Pushed(m_CollectDetailPatches, i => Internal_GetCollectDetailPatches(i),
                              (i, v) => Internal_SetCollectDetailPatches(i, v));
            }
            set
            {
                m_CollectDetailPatches = value;
                Internal_SetCollectDetailPatches(InstanceObject, value);
            }
        }

        // The most recently enabled terrain, or null.
        public static extern Terrain activeTerrain
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The enabled terrains in the order they were enabled.
        public static extern Terrain[] activeTerrains
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public void SetLightmapIndex(int index)
        {
            lightmapIndex = index;
        }

        public void ShiftLightmapIndex(int offset)
        {
            lightmapIndex = lightmapIndex + offset;
        }

        // The height under the point's x and z above the terrain's own base (its y not added).
        public float SampleHeight(Vector3 worldPosition)
        {
            return INTERNAL_CALL_Internal_SampleHeight(this, InstanceObject, ref worldPosition);
        }

        public void ApplyDelayedHeightmapModification()
        {
            Internal_ApplyDelayedHeightmapModification(InstanceObject);
        }

        public void AddTreeInstance(TreeInstance instance)
        {
            INTERNAL_CALL_Internal_AddTreeInstance(this, InstanceObject, ref instance);
        }

        // Left is -x, top +z, right +x, bottom -z; a null or destroyed terrain is no neighbour.
        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            Internal_SetNeighbors(InstanceObject, NeighbourInstance(left), NeighbourInstance(top),
                                  NeighbourInstance(right), NeighbourInstance(bottom));
        }

        static IntPtr NeighbourInstance(Terrain terrain)
        {
            return terrain != null ? terrain.InstanceObject : IntPtr.Zero;
        }

        public Vector3 GetPosition()
        {
            return Internal_GetPosition(InstanceObject);
        }

        // Every camera's renderers go; the next cull rebuilds them.
        public void Flush()
        {
            Internal_Flush(InstanceObject);
        }

        // Position in fractions of the terrain; prototype index -1 matches every tree.
        internal int RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            return INTERNAL_CALL_Internal_RemoveTrees(this, InstanceObject, ref position, radius, prototypeIndex);
        }

        void OnTerrainChanged(int flags)
        {
            Internal_OnTerrainChanged(InstanceObject, flags);
        }

        void OnEnable()
        {
            Internal_OnEnable(InstanceObject);
        }

        void OnDisable()
        {
            Internal_OnDisable(InstanceObject);
        }

        void OnDestroy()
        {
            OnDisable();
            Cleanup(m_TerrainInstance);
            m_TerrainInstance = IntPtr.Zero;
        }

        // A static game object with a terrain and its collider on the asset.
        public static GameObject CreateTerrainGameObject(TerrainData assignTerrain)
        {
            var gameObject = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            gameObject.isStatic = true;
            var terrain = (Terrain)gameObject.GetComponent(typeof(Terrain));
            var collider = (TerrainCollider)gameObject.GetComponent(typeof(TerrainCollider));
            collider.terrainData = assignTerrain;
            terrain.terrainData = assignTerrain;
            // Now that it has an asset, it joins the asset's users.
            terrain.OnEnable();
            return gameObject;
        }

        // Re-attaches every active terrain to its asset: one without an asset is disabled, one
        // its asset does not list as a user is disabled and enabled again.
        public static void ReconnectTerrainData()
        {
            // Disabling takes a terrain off the active list, so walk a copy.
            var terrains = new List<Terrain>(activeTerrains);
            foreach (Terrain terrain in terrains)
            {
                if (terrain.terrainData == null)
                    terrain.OnDisable();
                else if (!terrain.terrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void MakeSureObjectIsAlive();
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern IntPtr Construct();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Cleanup(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetEditorRenderFlags(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetEditorRenderFlags(IntPtr instance, int flags);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern TerrainData Internal_GetTerrainData(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTerrainData(IntPtr instance, TerrainData value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetTreeDistance(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTreeDistance(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetTreeBillboardDistance(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTreeBillboardDistance(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetTreeCrossFadeLength(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTreeCrossFadeLength(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetTreeMaximumFullLODCount(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTreeMaximumFullLODCount(IntPtr instance, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetDetailObjectDistance(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetDetailObjectDistance(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetDetailObjectDensity(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetDetailObjectDensity(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetHeightmapPixelError(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetHeightmapPixelError(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHeightmapMaximumLOD(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetHeightmapMaximumLOD(IntPtr instance, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetBasemapDistance(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetBasemapDistance(IntPtr instance, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetLightmapIndex(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetLightmapIndex(IntPtr instance, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetLightmapSize(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetLightmapSize(IntPtr instance, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_GetCastShadows(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetCastShadows(IntPtr instance, bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Material Internal_GetMaterialTemplate(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetMaterialTemplate(IntPtr instance, Material value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_GetDrawTreesAndFoliage(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetDrawTreesAndFoliage(IntPtr instance, bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Internal_GetCollectDetailPatches(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetCollectDetailPatches(IntPtr instance, bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_CALL_Internal_SampleHeight(Terrain self, IntPtr instance, ref Vector3 position);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ApplyDelayedHeightmapModification(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_AddTreeInstance(Terrain self, IntPtr instance, ref TreeInstance tree);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetNeighbors(IntPtr instance, IntPtr left, IntPtr top, IntPtr right, IntPtr bottom);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 Internal_GetPosition(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Flush(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_RemoveTrees(Terrain self, IntPtr instance, ref Vector2 position,
                                                             float radius, int prototypeIndex);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_OnTerrainChanged(IntPtr instance, int flags);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_OnEnable(IntPtr instance);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_OnDisable(IntPtr instance);
    }
}
