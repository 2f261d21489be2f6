// host_commands.h - the host's own commands: QSAVE, SAVEAS, U, UNDO and -LAYER.
#pragma once

#include <string>

namespace brimlo::editor {

class Document;
class Session;
void add_host_commands(Session& session);

/// Saves a drawing (it takes the new path); false with the reason.
bool save_document(Session& session, Document& document, const std::wstring& path, std::wstring& reason);

}  // namespace brimlo::editor
