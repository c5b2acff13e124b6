#pragma once
// One value of every kind the packer carries, serialized in one order for both directions:
// the tests' round trips and the fuzz target's reads.
#include "Runtime/Network/NetworkValuePacker.h"

struct EveryValueKind
{
    bool b = false;
    char c = 0;
    int16_t s = 0;
    int32_t i = 0;
    float f = 0.0f;
    Vector3f v;
    Quaternionf q;
    NetworkViewID id;
    core::string text;

    void Serialize(NetworkValuePacker& packer, float maxDelta)
    {
        packer.SerializeBool(b);
        packer.SerializeChar(c);
        packer.SerializeShort(s);
        packer.SerializeInt(i);
        packer.SerializeFloat(f, maxDelta);
        packer.SerializeVector3(v, maxDelta);
        packer.SerializeQuaternion(q, maxDelta);
        packer.SerializeViewID(id);
        packer.SerializeString(text);
    }
};
