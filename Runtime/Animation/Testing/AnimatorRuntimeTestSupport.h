/*
 * Makes an avatar constant first, then the memory, input, workspace and output that an evaluation
 * of that avatar and a controller fixture needs. The records are plain public pointers that a test
 * reads and changes directly. Some of them are hooked into others after creation, so the
 * destructors release the inner ones through their holders before the holders go. The avatar, the
 * controller fixture and the allocator must outlive the records made from them.
 */
#pragma once

// The run-time records of one animator for the instantiation and evaluation tests: test
// avatars of each kind and the whole record set made in the animator's order of creation
// (and destroyed in reverse).

#include <memory>
#include <new>

#include "Runtime/Animation/Testing/ControllerFixture.h"
#include "Runtime/Animation/Testing/HumanoidAvatar.h"
#include "Runtime/Animation/kinetra/AvatarRuntime.h"
#include "Runtime/Animation/kinetra/ControllerRuntime.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

enum class AvatarKind
{
    GenericWithoutRootMotion,
    GenericWithRootMotion,
    Human,
};

// A chain root - hips - bone of the given kind; the human one is the humanoid fixture.
struct TestAvatar
{
    TestAvatar(AvatarKind kind, zarvik::memory::Allocator& allocator_) : allocator(allocator_)
    {
        if (kind == AvatarKind::Human)
        {
            // The constant is made from this fixture's skeleton, pose and human. The member is
            // released after the destructor's body, so the fixture is still there when the
            // constant is destroyed.
            humanoid = std::make_unique<HumanoidAvatar>(allocator);
            constant = CreateAvatarConstant(humanoid->fixture.skeleton, humanoid->fixture.localPose,
                                            humanoid->fixture.localPose, humanoid->human, nullptr, -1,
                                            math::xform(), allocator);
            return;
        }
        skeleton = Skeleton::Create(3, 0, allocator);
        for (uint32_t i = 0; i < 3; ++i)
            skeleton->m_ID.Get()[i] = 100 + i;
        pose = SkeletonPose::Create(*skeleton, allocator);
        // With root motion the same skeleton is passed a second time as the root-motion skeleton,
        // with node 2, the last of the three, as its bone. Without it the pair is null and -1.
        const bool rootMotion = kind == AvatarKind::GenericWithRootMotion;
        constant = CreateAvatarConstant(skeleton, pose, pose, nullptr, rootMotion ? skeleton : nullptr,
                                        rootMotion ? 2 : -1, math::xform(), allocator);
    }
    ~TestAvatar()
    {
        DestroyAvatarConstant(constant, allocator);
        SkeletonPose::Destroy(pose, allocator);
        Skeleton::Destroy(skeleton, allocator);
    }

    zarvik::memory::Allocator& allocator;
    // Set for the human kind only; skeleton and pose below are set for the generic kinds only.
    std::unique_ptr<HumanoidAvatar> humanoid;
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
    AvatarConstant* constant = nullptr;
};

// The whole run-time record set in the animator's order of creation.
struct RuntimeRecords
{
    RuntimeRecords(const AvatarConstant& avatar, ControllerFixture& controller,
                   zarvik::memory::Allocator& allocator_, uint32_t floatCount = 4)
        : allocator(allocator_)
    {
        clipSet = CreateControllerClipSet(controller.constant, 7, allocator);
        // The controller memory, the controller workspace and the output values are all made from
        // this one constant, so they agree on floatCount.
        evaluationValues = CreateValueArrayConstant(ValueTypeFloat, floatCount, allocator);
        memory = CreateAvatarMemory(avatar, allocator);
        input = CreateAvatarInput(avatar, allocator);
        workspace = CreateAvatarWorkspace(avatar, allocator);
        output = CreateAvatarOutput(avatar, true, allocator);
        controllerMemory =
            CreateControllerMemory(controller.constant, avatar, *clipSet, *evaluationValues, allocator);
        memory->m_ControllerMemory.Set(controllerMemory);
        clipOutputs = CreateClipOutputs(*clipSet, false, allocator);
        // Held only by the avatar workspace, so the destructor has to reach it there before it
        // destroys that workspace.
        workspace->m_ControllerWorkspace =
            CreateControllerWorkspace(controller.constant, avatar, *clipSet, *evaluationValues, allocator);
        output->m_Values = CreateValueArray(*evaluationValues, allocator);
        const uint32_t layers = controller.constant.m_LayerCount;
        void* requests = allocator.Allocate(sizeof(GotoStateInfo) * layers, alignof(GotoStateInfo));
        input->m_GotoStateInfos = static_cast<GotoStateInfo*>(requests);
        // Allocate returns raw memory, so each layer's request is constructed in place to start
        // from its defaults.
        for (uint32_t i = 0; i < layers; ++i)
            new (input->m_GotoStateInfos + i) GotoStateInfo();
    }
    ~RuntimeRecords()
    {
        DestroyControllerWorkspace(workspace->m_ControllerWorkspace, allocator);
        DestroyClipOutputs(clipOutputs, allocator);
        DestroyControllerMemory(controllerMemory, allocator);
        DestroyAvatarOutput(output, allocator);
        DestroyAvatarWorkspace(workspace, allocator);
        DestroyAvatarInput(input, allocator);
        DestroyAvatarMemory(memory, allocator);
        // The value constant and the clip set were inputs to the records above, so they go last.
        DestroyValueArrayConstant(evaluationValues, allocator);
        DestroyControllerClipSet(clipSet, allocator);
    }

    zarvik::memory::Allocator& allocator;
    ControllerClipSet* clipSet = nullptr;
    ValueArrayConstant* evaluationValues = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarInput* input = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;
    ControllerMemory* controllerMemory = nullptr;
    ClipOutputs* clipOutputs = nullptr;
};
