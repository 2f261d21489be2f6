// web_session.h - brimlo --ui: one drawing worked on from the browser.
#pragma once

#include <functional>

#include "editor/session.h"
#include "shell/options.h"

namespace brimlo::web {
class WebDriver;
}

namespace brimlo::shell {

/// Serves the page, opens the drawing and runs the page's command lines until
/// the user closes the drawing or stops the program. attach receives the
/// driver while it runs (and null after), so that the command line's output reaches it.
int run_web_session(editor::Session& session, const Options& options,
                    const std::function<void(web::WebDriver*)>& attach);

}  // namespace brimlo::shell
