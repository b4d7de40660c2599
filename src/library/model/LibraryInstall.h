#pragma once

namespace engine {
class EngineClient;
class ClientLink;
} // namespace engine

namespace library {

class LibraryModel;

// Installs the library feature on the client: the model (parented to the
// client), its snapshot applier, what the apply step reads of it, the key
// press of the first-run card, and the mock library when its switch is on
// (started with the client). SUMMON closing and the help window are hooks the
// application fills in (`LibraryModel::hooks()`).
LibraryModel* installLibrary(engine::EngineClient& client, engine::ClientLink& link);

} // namespace library
