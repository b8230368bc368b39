// Bad image and sound files in a game played end to end by `ludovant-tool run`: missing, corrupt, cut short, an
// image whose header declares 20000 x 20000 pixels, a WAV whose header declares 2 GB of samples, sound headers
// laid out as no decoder expects, and files that fit no budget of the whole game. Images fall back to the default
// image with a log line, sounds stay silent with a line on the error stream; the game plays on, and none of these
// files makes the player allocate what they declare.
#include <gtest/gtest.h>

#include <crypto++/filters.h>
#include <crypto++/zlib.h>

#include <sys/stat.h>

#include <map>

#include "motion/sound_files.h"
#include "robustness/RobustnessSupport.h"

using evtest::A;
using evtest::MakeEvent;

namespace {

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

// A valid black 1-bit greyscale PNG: 20000 x 20000 is 50 MB of rows that compress to about 50 KB.
std::string BlackPng(uint32_t side) {
    std::string rows;
    rows.reserve(static_cast<size_t>(side) * (1 + (side + 7) / 8));
    for (uint32_t y = 0; y < side; ++y) {
        rows += '\0'; // no filter
        rows.append((side + 7) / 8, '\0');
    }
    std::string compressed;
    CryptoPP::StringSource(rows, true, new CryptoPP::ZlibCompressor(new CryptoPP::StringSink(compressed)));
    const std::string header = Be32(side) + Be32(side) + std::string("\x01\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", compressed) + Chunk("IEND", "");
}

std::string Le16(uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A mono 16-bit WAV holding `bytes` bytes of samples whose data chunk declares `declared` bytes.
std::string Wav(uint32_t bytes, uint32_t declared) {
    return "RIFF" + Le32(36 + declared) + "WAVEfmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(22050) +
           Le32(44100) + std::string("\x02\x00\x10\x00", 4) + "data" + Le32(declared) + std::string(bytes, '\0');
}

// The peak memory of a run that allocated none of what its files declare: the demo's order, far from gigabytes.
void ExpectModestPeak(const robust::PeakWatch& peak) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peak.peakKb, 700u * 1024) << peak.peakKb;
#else
    EXPECT_LT(peak.peakKb, 250u * 1024) << peak.peakKb;
#endif
}

TEST(BadResources, ImagesFallBackSoundsStaySilentAndTheGamePlaysOn) {
    const std::string dir = robust::GameDir();
    const std::string fixtures = std::string(LUDOVANT_FIXTURES) + "/scene/";
    const std::string green = ReadWholeFile(fixtures + "green.png");
    WriteWholeFile(dir + "/abimee.png", "\x89PNG\r\n\x1a\n ceci n'est pas une image");
    WriteWholeFile(dir + "/coupee.png", green.substr(0, green.size() / 2));
    WriteWholeFile(dir + "/geante.png", BlackPng(20000));
    WriteWholeFile(dir + "/abime.wav", "RIFF, mais pas un son");
    WriteWholeFile(dir + "/menteur.wav", Wav(44100, 0x7ffffff0));
    WriteWholeFile(dir + "/coupe.wav", Wav(22050, 22050 + 2000));

    Game game = robust::OneSceneGame(
        {robust::Kind("a", "absente"), robust::Kind("b", "abimee"), robust::Kind("c", "coupee"),
         robust::Kind("d", "geante"), robust::Kind("e", "inconnue")},
        {robust::Placed("a", 0, 0), robust::Placed("b", 10, 0), robust::Placed("c", 20, 0), robust::Placed("d", 30, 0),
         robust::Placed("e", 40, 0)},
        {MakeEvent("AND", {},
                   {A{"PlaySound", {"absent.wav"}}, A{"PlaySound", {"abime.wav"}}, A{"PlaySound", {"menteur.wav"}},
                    A{"PlaySound", {"coupe.wav"}}, A{"PlayMusic", {"menteur.wav"}}, A{"PlayMusic", {"absent.ogg"}},
                    A{"PlaySoundCanal", {"3", "menteur.wav"}}, A{"PlayMusicCanal", {"4", "abime.wav"}}})});
    game.nomsImages = {"absente", "abimee", "coupee", "geante"};
    game.fichiersImages = {"absente.png", "abimee.png", "coupee.png", "geante.png"};
    robust::WriteGame(dir, game, "dev.xml");

    robust::PeakWatch peak{"ludovant-tool"};
    const ProcessResult r =
        RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "3", "--dump-state", "-"}, dir,
                   {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}}, 120, robust::WatchPeak, &peak);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* image : {"absente", "abimee", "coupee", "geante"}) {
        const std::string line = std::string("Chargement images : N'a pas pu charger le fichier ") + image +
                                 ".png pour l'image nommé " + image + "\n";
        EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err; // the log: the dump has standard output
    }
    EXPECT_NE(r.err.find("Erreur reportée : L'image \"inconnue\" pour l'objet nommé \"e\" n'a pas pu être trouvée."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\"frame\": 3"), std::string::npos);
    EXPECT_NE(r.err.find("far more than its"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("fewer samples than its header declares"), std::string::npos) << r.err;
    // Neither the 1.6 GB image nor the 4 GB of samples were allocated.
    ExpectModestPeak(peak);
}

// Names of things that are not regular files: a folder, a named pipe nobody writes to, an endless device. Each is
// refused at once (the FLAC decoder waited for ever on a folder, and opening the pipe waited for a writer).
TEST(BadResources, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::string dir = robust::GameDir();
    ASSERT_EQ(mkdir((dir + "/sons").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "/tube.wav").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir + "/tube.png").c_str(), 0644), 0);
    Game game = robust::OneSceneGame(
        {robust::Kind("a", "dossier"), robust::Kind("b", "tube"), robust::Kind("c", "zero")},
        {robust::Placed("a", 0, 0), robust::Placed("b", 10, 0), robust::Placed("c", 20, 0)},
        {MakeEvent("AND", {},
                   {A{"PlaySound", {"sons"}}, A{"PlaySound", {"."}}, A{"PlaySound", {"tube.wav"}},
                    A{"PlayMusic", {"sons"}}, A{"PlayMusic", {"/dev/zero"}}, A{"PlaySoundCanal", {"1", "/dev/zero"}},
                    A{"PlayMusicCanal", {"2", "tube.wav"}}})});
    game.nomsImages = {"dossier", "tube", "zero"};
    game.fichiersImages = {"sons", "tube.png", "/dev/zero"};
    robust::WriteGame(dir, game, "dev.xml");

    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "3"}, dir,
                                       {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}}, 60);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* file : {"sons", "tube.png", "/dev/zero"})
        EXPECT_NE(r.out.find(std::string("N'a pas pu charger le fichier ") + file + " pour"), std::string::npos)
            << file;
    for (const char* file : {"sons", ".", "tube.wav", "/dev/zero"})
        EXPECT_NE(r.err.find(std::string("Failed to load sound file \"") + file + "\" (it is not a regular file)"),
                  std::string::npos)
            << file << "\n"
            << r.err;
    // Watching for fallbacks looks the files up without opening them either.
    const ProcessResult strict = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "3", "--strict"}, dir,
                                            {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}}, 60);
    ASSERT_FALSE(strict.timedOut);
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("(loading): undecodable-image: image dossier"), std::string::npos) << strict.err;
}

// How many times `text` holds `part`.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::string RiffChunk(const std::string& id, const std::string& body) {
    return id + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string RiffWave(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// A fmt chunk's body: PCM, mono, 22050 Hz, 16 bits.
std::string PcmFormat() {
    return Le16(1) + Le16(1) + Le32(22050) + Le32(44100) + Le16(2) + Le16(16);
}

// Sound files whose headers no decoder may see: each is refused from its header in one line, by `run` playing it
// (as a sound or a music) and by `check`, and the programs end normally. The audio library of the desktop died of
// SIGFPE on the first two.
TEST(BadResources, SoundHeadersOutOfOrderOrCutShortAreRefusedInOneLine) {
    const struct {
        const char* file;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"vingt.wav", RiffWave(RiffChunk("data", "")), "its data chunk comes before its fmt chunk"},
        {"avant.wav", RiffWave(RiffChunk("data", std::string(4, '\0')) + RiffChunk("fmt ", PcmFormat())),
         "its data chunk comes before its fmt chunk"},
        {"court.wav", RiffWave(RiffChunk("fmt ", PcmFormat().substr(0, 8)) + RiffChunk("data", std::string(4, '\0'))),
         "its fmt chunk is cut short"},
        {"sansfmt.wav", RiffWave(RiffChunk("LIST", "INFO")), "it has no fmt chunk"},
        {"vide.wav", RiffWave(RiffChunk("fmt ", PcmFormat()) + RiffChunk("data", "")), "it holds no samples"},
        {"opus.ogg",
         std::string("OggS\0\x02", 6) + std::string(20, '\0') + "\x01\x13" + "OpusHead" + std::string(32, '\0'),
         "it is not a readable Ogg Vorbis file"},
        {"bloc.flac", "fLaC" + std::string("\x84\x00\x00\x04", 4) + std::string(4, '\0'),
         "it is not a readable FLAC file"},
    };
    const std::string dir = robust::GameDir();
    std::vector<A> actions;
    for (const auto& c : cases) {
        WriteWholeFile(dir + "/" + c.file, c.bytes);
        actions.push_back(A{"PlaySound", {c.file}});
    }
    WriteWholeFile(dir + "/musique.wav", cases[0].bytes);
    actions.push_back(A{"PlayMusic", {"musique.wav"}});
    robust::WriteGame(dir, robust::OneSceneGame({}, {}, {MakeEvent("AND", {}, actions)}), "dev.xml");

    const std::map<std::string, std::string> env = {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}};
    const ProcessResult run = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "1"}, dir, env, 60);
    const ProcessResult check = RunProcess({LUDOVANT_TOOL, "check", "dev.xml"}, dir, env, 60);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(check.status, 1) << check.out << check.err; // it found something, and said so
    for (const auto& c : cases) {
        const std::string line = std::string("Failed to load sound file \"") + c.file + "\" (" + c.why + ")\n";
        EXPECT_EQ(Count(run.err, line), 1u) << line << run.err;
        EXPECT_EQ(Count(check.err, line), 1u) << line << check.err;
        EXPECT_NE(check.out.find(std::string("undecodable-sound: file \"") + c.file + "\""), std::string::npos)
            << check.out;
    }
    EXPECT_EQ(Count(run.err, "Failed to load sound file \"musique.wav\" (its data chunk comes before its fmt chunk)"),
              1u)
        << run.err;
}

// One big image named by sixteen images is decoded once; every image decoded counts against one budget for the
// whole game, and the image that would go beyond it is refused in a line naming the file and the budget. Before,
// each name decoded its own 64 MB copy (over 1 GB here) and nothing bounded their sum.
TEST(BadResources, ImagesShareTheDecodingOfTheirFileWithinTheGamesImageBudget) {
    const std::string dir = robust::GameDir();
    const std::string big = BlackPng(4096); // 64 MB decoded
    WriteWholeFile(dir + "/grande.png", big);
    WriteWholeFile(dir + "/autre.png", big);
    Game game = robust::OneSceneGame({robust::Kind("a", "grande0"), robust::Kind("b", "autre")},
                                     {robust::Placed("a", 0, 0), robust::Placed("b", 10, 0)}, {});
    for (int i = 0; i < 16; ++i) {
        game.nomsImages.push_back("grande" + std::to_string(i));
        game.fichiersImages.push_back("grande.png");
    }
    game.nomsImages.push_back("autre");
    game.fichiersImages.push_back("autre.png");
    robust::WriteGame(dir, game, "dev.xml");

    robust::PeakWatch peak{"ludovant-tool"};
    const ProcessResult r =
        RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "2"}, dir,
                   {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}, {"LUDOVANT_IMAGE_BUDGET_MB", "100"}},
                   120, robust::WatchPeak, &peak);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.out, "N'a pas pu charger le fichier grande.png"), 0u) << r.out;
    EXPECT_EQ(Count(r.out, "Chargement images : N'a pas pu charger le fichier autre.png pour l'image nommé autre\n"),
              1u)
        << r.out;
    EXPECT_EQ(Count(r.err, "Failed to load image \"autre.png\". Reason: decoded it would take 64.0 MB, more than "
                           "the 36.0 MB left of the game's image budget of 100 MB; LUDOVANT_IMAGE_BUDGET_MB sets it\n"),
              1u)
        << r.err;
    ExpectModestPeak(peak);
}

// FLAC squeezes digital silence into a few bytes a frame: a file of two kilobytes decodes to 2 MB. Whether its
// header declares that length (refused before decoding) or leaves it out (stopped by the budget while it
// decodes), the sound goes beyond a budget of 1 MB in one line naming the file and the budget, played by `run` and
// looked at by `check` alike.
TEST(BadResources, SilenceThatDecodesBeyondTheSoundBudgetIsRefusedInOneLine) {
    const std::string dir = robust::GameDir();
    WriteWholeFile(dir + "/declaree.flac", soundtest::SilentFlac(127, 127 * 4096));
    WriteWholeFile(dir + "/muette.flac", soundtest::SilentFlac(127, 0));
    WriteWholeFile(dir + "/courte.flac", soundtest::SilentFlac(10, 10 * 4096));
    robust::WriteGame(
        dir,
        robust::OneSceneGame({}, {},
                             {MakeEvent("AND", {},
                                        {A{"PlaySound", {"declaree.flac"}}, A{"PlaySound", {"muette.flac"}},
                                         A{"PlaySoundCanal", {"courte.flac", "1"}}})}),
        "dev.xml");
    const std::map<std::string, std::string> env = {
        {"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}, {"LUDOVANT_SOUND_BUDGET_MB", "1"}};
    const ProcessResult run = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "1"}, dir, env, 60);
    const ProcessResult check = RunProcess({LUDOVANT_TOOL, "check", "dev.xml"}, dir, env, 60);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"declaree.flac", "muette.flac"}) {
        const std::string line = std::string("Failed to load sound file \"") + file + "\" (decoded it would take ";
        EXPECT_EQ(Count(run.err, line), 1u) << file << "\n" << run.err;
        EXPECT_EQ(Count(check.err, line), 1u) << file << "\n" << check.err;
    }
    EXPECT_EQ(Count(run.err, "\"declaree.flac\" (decoded it would take 2.0 MB, more than the 1.0 MB left of the "
                             "game's sound budget of 1 MB; LUDOVANT_SOUND_BUDGET_MB sets it)\n"),
              1u)
        << run.err;
    // A short silence fits and plays.
    EXPECT_EQ(Count(run.err, "courte.flac"), 0u) << run.err;
    EXPECT_EQ(Count(check.out, "undecodable-sound: file \"courte.flac\""), 0u) << check.out;
}

} // namespace
