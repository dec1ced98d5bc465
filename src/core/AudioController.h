#pragma once
#include <string>

#include "platform/GameObject.h"

namespace hl {

class AudioSource;

// Sound effects (overlapping one-shots) and one looping music track, with persisted switches.
class AudioController : public Component {
public:
    Ref<AudioSource> audioSource_Background;
    Ref<AudioSource> audioSource_OneShot;
    float volumne = 1.0f;
    bool isSoundOn = true;
    bool isBackgroundMusicOn = true;

    void PlaySound(const std::string& soundName, float thisVolumne = -1.0f);
    void StopSound();
    void PlayBackgroundMusic(const std::string& musicName, float thisVolumne = -1.0f,
                             bool startAgainIfPlaying = false);
    void StopBackgroundMusic();
    void TurnOnSound();
    void TurnOffSound();
    void TurnOnBackgroundMusic();
    void TurnOffBackgroundMusic();
    void ToggleSound();
    void ToggleBackgroundMusic();
    void ReadSetting();

    void Awake() override;
    void Update() override;
};

}  // namespace hl
