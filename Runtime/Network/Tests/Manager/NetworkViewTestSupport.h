#pragma once
// The fake network of FakeNetwork.h with network views: each node's views are made while
// its manager is the one at the context index, so they join that manager.
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Tests/Manager/FakeNetwork.h"

class NetworkStateTest : public FakeNetworkTest
{
protected:
    ~NetworkStateTest() override
    {
        // Children first; what a test destroyed is gone from the map.
        for (auto id = objects.rbegin(); id != objects.rend(); ++id)
        {
            if (auto* object = dynamic_cast<GameObject*>(FindObjectInInstanceIDMap(*id)))
                DestroyGameObjectHierarchy(*object);
        }
        SetManagerPtrInContext(NetworkManager::kContextIndex, nullptr);
    }

    // A view on the node's side with the ID and mode, observing its transform.
    NetworkView& View(FakeNode& node, const NetworkViewID& id, int32_t mode, const char* extra = nullptr)
    {
        SetManagerPtrInContext(NetworkManager::kContextIndex, node.manager.Get());
        GameObject& object = CreateGameObject(node.name.c_str(), "Transform", "NetworkView", extra, nullptr);
        objects.push_back(object.GetInstanceID());
        auto& view = *static_cast<NetworkView*>(object.QueryComponentExactClassID(ClassID::NetworkView));
        view.SetStateSynchronization(mode);
        // The mode decides the list at the next enable.
        view.SetEnabled(false);
        view.SetEnabled(true);
        view.SetViewID(id);
        return view;
    }
    static Transform& TransformOf(NetworkView& view)
    {
        return *static_cast<Transform*>(view.GetGameObject().QueryComponentExactClassID(ClassID::Transform));
    }
    // One send interval on the node, then the network settles.
    void Tick(FakeNode& node)
    {
        SetManagerPtrInContext(NetworkManager::kContextIndex, node.manager.Get());
        node.services.now += 1.0;
        node.manager->NetworkUpdate();
        Pump();
    }
    // The state messages on the wire from the node: each one's identifier after the stamp.
    std::vector<int> StateIDs(const std::string& from, SystemAddress to) const
    {
        std::vector<int> ids;
        for (const WireSend& send : wire)
        {
            if (send.from == from && send.send.rpcName.empty() && send.send.target == to &&
                send.send.data.size() > 9 && send.send.data[0] == kIdTimestamp)
                ids.push_back(send.send.data[9]);
        }
        return ids;
    }

    std::vector<int32_t> objects;
};
