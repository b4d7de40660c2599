#pragma once

// Equal texts of one message read once. A snapshot repeats the same short
// texts many times (move families, section names, lane roles, labels); while
// a pool is in scope on a thread, the text readers hand out one shared
// QString per distinct text instead of converting and allocating each time,
// and clean each distinct label once.
//
// A pool belongs to one decode on one thread and holds views into that
// decode's parsed document; it is never shared. Reading a nested document
// suspends it (see JsonDocument.h).

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::wire {

class TextPool {
public:
    TextPool();

    // The text as a QString; the same one for equal texts.
    QString text(std::string_view utf8);
    // The text passed through cleanLogLine, cleaned once per distinct text.
    QString cleanedText(std::string_view utf8);

    // The pool in scope on this thread, or nullptr.
    static TextPool* current();

private:
    struct Entry {
        std::string_view key;
        std::size_t hash = 0;
        QString plain;
        QString cleaned;
        bool used = false;
        bool hasCleaned = false;
    };

    Entry* find(std::string_view utf8);
    void grow();

    std::vector<Entry> entries_;
    std::size_t used_ = 0;

    friend class TextPoolScope;
};

// Puts a pool in scope on this thread for its lifetime (nullptr suspends
// the one in scope); the previous one is restored afterwards.
class TextPoolScope {
public:
    explicit TextPoolScope(TextPool* pool);
    ~TextPoolScope();
    TextPoolScope(const TextPoolScope&) = delete;
    TextPoolScope& operator=(const TextPoolScope&) = delete;

private:
    TextPool* previous_;
};

// A UTF-8 text exactly as sent; unlike QString::fromUtf8, a leading U+FEFF
// is kept.
QString textFromUtf8(std::string_view utf8);

// A text read from the message: through the pool in scope, else converted.
QString messageText(std::string_view utf8);
// The same, passed through cleanLogLine.
QString cleanedMessageText(std::string_view utf8);

} // namespace engine::wire
