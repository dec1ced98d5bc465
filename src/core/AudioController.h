#pragma once
#include <string>

#include "platform/scene/GameObject.h"

namespace hl {

class AudioSource;

// Sound effects (overlapping one-shots) and one looping music track, with persisted switches.
// The switches take effect by muting the two players every frame, so switching music back on
// resumes it where it has got to. Lives for the whole process (fills Master::Audio if empty).
class AudioController : public Component {
  public:
    // Unset players are taken from the first two AudioSources of the object (added if missing).
    Ref<AudioSource> audioSource_Background;
    Ref<AudioSource> audioSource_OneShot;
    float volumne = 1.0f;
    bool isSoundOn = true;
    bool isBackgroundMusicOn = true;

    // A volume of -1 means `volumne`. Missing clips are ignored.
    void PlaySound(const std::string& soundName, float thisVolumne = -1.0f);
    void StopSound();
    // Does nothing when that track is already playing, unless startAgainIfPlaying.
    void PlayBackgroundMusic(const std::string& musicName, float thisVolumne = -1.0f,
                             bool startAgainIfPlaying = false);
    void StopBackgroundMusic();
    void TurnOnSound();
    void TurnOffSound();
    void TurnOnBackgroundMusic();
    void TurnOffBackgroundMusic();
    void ToggleSound();
    void ToggleBackgroundMusic();
    // Reads "isSoundOn" and "isBackgroundMusicOn" (absent means on).
    void ReadSetting();

    void Awake() override;
    void Update() override;

  private:
    void ApplyMute();
};

// Registers AudioSource, AudioController and EffectController (AudioEffectComponents.cpp).
void RegisterAudioEffectComponents();

}  // namespace hl
