// Network views on a server with 8 players: one state tick of 500 views whose transforms all
// changed, against the bare packer delta-coding the same 500 states; and one arriving remote
// call (int, float, Vector3) through the manager's receive and the scripts' invocation,
// against the runtime invoking the same method with prepared arguments. Both sides of each
// run in alternating blocks in one benchmark; each prints its ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "Benchmarks/BlockTiming.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Testing/FakePeer.h"
#include "Runtime/Network/Testing/NetworkTestServices.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Scripting/NetworkBindings/NetworkBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Builds one server world on first use and runs both benchmarks on it, each timing the manager's
// full route against the bare operation at its end. World() goes from script host to manager,
// peer, players, views and receiver, with later steps relying on earlier ones. One benchmark moves
// the views and advances the services' clock so that NetworkUpdate has states to send; the other
// hands a ready payload to ReceiveRPC. The world lives until the program ends, so its clock and
// send count carry over from one run to the next.
constexpr int kViews = 500;
constexpr int kPlayers = 8;

constexpr EngineSubsystem kNetworkScriptRow = {.name = "Network script bindings",
                                               .install = &InstallNetworkScriptHooks};
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kNetworkSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem,
                                            &kNetworkScriptRow};

// A server on a fake peer with 8 welcomed players, 500 views and the receiver's object.
struct ServerWorld
{
    NetworkTestServices services;
    ScopedManager<NetworkManager>* manager = nullptr;
    // Borrowed: the manager owns the peer, and this pointer serves to push packets and read the
    // send count.
    FakePeer* peer = nullptr;
    SceneBuilder scene;
    std::vector<Transform*> transforms;
    MonoBehaviour* receiver = nullptr;
    // 501, the first number after the 500 views, which take 1 to 500.
    NetworkViewID receiverID = NetworkViewID::Scene(kViews + 1);
};

ServerWorld& World()
{
    // The lambda runs once, on the first call, and what it returns is not deleted, so no
    // destructor runs at exit. A setup check that fails ends the program instead of leaving a
    // half-built world to be timed.
    static ServerWorld* world = []
    {
        if (!StartScriptHost({.rows = kRows,
                              .withTags = false,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        MonoScript* script =
            CreateMonoScriptForClass(GetMonoManager().FindClass("VexelBenchmarks", "NetworkReceiver"));
        if (script == nullptr)
            abort();
        auto* made = new ServerWorld;
        made->manager = new ScopedManager<NetworkManager>(ClassID::NetworkManager);
        NetworkManager& manager = *made->manager->Get();
        manager.SetServices(made->services.Make());
        auto owned = std::make_unique<FakePeer>();
        made->peer = owned.get();
        manager.SetPeer(std::move(owned));
        SetManagerPtrInContext(NetworkManager::kContextIndex, &manager);
        manager.InitializeServer(kPlayers, 25000, false);
        // The eight packets differ in their sender address alone. Push just queues them;
        // NetworkUpdate takes them in, and the count after it confirms that all players were
        // accepted.
        for (int i = 0; i < kPlayers; ++i)
            made->peer->Push({131, 0, 0, 0, 1}, SystemAddress{0x0A000002u + static_cast<uint32_t>(i), 25001});
        manager.NetworkUpdate();
        if (manager.GetConnectionCount() != kPlayers)
            abort();
        for (int i = 0; i < kViews; ++i)
        {
            GameObject& object = made->scene.CreateGameObject("View");
            made->scene.AddComponent<NetworkView>(object, ClassID::NetworkView)
                .SetViewID(NetworkViewID::Scene(static_cast<uint32_t>(i + 1)));
            made->transforms.push_back(object.GetTransform());
        }
        GameObject& target = made->scene.CreateGameObject("Receiver");
        auto& view = made->scene.AddComponent<NetworkView>(target, ClassID::NetworkView);
        // Keeps this view out of the state tick, which is to cover the 500 moving views alone.
        // Switching it off and on again takes it through enabling with the new mode already set.
        view.SetStateSynchronization(kStateSyncOff);
        view.SetEnabled(false);
        view.SetEnabled(true);
        view.SetViewID(made->receiverID);
        Object* behaviour =
            CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
        made->receiver = static_cast<MonoBehaviour*>(behaviour);
        made->scene.Adopt(*made->receiver);
        made->receiver->Reset();
        // The script is set before the component joins the object, so the behaviour already has it
        // on arrival there.
        made->receiver->SetScript(script->GetInstanceID());
        target.AddComponentInternal(*made->receiver);
        // Every player gets its initial states.
        made->services.now += 1.0;
        manager.NetworkUpdate();
        // The setup's packets are dropped and recording stops, so timed ticks do not pay for
        // storing sends; sendCount still gives their number.
        made->peer->sent.clear();
        made->peer->recordSends = false;
        return made;
    }();
    return *world;
}

// What one view's state is to the packer: position, rotation, scale.
void SerializeTransform(NetworkValuePacker& packer, Vector3f& position, Quaternionf& rotation,
                        Vector3f& scale)
{
    packer.SerializeVector3(position, 0.00001f);
    packer.SerializeQuaternion(rotation, 0.0001f);
    packer.SerializeVector3(scale, 0.00001f);
}

void BM_StateTickRatio(benchmark::State& state)
{
    ServerWorld& world = World();
    NetworkManager& manager = *world.manager->Get();
    // Each view's last and next state, reused as the views reuse theirs.
    std::vector<dynamic_array<uint8_t>> previous;
    std::vector<dynamic_array<uint8_t>> next;
    for (int i = 0; i < kViews; ++i)
    {
        previous.emplace_back(kMemNetwork);
        next.emplace_back(kMemNetwork);
    }
    BitStream stream;
    float step = 0.0f;
    double tickTime = 0.0, packerTime = 0.0;
    // Sends of earlier runs are already in the count and must come off at the end.
    const size_t sendsBefore = world.peer->sendCount;
    for (auto _ : state)
    {
        // x goes 1, 2, 3 and so on, far beyond the packer's 0.00001 step, so the position differs
        // from tick to tick while rotation and scale stay put. Moving the transforms is not timed.
        step += 1.0f;
        for (Transform* transform : world.transforms)
            transform->SetLocalPosition(Vector3f(step, 0.0f, 0.0f));
        tickTime += TimeBlock(
            [&]
            {
                // The services' time stands still unless moved here; a whole second makes the next
                // state update due.
                world.services.now += 1.0;
                manager.NetworkUpdate();
            });
        world.peer->sent.clear();
        packerTime += TimeBlock(
            [&]
            {
                for (int i = 0; i < kViews; ++i)
                {
                    Vector3f position(step, 0.0f, 0.0f);
                    Quaternionf rotation = Quaternionf::identity;
                    Vector3f scale(1.0f, 1.0f, 1.0f);
                    // After the last iteration's swap this buffer holds the state from two
                    // iterations ago, which has to go before the packer fills it again.
                    next[i].clear();
                    stream.Reset();
                    NetworkValuePacker packer(stream, &next[i], previous[i].data(),
                                              static_cast<uint32_t>(previous[i].size()), false);
                    SerializeTransform(packer, position, rotation, scale);
                    benchmark::DoNotOptimize(packer.HasChanged());
                    // Exchanges the buffers without copying: what was just written becomes the
                    // baseline for the next iteration, and the old one is kept for reuse.
                    previous[i].swap(next[i]);
                }
            });
    }
    // The tick serves eight players while the packer codes each state once; 150 us against 100 us
    // would give the goal of 1.5.
    const double ratio = packerTime > 0.0 ? tickTime / packerTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(
        stderr,
        "state tick of %d changed views x %d players / bare packer over the same states: %.3f (goal 1.5; "
        "tick %.1f us, %.0f sends a tick)\n",
        kViews, kPlayers, ratio, tickTime * 1e6 / static_cast<double>(state.iterations()),
        static_cast<double>(world.peer->sendCount - sendsBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StateTickRatio)->Unit(benchmark::kMicrosecond);

void BM_RPCReceiveRatio(benchmark::State& state)
{
    constexpr int kBlock = 1000;
    ServerWorld& world = World();
    NetworkManager& manager = *world.manager->Get();
    BitStream payload;
    // The fields have to be in the order the receiver reads them: view ID, three bits, then the
    // arguments as Move takes them.
    world.receiverID.WritePacked(payload);
    // For the server alone: nothing is relayed.
    payload.WriteBits(0, 3);
    payload.WriteUInt32(3);
    payload.WriteFloat(0.5f);
    for (float value : {1.0f, 2.0f, 3.0f})
        payload.WriteFloat(value);
    NetRpcCall call;
    // Points into payload's buffer, so payload must stay alive and unwritten while call is in use.
    // The length is in bits, because the ID and the three bits need not end on a byte.
    call.payload = payload.GetData();
    call.bitCount = static_cast<uint32_t>(payload.GetNumberOfBitsUsed());
    call.sender = manager.GetPlayerTable().front().systemAddress;
    call.hasTimestamp = true;
    const std::string name = "Move";
    // Looked up once here, so the direct side has no search by name in its time; ReceiveRPC is
    // given the name.
    ScriptingMethodPtr method = world.receiver->FindMethodByName("Move");
    int32_t a = 3;
    float b = 0.5f;
    Vector3f c(1.0f, 2.0f, 3.0f);
    // The runtime takes value-type arguments as pointers to them, so a, b and c must outlive the
    // loop. They equal the payload's values.
    void* arguments[] = {&a, &b, &c};
    ScriptingObjectPtr instance = world.receiver->GetInstance();
    double receiveTime = 0.0, directTime = 0.0;
    for (auto _ : state)
    {
        receiveTime += TimeBlock(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                    manager.ReceiveRPC(name, call);
            });
        directTime += TimeBlock(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                {
                    ScriptingExceptionPtr exception = nullptr;
                    InvokeScriptingMethod(method->monoMethod, instance, arguments, &exception);
                    benchmark::DoNotOptimize(exception);
                }
            });
    }
    const double ratio = directTime > 0.0 ? receiveTime / directTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr,
                 "arriving (int, float, Vector3) call / direct invoke with prepared arguments: %.3f (goal 3; "
                 "receive %.1f ns)\n",
                 ratio, receiveTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock));
}
BENCHMARK(BM_RPCReceiveRatio)->Unit(benchmark::kMicrosecond);
} // namespace
