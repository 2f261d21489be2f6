// options.h - the brimlo program's command-line options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimlo::shell {

struct Options {
  std::vector<std::string> drawings;
  /// Inputs in the order given: a command-line input, or a script file (read later).
  struct Input {
    bool from_file = false;
    std::string text;
  };
  std::vector<Input> inputs;
  bool save = false;
  std::optional<std::string> save_as;
  /// Drawings are saved below this folder instead of in place, each at its
  /// path relative to the working folder.
  std::optional<std::string> output_dir;
  /// Saves keep the file they replace as NAME.bak.
  bool backup = false;
  /// Drawings worked on at once, each in a worker process of its own.
  int jobs = 1;
  /// Folders among the drawings are walked for .dxf files.
  bool recursive = false;
  /// The batch report: one CSV row per drawing.
  std::optional<std::string> report;
  /// A worker of a parallel batch: the file descriptor its result goes to.
  int worker_fd = -1;
  /// The arguments a worker gets: every option but the drawings and those of
  /// the batch as a whole (-j, -r, --report).
  std::vector<std::string> worker_arguments;
  std::vector<std::string> modules;
  bool no_modules = false;
  std::optional<std::string> support_path;
  std::optional<std::string> profile;
  /// Layers whose entities load: drawings open partially when set.
  std::optional<std::vector<std::string>> partial_layers;
  bool quiet = false;
  std::optional<std::string> ui_script;  ///< headless user interface: a UI script
  std::optional<double> display_scale;
  /// The user interface in a browser: the web driver's server, on this port (0: a free one).
  bool ui = false;
  int port = 0;
  bool no_browser = false;
  /// Per-phase wall-clock times (open, each input, save, close) to stderr.
  bool timings = false;
  bool help = false;
  bool version = false;
};

/// True when the drawings are saved at the end: in place or below the output folder.
inline bool saves_drawings(const Options& o) { return o.save || o.output_dir.has_value(); }

/// Parses the arguments; false with the reason on bad usage.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

const char* usage_text();

}  // namespace brimlo::shell
