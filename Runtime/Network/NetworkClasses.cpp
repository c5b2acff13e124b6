/*
 * Makes the engine's class table build network managers and network views from this module's
 * classes, through an install function that the subsystem row carries along with the row it
 * depends on.
 */
#include "Runtime/Network/NetworkClasses.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Player/PlayerClasses.h"

void InstallNetworkClasses()
{
    InstallClassImplementation(ClassID::NetworkManager, LabelConstructedClass<NetworkManager>());
    InstallClassImplementation(ClassID::NetworkView, LabelConstructedClass<NetworkView>());
}

namespace
{
// The manager reads the time manager's clock and the input manager's quit request.
constexpr const EngineSubsystem* kNetworkSubsystemNeeds[] = {&kPlayerManagersSubsystem};
} // namespace

// Constant initialization makes the row complete before any dynamic initializer can read it.
constinit const EngineSubsystem kNetworkSubsystem = {
    .name = "Legacy networking", .needs = kNetworkSubsystemNeeds, .install = &InstallNetworkClasses};
