// Sound files for the audio tests, written on the fly: 16-bit PCM WAV tones and silences, WAV files whose
// header lies, FLAC files of digital silence, and a reader that finds the loudest sample of a WAV file (16-bit or
// 32-bit float PCM).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

// Audio in tests plays into nothing unless the environment chose a driver (a child process writing a wave
// file sets its own). Set before main, so before the first sound opens the device.
[[maybe_unused]] static const bool kNullAudioByDefault = (setenv("ALSOFT_DRIVERS", "null", 0), true);

struct WavHeader {
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int64_t declaredDataBytes = -1; // -1: the real size
};

inline void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A WAV file with the given header around the given 16-bit samples.
inline void WriteWav(const std::string& path, const std::vector<int16_t>& samples, const WavHeader& h = {}) {
    std::string data;
    for (int16_t v : samples)
        Put16(data, static_cast<uint16_t>(v));
    const uint16_t blockAlign = static_cast<uint16_t>(h.channels * h.bits / 8);
    std::string f = "RIFF";
    Put32(f, static_cast<uint32_t>(36 + data.size()));
    f += "WAVEfmt ";
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, h.channels);
    Put32(f, h.rate);
    Put32(f, h.rate * blockAlign);
    Put16(f, blockAlign);
    Put16(f, h.bits);
    f += "data";
    Put32(f, static_cast<uint32_t>(h.declaredDataBytes >= 0 ? h.declaredDataBytes : static_cast<int64_t>(data.size())));
    f += data;
    std::ofstream(path, std::ios::binary) << f;
}

// A mono 16-bit sine tone of the given length.
inline std::vector<int16_t> Tone(double seconds, uint32_t rate = 22050, double hz = 440, int amplitude = 12000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return s;
}

// The loudest sample of a WAV file, scaled to 0..1, or -1 when it cannot be read. Understands 16-bit integer
// and 32-bit float samples, plain or in the extensible format.
inline double PeakOfWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16); };
    if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0)
        return -1;
    uint16_t format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= f.size();) {
        const std::string id = f.substr(at, 4);
        size_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= f.size()) {
            format = u16(body);
            bits = u16(body + 14);
            if (format == 0xFFFE && body + 26 <= f.size())
                format = u16(body + 24); // the sub-format's first two bytes
        } else if (id == "data") {
            // A writer stopped early leaves the size unset (0) or too large: read what is there.
            if (size == 0 || size > f.size() - body)
                size = f.size() - body;
            double peak = 0;
            if (format == 1 && bits == 16)
                for (size_t i = body; i + 2 <= body + size; i += 2)
                    peak = std::max(peak, std::abs(static_cast<int16_t>(u16(i)) / 32768.0));
            else if (format == 3 && bits == 32)
                for (size_t i = body; i + 4 <= body + size; i += 4) {
                    const uint32_t bitsOf = u32(i);
                    float v;
                    std::memcpy(&v, &bitsOf, sizeof v);
                    peak = std::max(peak, static_cast<double>(std::fabs(v)));
                }
            else
                return -1;
            return peak;
        }
        at = body + size + (size & 1);
    }
    return -1;
}

// A 44.1 kHz 16-bit stereo FLAC file of digital silence: `frames` frames (at most 127) of 4096 samples a channel,
// each a dozen bytes, since a constant subframe stores its value once. Its header declares `declared` samples a
// channel (0: the length is not declared).
inline std::string SilentFlac(unsigned frames, uint64_t declared) {
    const auto crc = [](const std::string& bytes, unsigned width, uint32_t poly) {
        uint32_t c = 0;
        const uint32_t top = 1u << (width - 1), mask = (1u << width) - 1;
        for (unsigned char b : bytes) {
            c ^= uint32_t{b} << (width - 8);
            for (int k = 0; k < 8; ++k)
                c = ((c & top) ? (c << 1) ^ poly : c << 1) & mask;
        }
        return c;
    };
    const uint32_t rate = 44100;
    const uint32_t block = 4096;
    std::string f = "fLaC";
    f += std::string("\x80\x00\x00\x22", 4); // the last metadata block: STREAMINFO, 34 bytes
    const char blockBe[2] = {static_cast<char>(block >> 8), static_cast<char>(block & 0xFF)};
    f.append(blockBe, 2);
    f.append(blockBe, 2);
    f.append(6, '\0'); // frame sizes unknown
    f += static_cast<char>(rate >> 12);
    f += static_cast<char>((rate >> 4) & 0xFF);
    f += static_cast<char>(((rate & 0xF) << 4) | (1 << 1) | (15 >> 4)); // 2 channels, 16 bits
    f += static_cast<char>(((15 & 0xF) << 4) | ((declared >> 32) & 0xF));
    for (int shift = 24; shift >= 0; shift -= 8)
        f += static_cast<char>((declared >> shift) & 0xFF);
    f.append(16, '\0'); // no MD5 signature
    for (unsigned n = 0; n < frames; ++n) {
        // Fixed block size, its size - 1 at the end of the header, 44.1 kHz, two independent 16-bit channels.
        std::string frame("\xFF\xF8\x79\x18", 4);
        frame += static_cast<char>(n);
        frame += static_cast<char>((block - 1) >> 8);
        frame += static_cast<char>((block - 1) & 0xFF);
        frame += static_cast<char>(crc(frame, 8, 0x07));
        frame += std::string(6, '\0'); // two constant subframes of value 0
        const uint32_t c16 = crc(frame, 16, 0x8005);
        frame += static_cast<char>(c16 >> 8);
        frame += static_cast<char>(c16 & 0xFF);
        f += frame;
    }
    return f;
}

} // namespace soundtest
