// The radio button of both game modes: it steps through the stations of carMusicsList and
// an off position after the last. The game's own play and stop (getting in and out, the end
// of a mission) leave the position and the icon alone.
#include "engine/log/Log.h"
#include "game/modes/GameModeManager.h"

#include <cstddef>

namespace game {

void GameModeManager::ChangeCarMusic() {
  const int stations = static_cast<int>(carMusicsList.size());
  engine::AudioSource* radio = carMusicAudioSource.Get();
  if (stations == 0) {
    // There is no clip 0 to fall back to: the button changes nothing.
    engine::Log::Warning("The car radio has no stations: the radio button does nothing");
    return;
  }
  ++carMusic;
  if (carMusic == stations) {
    // Off: the source keeps its last clip.
    if (radio) radio->Stop();
    if (engine::Image* image = carMusicBtnImage.Get()) image->SetSprite(musicMuteSprite);
    return;
  }
  if (carMusic > stations) {
    carMusic = 0;
    if (radio) radio->Play();
    ResetCarMusicIcon();
  }
  if (radio) {
    radio->SetClip(carMusicsList[static_cast<std::size_t>(carMusic)]);
    radio->Play();
  }
}

void GameModeManager::ResetCarMusicIcon() {
  if (engine::Image* image = carMusicBtnImage.Get()) image->SetSprite(musicUnMuteSprite);
}

}  // namespace game
