#pragma once

// Forward declarations so that record headers can declare their decoders
// without pulling in the JSON reader. Decoder sources include Lenient.h.
namespace simdjson::dom {
class element;
class object;
} // namespace simdjson::dom
