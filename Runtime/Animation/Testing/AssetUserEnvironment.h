#pragma once

// The scene runtime with the animation classes for the tests of one animation asset, and a
// stand-in user of that asset: an object under the override controller's class ID (it
// replaces the real class in these tests) that stays linked to the asset's user list and
// counts one message.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Player/BackReferences.h"

class AssetUser : public Object
{
public:
    explicit AssetUser(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override;
    BackReferenceSlot slot{this};

    // How often any AssetUser received the counted message.
    static int s_Messages;
};

class AssetUserEnvironment : public testing::Environment
{
public:
    explicit AssetUserEnvironment(const MessageIdentifier& counted);
    void SetUp() override;
    void TearDown() override;
};
