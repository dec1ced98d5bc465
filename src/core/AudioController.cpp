/*
 * Plays music and sound effects through two AudioSource players and keeps an on/off switch for
 * each. Awake finds the players and loads the switches from Prefs. The switch methods change a
 * flag and save it at once; ApplyMute carries the flags over to the players, on the next Update or
 * just before something is played.
 */
#include "core/AudioController.h"

#include "core/Master.h"
#include "platform/audio/Audio.h"
#include "platform/store/Prefs.h"

namespace hl {

namespace {
constexpr const char* kSoundKey = "isSoundOn";
constexpr const char* kMusicKey = "isBackgroundMusicOn";
constexpr const char* kSoundFolder = "Audios/Sounds/";
constexpr const char* kMusicFolder = "Audios/Musics/";

// Saves straight away, so a choice survives even if the process ends abruptly afterwards.
void StoreSwitch(const char* key, bool on) {
    Prefs::SetInt(key, on ? 1 : 0);
    Prefs::Save();
}
}  // namespace

void AudioController::Awake() {
    registry::PublishPersistentFillIfEmpty(Master::Audio, this);
    // If either player is unset, both are assigned again, so the two cannot end up sharing one
    // source. The object's first source becomes the music player and the second the effects
    // player.
    if (!audioSource_Background || !audioSource_OneShot) {
        auto sources = gameObject().GetComponents<AudioSource>();
        while (sources.size() < 2) sources.push_back(gameObject().AddComponent<AudioSource>());
        audioSource_Background = sources[0];
        audioSource_OneShot = sources[1];
    }
    // The flags must be read before they are applied, or the players would follow the defaults
    // until the next Update.
    ReadSetting();
    ApplyMute();
}

void AudioController::Update() { ApplyMute(); }

void AudioController::ApplyMute() {
    if (auto* music = audioSource_Background.Get()) music->mute = !isBackgroundMusicOn;
    if (auto* effects = audioSource_OneShot.Get()) effects->mute = !isSoundOn;
}

void AudioController::PlaySound(const std::string& soundName, float thisVolumne) {
    AudioSource* effects = audioSource_OneShot.Get();
    if (!effects) return;
    // The switch is applied by muting, so a sound played while off is silent, not skipped.
    ApplyMute();
    // Only exactly -1 selects the default volume, so 0 is passed on as a real volume.
    effects->PlayOneShot(kSoundFolder + soundName, thisVolumne == -1.0f ? volumne : thisVolumne);
}

void AudioController::StopSound() {
    if (auto* effects = audioSource_OneShot.Get()) effects->Stop();
}

void AudioController::PlayBackgroundMusic(const std::string& musicName, float thisVolumne,
                                          bool startAgainIfPlaying) {
    AudioSource* music = audioSource_Background.Get();
    if (!music) return;
    // Returns before anything is changed, so a new volume passed for the track already playing has
    // no effect.
    if (!startAgainIfPlaying && music->isPlaying() && music->clipName() == musicName) return;
    music->clip = kMusicFolder + musicName;
    music->loop = true;
    music->volume = thisVolumne == -1.0f ? volumne : thisVolumne;
    // Muted from its first sample when music is switched off.
    ApplyMute();
    music->Play();
}

void AudioController::StopBackgroundMusic() {
    if (auto* music = audioSource_Background.Get()) music->Stop();
}

void AudioController::TurnOnSound() {
    isSoundOn = true;
    StoreSwitch(kSoundKey, true);
}

void AudioController::TurnOffSound() {
    isSoundOn = false;
    StoreSwitch(kSoundKey, false);
}

void AudioController::TurnOnBackgroundMusic() {
    isBackgroundMusicOn = true;
    StoreSwitch(kMusicKey, true);
}

void AudioController::TurnOffBackgroundMusic() {
    isBackgroundMusicOn = false;
    StoreSwitch(kMusicKey, false);
}

void AudioController::ToggleSound() { isSoundOn ? TurnOffSound() : TurnOnSound(); }

void AudioController::ToggleBackgroundMusic() {
    isBackgroundMusicOn ? TurnOffBackgroundMusic() : TurnOnBackgroundMusic();
}

void AudioController::ReadSetting() {
    // An absent key reads as 1 and so as on; a stored value other than 1 counts as off.
    isSoundOn = Prefs::GetInt(kSoundKey, 1) == 1;
    isBackgroundMusicOn = Prefs::GetInt(kMusicKey, 1) == 1;
}

}  // namespace hl
