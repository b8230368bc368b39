// Sound actions: free sounds and musics ("PlaySound", "PlayMusic") and the 16 sound and 16 music channels
// (play, stop, pause, play again by channel number).
#include <filesystem>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "motion/Son.h"
#include "platform/Clock.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace {
const char* const kInvalidSoundChannel = "Canal invalide pour jouer le son";
const char* const kInvalidMusicChannel = "Canal invalide pour jouer la musique";

// The channel number in parameter k, truncated toward zero; -1 when it is missing or outside 0 to 15, after
// filing the error report of the channel kind.
int Channel(const ActionCall& call, int k, const char* invalidMessage) {
    const int n = ToIntField(call.EvalParam(k));
    if (n < 0 || n >= SceneIG::kChannels) {
        ReportFallback(Mistake::BadChannel, [&] { return "channel " + std::to_string(n) + " is outside 0 to 15"; });
        // Kind 1: reported by an action.
        call.scene->data.errorReport.Add(invalidMessage, "", "", call.call.event, 1);
        return -1;
    }
    return n;
}

// A sound or music that could not start (no file, or one that does not decode) stays silent.
template <class T> void CheckStarted(const T& playing) {
    if (!playing.IsStopped())
        return;
    if (!ActiveFallbackWatcher())
        return;
    // Looked up, not opened: opening a named pipe would wait for a writer.
    std::error_code error;
    const bool exists = std::filesystem::exists(playing.fichier, error);
    ReportFallback(exists ? Mistake::UndecodableSound : MissingFileCode(playing.fichier, Mistake::MissingSound), [&] {
        return "\"" + playing.fichier +
               (exists ? "\" does not decode: it is silent" : "\" opens nothing: it is silent");
    });
}

// Puts a new sound or music on a channel. The one it replaces is stopped first, then handed over to be
// destroyed (it is no longer playing, so that happens at once).
template <class T, size_t N>
void ReplaceOnChannel(std::array<std::unique_ptr<T>, N>& channels, int n, const std::string& file) {
    std::unique_ptr<T>& slot = channels[static_cast<size_t>(n)];
    if (slot) {
        slot->Stop();
        AdoptOrphan(std::move(slot));
    }
    slot = std::make_unique<T>(file);
    CheckStarted(*slot);
}

enum class ChannelCommand { Stop, Pause, Play };

template <class T> void Command(T* playing, ChannelCommand command) {
    if (!playing)
        return; // a channel that holds nothing is left alone
    switch (command) {
    case ChannelCommand::Stop:
        playing->Stop();
        break;
    case ChannelCommand::Pause:
        playing->Pause();
        break;
    case ChannelCommand::Play:
        playing->Play();
        break;
    }
}

void SoundChannelCommand(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled,
                         ChannelCommand command) {
    const ActionCall call(scene, selection, compiled);
    const int n = Channel(call, 0, kInvalidSoundChannel);
    if (n >= 0)
        Command(scene->soundChannels[static_cast<size_t>(n)].get(), command);
}

void MusicChannelCommand(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled,
                         ChannelCommand command) {
    const ActionCall call(scene, selection, compiled);
    const int n = Channel(call, 0, kInvalidMusicChannel);
    if (n >= 0)
        Command(scene->musicChannels[static_cast<size_t>(n)].get(), command);
}

void CallPlaySound(const EventContext& ctx, std::vector<int>* selection, const CompiledAction& compiled) {
    if (ctx.scene)
        ActPlaySound(ctx.scene, selection, compiled, ctx.timeCorrection);
}

const ActionEntry kMusicActions[] = {
    {"PlaySound", CallPlaySound, {pk::SoundFile}, "play a sound once"},
    {"PlayMusic", CallUsual<ActPlayMusic>, {pk::SoundFile}, "play a music once, streamed"},
    {"PlaySoundCanal",
     CallUsual<ActPlaySoundCanal>,
     {pk::SoundFile, pk::Channel},
     "play a sound on a channel, replacing what it played"},
    {"StopSoundCanal", CallUsual<ActStopSoundCanal>, {pk::Channel}, "stop the channel's sound"},
    {"PauseSoundCanal", CallUsual<ActPauseSoundCanal>, {pk::Channel}, "pause the channel's sound"},
    {"RePlaySoundCanal",
     CallUsual<ActRePlaySoundCanal>,
     {pk::Channel},
     "play the channel's sound again (resumes after a pause)"},
    {"PlayMusicCanal",
     CallUsual<ActPlayMusicCanal>,
     {pk::SoundFile, pk::Channel},
     "play a music on a channel, replacing what it played"},
    {"StopMusicCanal", CallUsual<ActStopMusicCanal>, {pk::Channel}, "stop the channel's music"},
    {"PauseMusicCanal", CallUsual<ActPauseMusicCanal>, {pk::Channel}, "pause the channel's music"},
    {"RePlayMusicCanal",
     CallUsual<ActRePlayMusicCanal>,
     {pk::Channel},
     "play the channel's music again (resumes after a pause)"},
};
} // namespace

void ActPlaySound(SceneIG* scene, std::vector<int>*, const CompiledAction& compiled, float* timeCorrection) {
    const std::string& file = compiled.Text(0);
    // The time spent loading is taken off the next frame, so objects do not jump by it. Measured on the game's
    // time, which only frames move, it is nothing: the wall-clock time the decoding blocked for is kept out of
    // the frame by the window that measures frames, so a recording's frame times replay it exactly.
    const Clock loading;
    scene->sounds.push_back(std::make_unique<Son>(file));
    CheckStarted(*scene->sounds.back());
    if (timeCorrection)
        *timeCorrection = loading.GetElapsedTime();
}

void ActPlayMusic(SceneIG* scene, std::vector<int>*, const CompiledAction& compiled) {
    scene->musics.push_back(std::make_unique<Music>(compiled.Text(0)));
    CheckStarted(*scene->musics.back());
}

void ActPlaySoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const int n = Channel(call, 1, kInvalidSoundChannel);
    if (n >= 0)
        ReplaceOnChannel(scene->soundChannels, n, compiled.Text(0));
}

void ActStopSoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SoundChannelCommand(scene, selection, compiled, ChannelCommand::Stop);
}

void ActPauseSoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SoundChannelCommand(scene, selection, compiled, ChannelCommand::Pause);
}

void ActRePlaySoundCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    SoundChannelCommand(scene, selection, compiled, ChannelCommand::Play);
}

void ActPlayMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const int n = Channel(call, 1, kInvalidMusicChannel);
    if (n >= 0)
        ReplaceOnChannel(scene->musicChannels, n, compiled.Text(0));
}

void ActStopMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    MusicChannelCommand(scene, selection, compiled, ChannelCommand::Stop);
}

void ActPauseMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    MusicChannelCommand(scene, selection, compiled, ChannelCommand::Pause);
}

void ActRePlayMusicCanal(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    MusicChannelCommand(scene, selection, compiled, ChannelCommand::Play);
}

ActionTable MusicActionTable() {
    return MakeActionTable(kMusicActions);
}
