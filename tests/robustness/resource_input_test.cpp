// Bad image and sound files in a game played end to end by `ludovant-tool run`: missing, corrupt, cut short, an
// image whose header declares 20000 x 20000 pixels, a WAV whose header declares 2 GB of samples. Images fall back
// to the default image with a log line, sounds stay silent with a line on the error stream; the game plays on,
// and none of these files makes the player allocate what they declare.
#include <gtest/gtest.h>

#include <crypto++/filters.h>
#include <crypto++/zlib.h>

#include <sys/stat.h>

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

std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A mono 16-bit WAV holding `bytes` bytes of samples whose data chunk declares `declared` bytes.
std::string Wav(uint32_t bytes, uint32_t declared) {
    return "RIFF" + Le32(36 + declared) + "WAVEfmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(22050) +
           Le32(44100) + std::string("\x02\x00\x10\x00", 4) + "data" + Le32(declared) + std::string(bytes, '\0');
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
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(peak.peakKb, 700u * 1024) << peak.peakKb;
#else
    EXPECT_LT(peak.peakKb, 250u * 1024) << peak.peakKb;
#endif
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

} // namespace
