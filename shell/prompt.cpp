// prompt.cpp - the interactive command prompt.
#include "shell/prompt.h"

#include <iostream>
#include <string>

#include "support/text.h"

namespace brimlo::shell {

// Each round ends any open console line, flushes the prompt so that it shows before the read
// waits, and runs the line widened.
void run_prompt(editor::Session& session) {
  std::string line;
  for (;;) {
    session.console().new_line();
    std::cout << "Command: " << std::flush;
    if (!std::getline(std::cin, line)) break;
    session.run_input(text::widen(line));
  }
  std::cout << '\n';
}

}  // namespace brimlo::shell
