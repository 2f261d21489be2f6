// host_commands.h - the host's own commands: QSAVE, SAVEAS, U, UNDO and -LAYER.
#pragma once

namespace brimlo::editor {

class Session;
void add_host_commands(Session& session);

}  // namespace brimlo::editor
