// The wave is changed only with the device locked, so the audio thread never sees a tone
// half set.
#include "platform/window/sdl_speaker.h"

#include <alsa/asoundlib.h>

#include <span>

namespace txr {
namespace {

constexpr int preferredSampleRate = 48000;
constexpr Uint16 bufferSamples = 512;

// ALSA writes its complaints about a missing sound card to standard error; without a card
// the speaker is simply silent.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  snd_lib_error_set_handler(&ignoreAlsaMessage);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = preferredSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = bufferSamples;
  wanted.callback = &SdlSpeaker::fillAudio;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  wave_.emplace(obtained.freq);
  return true;
}

void SdlSpeaker::startTone(std::uint16_t divisor) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  wave_->start(divisor);
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::stopTone() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  wave_->stop();
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 1);
}

void SdlSpeaker::fillAudio(void* speaker, Uint8* stream, int length) {
  auto& self = *static_cast<SdlSpeaker*>(speaker);
  self.wave_->fill(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2));
}

}  // namespace txr
