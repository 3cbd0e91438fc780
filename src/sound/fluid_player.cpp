#include "sound/fluid_player.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace quorvath {
namespace {

// FluidSynth and the sound libraries it pulls in (some thirty, each with its
// own start-up code) are loaded by the music's loader thread, not by the
// program's start: a program linked to them takes visibly longer to put its
// first window up. Every call goes through this table.
static_assert(FLUIDSYNTH_VERSION_MAJOR == 2, "libfluidsynth.so.3 is FluidSynth 2's library");
constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";
constexpr const char* kAlsaLibrary = "libasound.so.2";

// clang-format off
#define QUORVATH_FLUID_CALLS(X)                                                               \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr)                     \
  X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)     \
  X(fluid_synth_process) X(fluid_synth_all_sounds_off) X(fluid_synth_add_sfloader)            \
  X(new_fluid_defsfloader) X(fluid_sfloader_set_callbacks) X(new_fluid_audio_driver2)         \
  X(delete_fluid_audio_driver) X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add) \
  X(fluid_player_play) X(fluid_player_stop) X(fluid_player_get_status) X(fluid_set_log_function)
// clang-format on

struct FluidApi {
#define QUORVATH_FLUID_POINTER(name) decltype(&::name) name = nullptr;
  QUORVATH_FLUID_CALLS(QUORVATH_FLUID_POINTER)
#undef QUORVATH_FLUID_POINTER
  // The C library's own name, like the calls above.
  // NOLINTNEXTLINE(readability-identifier-naming)
  decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler = nullptr;
};

// Loads the library once for the whole program (it stays loaded); null
// when it or one of its calls is missing: the music is silent then.
const FluidApi* LoadFluid() {
  static const FluidApi* const api = []() -> const FluidApi* {
    void* fluid = dlopen(kFluidSynthLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!fluid) return nullptr;
    static FluidApi table;
    bool complete = true;
#define QUORVATH_FLUID_LOOKUP(name)                                         \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(fluid, #name)); \
  complete = complete && table.name;
    QUORVATH_FLUID_CALLS(QUORVATH_FLUID_LOOKUP)
#undef QUORVATH_FLUID_LOOKUP
    if (!complete) return nullptr;
    // Already in memory as FluidSynth's own; only its stderr is hushed.
    if (void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL)) {
      table.snd_lib_error_set_handler = reinterpret_cast<decltype(table.snd_lib_error_set_handler)>(
          dlsym(alsa, "snd_lib_error_set_handler"));
    }
    return &table;
  }();
  return api;
}
#undef QUORVATH_FLUID_CALLS

constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr const char* kFallbackSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Music never talks to the player: FluidSynth's own complaints (no sound
// server, a bad file) go nowhere.
void Quiet(int, const char*, void*) {}

void SilenceFluidSynthLog(const FluidApi& fl) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fl.fluid_set_log_function(level, Quiet, nullptr);
  }
}

// When there is no sound card, the ALSA library says so on stderr by itself,
// below FluidSynth's log; the game plays on in silence without a word.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The SoundFont is read through these, not FluidSynth's own file calls, so a
// game that leaves while it is still loading need not wait for the rest of
// the file: once `cancel` is set every read fails and FluidSynth gives the
// load up as it would a damaged file. FluidSynth hands the open call nothing
// but the name; the loader thread's own flag reaches it through
// `tLoaderCancel`, set on that thread around the load. FluidSynth tries its
// own reader too when ours fails, so the name it is given carries a mark no
// real file name starts with: only ours can open it, and a cancelled load
// is not read again in full.
thread_local const std::atomic<bool>* tLoaderCancel = nullptr;
constexpr char kSoundFontMark = '\x01';

struct SoundFontFile {
  std::FILE* file;
  const std::atomic<bool>* cancel;
};

void* OpenSoundFont(const char* name) {
  if (name[0] != kSoundFontMark || !tLoaderCancel) return nullptr;
  std::FILE* file = std::fopen(name + 1, "rb");
  if (!file) return nullptr;
  return new SoundFontFile{file, tLoaderCancel};
}

int ReadSoundFont(void* buf, fluid_long_long_t count, void* handle) {
  auto* sf = static_cast<SoundFontFile*>(handle);
  if (sf->cancel && sf->cancel->load(std::memory_order_relaxed)) return FLUID_FAILED;
  if (count <= 0) return FLUID_OK;
  const auto size = static_cast<std::size_t>(count);
  return std::fread(buf, 1, size, sf->file) == size ? FLUID_OK : FLUID_FAILED;
}

int SeekSoundFont(void* handle, fluid_long_long_t offset, int origin) {
  auto* sf = static_cast<SoundFontFile*>(handle);
  if (sf->cancel && sf->cancel->load(std::memory_order_relaxed)) return FLUID_FAILED;
  return std::fseek(sf->file, static_cast<long>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellSoundFont(void* handle) {
  return std::ftell(static_cast<SoundFontFile*>(handle)->file);
}

int CloseSoundFont(void* handle) {
  auto* sf = static_cast<SoundFontFile*>(handle);
  const bool closed = std::fclose(sf->file) == 0;
  delete sf;
  return closed ? FLUID_OK : FLUID_FAILED;
}

// FluidSynth's usual SoundFont reader, reading through the calls above.
void ReadSoundFontsCancellably(const FluidApi& fl, fluid_synth_t* synth, fluid_settings_t* settings) {
  fluid_sfloader_t* loader = fl.new_fluid_defsfloader(settings);
  if (!loader) return;
  fl.fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont,
                                  CloseSoundFont);
  // The synthesizer owns the reader from here and frees it with itself.
  fl.fluid_synth_add_sfloader(synth, loader);
}

// What FluidSynth itself asks of a MIDI file before it takes it: the
// header chunk's name at the very start.
bool IsMidiFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::array<char, 4> head{};
  const bool midi = std::fread(head.data(), 1, head.size(), file) == head.size() &&
                    std::string_view(head.data(), head.size()) == "MThd";
  std::fclose(file);
  return midi;
}

}  // namespace

std::filesystem::path DefaultSoundFont() {
  if (IsFile(kDefaultSoundFont)) return kDefaultSoundFont;
  if (IsFile(kFallbackSoundFont)) return kFallbackSoundFont;
  return {};
}

// The synthesizer, its sound output and the tune now open. The sound device
// renders on a thread of its own and the tune moves on inside that
// rendering, so every touch of the tune and every rendered block happen
// under one lock: FluidSynth must never let go of a tune while it renders it.
//
// Loading the SoundFont and opening the sound device take longer than the
// rest of the start-up together, so they happen on a loader thread: the
// title window comes up at once, and a tune asked for before the loader is
// done waits (opened and played, or not) and starts the moment it is. A
// game that leaves meanwhile cancels the load rather than sit it out.
struct FluidPlayer::Engine {
  const FluidApi* fl = nullptr;  // set with synth: no call is made before
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  fluid_player_t* player = nullptr;
  std::string path;  // the open tune's file, to start it over
  std::mutex lock;
  std::thread loader;
  bool ready = false;               // the loader is done: synth and driver are set
  bool pendingPlay = false;         // not ready yet, and the open tune is to play
  std::atomic<bool> cancel{false};  // the player is going: the loader stops short

  Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() {
    cancel = true;
    WaitUntilReady();
    // The sound device goes first, so nothing renders while the rest goes.
    if (driver) fl->delete_fluid_audio_driver(driver);
    DropTune();
    if (synth) fl->delete_fluid_synth(synth);
    if (settings) fl->delete_fluid_settings(settings);
  }

  // Renders `frames` frames into the two channels, reverb and chorus mixed
  // in. Called with the lock held.
  void Process(int frames, float* left, float* right) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    float* dry[2] = {left, right};
    float* effects[4] = {left, right, left, right};
    if (synth) fl->fluid_synth_process(synth, frames, 4, effects, 2, dry);
  }

  static int DriverCallback(void* data, int frames, int, float*[], int outputs, float* out[]) {
    if (outputs < 2) return FLUID_FAILED;
    auto* engine = static_cast<Engine*>(data);
    const std::lock_guard guard(engine->lock);
    engine->Process(frames, out[0], out[1]);
    return FLUID_OK;
  }

  // A fresh FluidSynth player for the open file, playing from its first tick.
  // Called with the lock held.
  bool LoadTune() {
    if (!synth) return false;
    player = fl->new_fluid_player(synth);
    if (!player) return false;
    if (fl->fluid_player_add(player, path.c_str()) != FLUID_OK) {
      DropTune();
      return false;
    }
    return true;
  }

  // Called with the lock held (or with no sound device left).
  void DropTune() {
    if (!player) return;
    fl->fluid_player_stop(player);
    fl->delete_fluid_player(player);
    player = nullptr;
    SilenceNotes();
  }

  void WaitUntilReady() {
    if (loader.joinable()) loader.join();
  }

  // Called with the lock held, once ready: the tune asked for meanwhile.
  void StartPending() {
    if (path.empty()) return;
    if (LoadTune() && pendingPlay) fl->fluid_player_play(player);
    if (!player) path.clear();
    pendingPlay = false;
  }

  // Cuts every sounding note at once, so a tune stopped in the middle of a
  // held chord does not leave it ringing under the next screen.
  void SilenceNotes() const { fl->fluid_synth_all_sounds_off(synth, -1); }
};

FluidPlayer::FluidPlayer(Options options) : options_(std::move(options)) {}

FluidPlayer::~FluidPlayer() = default;

FluidPlayer::Engine& FluidPlayer::Started() {
  if (engine_) return *engine_;
  engine_ = std::make_unique<Engine>();
  Engine* engine = engine_.get();
  engine->loader = std::thread([engine, options = options_] {
    // Nothing but the loader touches the synthesizer until `ready`; the
    // sound device's callback only renders it, under the lock.
    const FluidApi* api = LoadFluid();
    if (!api) {
      // No FluidSynth on this machine: every tune is silence.
      const std::lock_guard guard(engine->lock);
      engine->ready = true;
      engine->path.clear();
      engine->pendingPlay = false;
      return;
    }
    const FluidApi& fl = *api;
    SilenceFluidSynthLog(fl);
    fluid_settings_t* settings = fl.new_fluid_settings();
    // The tune's clock is the count of samples rendered, whoever renders
    // them: the sound device, or Render when there is none.
    fl.fluid_settings_setstr(settings, "player.timing-source", "sample");
    // Pinning a 140 MB SoundFont in memory needs a privilege the game does
    // not have; asking only earns a warning.
    fl.fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = fl.new_fluid_synth(settings);
    const std::filesystem::path soundFont =
        options.soundFont.empty() ? DefaultSoundFont() : options.soundFont;
    // Without a SoundFont every tune is silence, which is all the game asks.
    if (synth && !soundFont.empty() && !engine->cancel) {
      ReadSoundFontsCancellably(fl, synth, settings);
      tLoaderCancel = &engine->cancel;
      fl.fluid_synth_sfload(synth, (kSoundFontMark + soundFont.string()).c_str(), 1);
      tLoaderCancel = nullptr;
    }
    {
      const std::lock_guard guard(engine->lock);
      engine->fl = api;
      engine->settings = settings;
      engine->synth = synth;
    }
    fluid_audio_driver_t* driver = nullptr;
    if (synth && options.audioDriver && !engine->cancel) {
      if (fl.snd_lib_error_set_handler) fl.snd_lib_error_set_handler(QuietAlsa);
      for (const char* name : {"pulseaudio", "alsa"}) {
        fl.fluid_settings_setstr(settings, "audio.driver", name);
        driver = fl.new_fluid_audio_driver2(settings, &Engine::DriverCallback, engine);
        if (driver) break;
      }
    }
    const std::lock_guard guard(engine->lock);
    engine->driver = driver;
    engine->ready = true;
    engine->StartPending();
  });
  return *engine_;
}

void FluidPlayer::Stop() {
  if (!engine_) return;
  const std::lock_guard guard(engine_->lock);
  engine_->pendingPlay = false;
  if (!engine_->player) return;
  engine_->fl->fluid_player_stop(engine_->player);
  engine_->SilenceNotes();
}

void FluidPlayer::Close() {
  if (!engine_) return;
  const std::lock_guard guard(engine_->lock);
  engine_->DropTune();
  engine_->path.clear();
  engine_->pendingPlay = false;
}

bool FluidPlayer::Open(const std::string& path) {
  Close();
  // FluidSynth takes any name and only finds out while playing that it was
  // no tune at all; look at the file first.
  if (!IsMidiFile(path)) return false;
  Engine& engine = Started();
  const std::lock_guard guard(engine.lock);
  engine.path = path;
  if (!engine.ready) return true;  // opened the moment the loader is done
  if (engine.LoadTune()) return true;
  engine.path.clear();
  return false;
}

void FluidPlayer::Play() {
  if (!engine_) return;
  const std::lock_guard guard(engine_->lock);
  if (engine_->player) {
    engine_->fl->fluid_player_play(engine_->player);
  } else if (!engine_->ready && !engine_->path.empty()) {
    engine_->pendingPlay = true;
  }
}

void FluidPlayer::PlayFromStart() {
  if (!engine_) return;
  const std::lock_guard guard(engine_->lock);
  if (!engine_->ready) {
    engine_->pendingPlay = !engine_->path.empty();
    return;
  }
  if (!engine_->player) return;
  // FluidSynth's own way back, a seek to tick 0, skips the notes that start
  // on tick 0 when the tune was stopped part way: the opening chord would be
  // lost. A fresh player on the same file starts the tune whole.
  engine_->DropTune();
  if (engine_->LoadTune()) engine_->fl->fluid_player_play(engine_->player);
}

bool FluidPlayer::IsStopped() const {
  if (!engine_) return false;
  const std::lock_guard guard(engine_->lock);
  return engine_->player && engine_->fl->fluid_player_get_status(engine_->player) == FLUID_PLAYER_DONE;
}

std::vector<float> FluidPlayer::Render(int frames) {
  std::vector<float> samples(frames > 0 ? static_cast<std::size_t>(frames) * 2 : 0, 0.0f);
  if (samples.empty() || !engine_) return samples;
  engine_->WaitUntilReady();
  if (engine_->driver) return samples;
  std::vector<float> left(samples.size() / 2);
  std::vector<float> right(samples.size() / 2);
  {
    const std::lock_guard guard(engine_->lock);
    engine_->Process(frames, left.data(), right.data());
  }
  for (std::size_t i = 0; i < left.size(); ++i) {
    samples[2 * i] = left[i];
    samples[2 * i + 1] = right[i];
  }
  return samples;
}

bool FluidPlayer::HasAudioDriver() const {
  if (!engine_) return false;
  engine_->WaitUntilReady();
  return engine_->driver != nullptr;
}

}  // namespace quorvath
