// The speaker through SDL audio: the square wave plays on the audio device's own thread
// while a tone sounds, and the device rests between tones. Without an audio device the
// speaker stays silent.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/window/square_wave.h"

namespace txr {

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the audio device once; false (and silence from then on) when there is none.
  bool open();
  void startTone(std::uint16_t divisor);
  void stopTone();

 private:
  static void fillAudio(void* speaker, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  std::optional<SquareWave> wave_;
};

}  // namespace txr
