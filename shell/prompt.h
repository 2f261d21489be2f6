// prompt.h - the interactive command prompt.
#pragma once

#include "editor/session.h"

namespace brimlo::shell {

/// Reads inputs from stdin until end of input and runs each on the current drawing.
void run_prompt(editor::Session& session);

}  // namespace brimlo::shell
