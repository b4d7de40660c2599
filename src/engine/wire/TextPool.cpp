#include "engine/wire/TextPool.h"

#include "engine/wire/EngineText.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstring>

namespace engine::wire {

namespace {

// Longer texts (paths, log lines) are rarely repeated; they skip the pool.
constexpr std::size_t kPooledLength = 48;
// The pool stops taking new texts beyond this many; they are converted as usual.
constexpr std::size_t kMaxEntries = 1 << 14;

thread_local TextPool* currentPool = nullptr;

// Eight bytes at a time, mixed by multiplication; enough for short texts.
std::size_t hashOf(std::string_view text) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + i, 8);
        h = (h ^ chunk) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; i < text.size(); ++i, shift += 8) {
        tail |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
    }
    h = (h ^ tail) * 0xc4ceb9fe1a85ec53ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// The most UTF-8 a kept text can need: every character at its code point
// limit, four bytes each. Nothing past it is ever converted.
constexpr std::size_t kReadBytes =
    std::size_t{engineTextGraphemes} * std::size_t{codePointsPerGrapheme} * 4;

// At most kReadBytes, ending on a code point boundary.
std::string_view readPart(std::string_view utf8) {
    if (utf8.size() <= kReadBytes) {
        return utf8;
    }
    std::size_t end = kReadBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.substr(0, end);
}

// Every text of a message is cut here, once, before anything reads it.
QString converted(std::string_view utf8) {
    return cutText(textFromUtf8(readPart(utf8)), engineTextGraphemes, codePointsPerGrapheme);
}

} // namespace

QString textFromUtf8(std::string_view utf8) {
    const auto size = static_cast<qsizetype>(utf8.size());
    // QString::fromUtf8 drops a leading byte-order mark; engine texts keep it.
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(utf8.data(), size));
    }
    return QString::fromUtf8(utf8.data(), size);
}

TextPool::TextPool()
    : entries_(256) {}

TextPool* TextPool::current() {
    return currentPool;
}

TextPool::Entry* TextPool::find(std::string_view utf8) {
    if (utf8.size() > kPooledLength) {
        return nullptr;
    }
    if ((used_ + 1) * 2 > entries_.size()) {
        if (entries_.size() >= kMaxEntries * 2) {
            // Full: still answer texts already held.
            const std::size_t hash = hashOf(utf8);
            const std::size_t mask = entries_.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                Entry& e = entries_[i];
                if (!e.used) {
                    return nullptr;
                }
                if (e.hash == hash && e.key == utf8) {
                    return &e;
                }
            }
        }
        grow();
    }
    const std::size_t hash = hashOf(utf8);
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Entry& e = entries_[i];
        if (!e.used) {
            e.used = true;
            e.key = utf8;
            e.hash = hash;
            e.plain = converted(utf8);
            ++used_;
            return &e;
        }
        if (e.hash == hash && e.key == utf8) {
            return &e;
        }
    }
}

void TextPool::grow() {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    const std::size_t mask = entries_.size() - 1;
    for (Entry& e : old) {
        if (!e.used) {
            continue;
        }
        std::size_t i = e.hash & mask;
        while (entries_[i].used) {
            i = (i + 1) & mask;
        }
        entries_[i] = std::move(e);
    }
}

QString TextPool::text(std::string_view utf8) {
    if (Entry* e = find(utf8)) {
        return e->plain;
    }
    return converted(utf8);
}

QString TextPool::cleanedText(std::string_view utf8) {
    if (Entry* e = find(utf8)) {
        if (!e->hasCleaned) {
            e->cleaned = cleanLogLine(e->plain);
            e->hasCleaned = true;
        }
        return e->cleaned;
    }
    return cleanLogLine(converted(utf8));
}

TextPoolScope::TextPoolScope(TextPool* pool)
    : previous_(currentPool) {
    currentPool = pool;
}

TextPoolScope::~TextPoolScope() {
    currentPool = previous_;
}

QString messageText(std::string_view utf8) {
    if (TextPool* pool = currentPool) {
        return pool->text(utf8);
    }
    return converted(utf8);
}

QString cleanedMessageText(std::string_view utf8) {
    if (TextPool* pool = currentPool) {
        return pool->cleanedText(utf8);
    }
    return cleanLogLine(converted(utf8));
}

} // namespace engine::wire
