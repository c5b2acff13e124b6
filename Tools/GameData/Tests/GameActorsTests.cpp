// The actor prefabs' parts: every reference a behaviour's field holds names an object or a
// component of the same prefab, of the kind the field expects, whatever the prefab holds
// before; an actor out of range is left as it is.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Tools/GameData/GameActors.h"
#include "Tools/GameData/GameSkeletons.h"

namespace
{
using namespace gamedata;

struct Expected
{
    const char* field;
    // The object's name, or the component's class (a behaviour's script class).
    const char* target;
};

// "<field> = &<label>N<node>[C<component>]": what the reference names, or "" when it names
// nothing of the prefab.
std::string Resolve(const std::vector<Node>& nodes, const std::string& line, const std::string& label)
{
    const std::string prefix = " = &" + label + "N";
    const size_t at = line.find(prefix);
    if (at == std::string::npos)
        return "";
    unsigned node = 0, component = 0;
    const std::string rest = line.substr(at + prefix.size());
    const int read = std::sscanf(rest.c_str(), "%uC%u", &node, &component);
    if (read < 1 || node >= nodes.size())
        return "";
    if (read == 1)
        return nodes[node].name;
    if (component >= nodes[node].components.size())
        return "";
    const Component& c = nodes[node].components[component];
    return c.classID == kBehaviourClassID ? c.scriptClass : std::to_string(c.classID);
}

std::vector<Node> ActorNodes(int actor, const char* className, bool extraChild)
{
    Node root = MakeNode(actor == 0 ? "Character" : "Monster", -1);
    root.components.push_back(GameBehaviour(className));
    std::vector<Node> nodes = {root};
    if (extraChild)
        nodes.push_back(MakeNode("mark", 0));
    return WithActorParts(WithRigSkeleton(nodes, actor), actor, "actor");
}

TEST(GameActors, EveryFieldNamesAnObjectOfItsPrefabOfTheKindExpected)
{
    const Expected monster[] = {
        {"skeletonAnimation", "SkeletonAnimation"}, {"anchorChild", "anchor"}, {"groundChild", "ground"}};
    const Expected character[] = {{"skeletonAnimation", "SkeletonAnimation"},
                                  {"anchorChild", "anchor"},
                                  {"groundChild", "ground"},
                                  {"overlayA", "212"},
                                  {"overlayB", "212"},
                                  {"trigger", "58"}};
    for (int actor = 0; actor < RigActorCount(); ++actor)
        for (bool extraChild : {false, true})
        {
            const std::vector<Node> nodes =
                ActorNodes(actor, actor == 0 ? "CharacterUnit" : "MonsterUnit", extraChild);
            const Component& behaviour = nodes[0].components.back();
            ASSERT_EQ(behaviour.classID, kBehaviourClassID);
            const Expected* begin = actor == 0 ? character : monster;
            const size_t count = actor == 0 ? std::size(character) : std::size(monster);
            for (size_t i = 0; i < count; ++i)
            {
                std::string resolved = "missing";
                for (const std::string& line : behaviour.scriptFields)
                    if (line.rfind(std::string(begin[i].field) + " = ", 0) == 0)
                        resolved = Resolve(nodes, line, "actor");
                EXPECT_EQ(resolved, begin[i].target) << "actor " << actor << " " << begin[i].field;
            }
            // The collider is on the root, on the actor's layer.
            EXPECT_EQ(nodes[0].layer, actor == 0 ? kCharacterLayer : kMonsterLayer);
            EXPECT_EQ(nodes[0].components[actor == 0 ? 1 : 0].classID,
                      actor == 0 ? kCircleCollider2DClassID : kBoxCollider2DClassID);
        }
}

TEST(GameActors, AnActorOutOfRangeIsLeftAsItIs)
{
    for (int actor : {-1, RigActorCount()})
    {
        const std::vector<Node> nodes = WithActorParts({MakeNode("Thing", -1)}, actor, "thing");
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_TRUE(nodes[0].components.empty());
        EXPECT_EQ(nodes[0].layer, 0);
    }
    EXPECT_TRUE(WithActorParts({}, 1, "none").empty());
    // A root without a behaviour gets its parts but no fields.
    const std::vector<Node> bare = WithActorParts({MakeNode("Bare", -1)}, 1, "bare");
    ASSERT_EQ(bare[0].components.size(), 1u);
    EXPECT_EQ(bare[0].components[0].classID, kBoxCollider2DClassID);
    EXPECT_TRUE(bare[0].components[0].scriptFields.empty());
    EXPECT_EQ(bare.size(), 3u);
}
} // namespace
