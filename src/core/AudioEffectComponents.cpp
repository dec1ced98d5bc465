#include "core/AudioController.h"
#include "core/EffectController.h"
#include "platform/audio/Audio.h"
#include "platform/scene/ComponentRegistry.h"

namespace hl {

// Registers the audio player, the audio service and the screen-effects service with the component
// registry, so scenes and templates can name them.
void RegisterAudioEffectComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    r.Register<AudioController>("AudioController").Field("volumne", &AudioController::volumne);
    r.Register<EffectController>("EffectController")
        .Field("shakeAmount", &EffectController::shakeAmount)
        .Field("shakeDecreaseFactor", &EffectController::shakeDecreaseFactor)
        .Field("cameraGetShake", &EffectController::cameraGetShake);
}

}  // namespace hl
