// How a cell of a per-side sprite is drawn; the centre mode also decides whether a nine-slice sprite draws its centre. Stored as a 32-bit integer.
public enum SpriteRegionMode
{
    RegionHidden = 0,
    RegionStretched = 1,
    RegionTiled = 2,
}
