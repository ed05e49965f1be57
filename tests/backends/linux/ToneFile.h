#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace tavlo {

// Writes a short sine tone as a WAV file (8 kHz, mono, 16 bits): what the
// real players of the tests play. False when the file cannot be written.
inline bool writeTone(const std::string& path, double frequency, int milliseconds) {
    constexpr std::uint32_t kRate = 8000;
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(milliseconds) / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        file.put(static_cast<char>(v & 0xFF));
        file.put(static_cast<char>(v >> 8));
    };
    file.write("RIFF", 4);
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        double value = 0.3 * std::sin(2 * M_PI * frequency * i / kRate);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)));
    }
    return static_cast<bool>(file);
}

}  // namespace tavlo
