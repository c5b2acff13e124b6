// The skeleton renderer's frame mesh, read back through the mesh after LateUpdate: submeshes,
// triangle lists, vertex order, colours, depth, shrinking, the meshes in turn, normals, kept
// triangles and Initialize.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// Six rows for one quad whose first vertex is f. The vertices run bottom-left, bottom-right,
// top-left, top-right, and the two triangles share the edge between the second and third: f = 4
// gives 4, 6, 5 and 6, 7, 5. The label must be a string literal, because the suffix is joined to
// it by literal concatenation.
#define RIG_TRIANGLES(what, f)                                                                               \
    {what " 0", (f)}, {what " 1", (f) + 2}, {what " 2", (f) + 1}, {what " 3", (f) + 2},                      \
        {what " 4", (f) + 3},                                                                                \
    {                                                                                                        \
        what " 5", (f) + 1                                                                                   \
    }
// Expands to three rows, so the fixture has to report x, y and z one after another at that place.
#define RIG_VEC3(what, x, y, z)                                                                              \
    {what " x", x}, {what " y", y},                                                                          \
    {                                                                                                        \
        what " z", z                                                                                         \
    }
// Two rows, for texture coordinates that have no third component.
#define RIG_VEC2(what, x, y)                                                                                 \
    {what " x", x},                                                                                          \
    {                                                                                                        \
        what " y", y                                                                                         \
    }
// Four rows in the order red, green, blue, alpha, as byte values from 0 to 255.
#define RIG_RGBA(what, r, g, b, a)                                                                           \
    {what " r", r}, {what " g", g}, {what " b", b},                                                          \
    {                                                                                                        \
        what " a", a                                                                                         \
    }

// A new submesh begins where the material changes or at an asterisk slot, even if the material
// stays the same. Indices count through the whole mesh, so the second submesh starts at vertex 4
// and not at 0.
TEST(SkeletonRendererTest, SubmeshesFollowMaterialRunsAndAsteriskSlots)
{
    // An asterisk on the first slot closes a run that is still empty, which leaves a submesh with
    // no triangles and a null material ahead of the 12 indices of both quads. With nothing drawn
    // there is still one submesh and one material entry, so the two counts agree.
    const FixtureCase cases[] = {
        {"one material: one submesh", 1},
        RIG_TRIANGLES("first quad", 0),
        RIG_TRIANGLES("second quad", 4),
        {"vertices", 8},
        RIG_VEC3("bottom-left", -1, -1, 0),
        RIG_VEC3("bottom-right", 1, -1, 0),
        RIG_VEC3("top-left", -1, 1, 0),
        RIG_VEC3("top-right", 1, 1, 0),
        RIG_VEC3("second quad's bottom-left", 3, -1, 0),
        RIG_VEC2("bottom-left uv", 0, 1),
        RIG_VEC2("bottom-right uv", 1, 1),
        RIG_VEC2("top-left uv", 0, 0),
        RIG_VEC2("top-right uv", 1, 0),
        {"one material given", 1},
        {"two materials: two submeshes", 2},
        RIG_TRIANGLES("first submesh", 0),
        RIG_TRIANGLES("second submesh starts at vertex 4", 4),
        {"both materials in order", 1},
        {"asterisk slot splits one material", 2},
        RIG_TRIANGLES("asterisk submesh", 4),
        {"asterisk first: an empty submesh first", 2},
        {"empty submesh's triangles", 0},
        {"then both quads", 12},
        {"null material first", 1},
        {"nothing drawn: one submesh", 1},
        {"without triangles", 0},
        {"one material entry", 1},
    };
    ExpectComponentFixtureCases("RendererFixtures", "Layout", cases);
}

// A tint of 1.2 saturates at 255 rather than wrapping to 50.
TEST(SkeletonRendererTest, ColoursArePremultipliedAdditiveHasAlphaZeroAndBrightTintsSaturate)
{
    // Colour is multiplied by alpha and then truncated: 255 * 0.5 gives 127, and green at 0.5
    // under alpha 0.5 gives 63 from 63.75. An additive slot writes alpha 0 but keeps its
    // multiplied colour.
    const FixtureCase cases[] = {
        RIG_RGBA("slot alpha 0.5", 127, 127, 127, 127),
        RIG_RGBA("additive, green 0.5, alpha 0.5", 127, 63, 127, 0),
        RIG_RGBA("red tint 1.2, skeleton blue 0.5", 255, 255, 127, 255),
        RIG_RGBA("skeleton alpha 0.2", 51, 51, 51, 51),
    };
    ExpectComponentFixtureCases("RendererFixtures", "Colours", cases);
}

// Buffers do not shrink with the skeleton. Old entries past the drawn ones must be zeroed, or the
// quads of the earlier frame would stay visible.
TEST(SkeletonRendererTest, DepthFollowsDrawOrderAndShrinkingZeroesTheTail)
{
    // The tenth slot has index 9, so its depth is 9 * 0.01. After shrinking, the last submesh
    // keeps 18 indices; those past the real ones are 0, and a triangle with three equal indices
    // has no area and draws nothing.
    const FixtureCase cases[] = {
        {"tenth slot's z", static_cast<double>(9 * 0.01f)},
        {"vertices after shrinking", 12},
        {"buffer entries", 12},
        RIG_VEC3("last drawn vertex", 2, 2, 0),
        RIG_VEC3("first surplus vertex", 0, 0, 0),
        RIG_VEC3("last surplus vertex", 0, 0, 0),
        {"the last submesh keeps its longer list", 18},
        {"last real index", 5},
        {"surplus index", 0},
        {"last surplus index", 0},
    };
    ExpectComponentFixtureCases("RendererFixtures", "DepthAndShrink", cases);
}

// Two meshes take turns from frame to frame, so anything set only once, such as normals, has to
// reach both of them and has to be set again on both when the vertex count grows.
TEST(SkeletonRendererTest, MeshesAlternateNormalsFollowGrowthAndKeptTrianglesStay)
{
    // The normal (0, 0, -1) agrees with the winding of the quads' triangles. Growth from 4 to 8
    // vertices is checked on both meshes, because normals of the old length would no longer match
    // the vertices.
    const FixtureCase cases[] = {
        {"first frame: meshB", 1},
        {"second frame: meshA", 1},
        {"third frame: meshB", 1},
        {"no normals unless asked", 0},
        {"normals on meshA", 4},
        {"normals on meshB", 4},
        RIG_VEC3("normal", 0, 0, -1),
        {"the other mesh got the vertices", 4},
        {"grown: normals on meshA", 8},
        {"grown: normals on meshB", 8},
        RIG_TRIANGLES("kept first quad", 0),
        RIG_TRIANGLES("kept second quad", 4),
    };
    ExpectComponentFixtureCases("RendererFixtures", "Frames", cases);
}

// Initialize keeps its two meshes, emptied, for the new skeleton, and destroys them when the
// skeleton cannot be made.
TEST(SkeletonRendererTest, InitializeNotifiesKeepsOldMeshesAndReportsMissingAssets)
{
    // The rows run through successive Initialize calls. A missing start skin raises, sends no
    // notice and leaves the renderer not ready, whereas a missing asset is silent unless the
    // caller asks for a report.
    const FixtureCase cases[] = {
        {"rebuild notices", 1},
        {"ready", 1},
        {"old meshes kept, emptied", 1},
        {"new mesh with the fixed name", 1},
        {"hide flags", 13},
        {"missing start skin raises", 1},
        {"not ready: it has no skeleton to draw", 0},
        {"no notice", 1},
        {"the kept meshes destroyed", 1},
        {"no asset: not ready", 0},
        {"silent", 0},
        {"reported when asked", 1},
        {"level", 2},
        {"the component as context", 1},
    };
    ExpectComponentFixtureCases("RendererFixtures", "Initialization", cases);
}
} // namespace
