#pragma once

// The engine classes the audio bindings convert wrappers to.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Mono/ScriptingBindings.h"
