#pragma once

// The twelve built-in genres with the engine sound profile of each, in the
// order the SUMMON panel lists them. This is the one place these pairs are
// written: reading an intent that names no profile takes its genre's profile
// from here, and the summon genre table builds its rows on top of them.

#include <QString>
#include <array>
#include <optional>

namespace engine {

struct GenreProfile {
    const char* genre;
    const char* profile;
};

inline constexpr std::array<GenreProfile, 12> builtInGenreProfiles{{
    {"vocal_pop_lofi", "tzok"},
    {"electronic_bass", "zelkor"},
    {"rnb", "rnb"},
    {"glitch_pop", "glitch_pop"},
    {"lofi", "lofi"},
    {"trap", "trap"},
    {"house", "house"},
    {"ambient", "ambient"},
    {"cinematic", "cinematic"},
    {"drum_and_bass", "drum_and_bass"},
    {"soul", "soul"},
    {"indie", "indie"},
}};

// The profile of a built-in genre, matched by exact id; nothing for any
// other text.
inline std::optional<QString> builtInGenreProfile(const QString& genre) {
    for (const GenreProfile& pair : builtInGenreProfiles) {
        if (genre == QLatin1String(pair.genre)) {
            return QString::fromLatin1(pair.profile);
        }
    }
    return std::nullopt;
}

} // namespace engine
