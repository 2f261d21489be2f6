// options.cpp - parsing the brimlo program's command line.
#include "shell/options.h"

#include <cstdlib>
#include <cstring>

namespace brimlo::shell {

// Holds the help text and turns the command line into an Options. Parsing is one pass over argv
// that fills the fields and checks each value by itself, followed by checks of the options against
// each other, which need the whole line and so don't depend on the order given. The first problem
// ends parsing with a reason in error, and the fields set up to then stay set. Alongside, the pass
// collects the arguments that a parallel batch repeats to its workers, so a new option must also
// be sorted into those that go to workers and those that stay with the parent.
const char* usage_text() {
  return "usage: brimlo [OPTIONS] [DRAWING ...]\n"
         "       brimlo --ui [--port N] [--no-browser] [DRAWING]\n"
         "Opens each drawing in turn (a new drawing when none is given), runs the inputs on it,\n"
         "saves it when asked and closes it.\n"
         "\n"
         "  -c, --command LINE     a command or a script expression; repeatable, run in order\n"
         "  -s, --script FILE      inputs from a file, one per line (blank lines and ; comments skipped)\n"
         "      --save             save each drawing in place after its inputs (not one they left unchanged)\n"
         "  -o, --save-as PATH     save the single drawing there\n"
         "      --output-dir DIR   save each changed drawing below DIR instead, at its path relative to\n"
         "                         the working folder (its log goes with it)\n"
         "      --backup           keep the file a save replaces as NAME.bak\n"
         "  -j, --jobs N           work on N drawings at once, each in a process of its own\n"
         "  -r, --recursive        walk the folders among the drawings for .dxf files\n"
         "      --report FILE      write a CSV report: one row per drawing with its outcome and what\n"
         "                         the modules say about it (layers mapped, layers left unchanged)\n"
         "      --module PATH      load a module (repeatable); default: Stratmap.bmx next to brimlo\n"
         "      --no-modules       load no module\n"
         "      --support-path DIRS  folders searched for files, separated by ':'\n"
         "      --profile NAME     the user profile to work with\n"
         "      --partial-layers NAME[,NAME...]  open the drawings partially: load only entities on these\n"
         "                         layers (ignoring case; * and ? wildcards), keep the rest as it is for saving\n"
         "      --ui-script FILE   answer dialogs with the steps of a UI script (see README)\n"
         "      --display-scale X  the display scale of dialogs, 0.5 to 4 (default 1.0)\n"
         "      --ui               work in the browser: serve the drawing view, command line and dialogs on\n"
         "                         127.0.0.1 and print the address (with its session token)\n"
         "      --port N           the port for --ui (default 0: a free one)\n"
         "      --no-browser       with --ui, only print the address; do not open a browser\n"
         "  -q, --quiet            print nothing but errors\n"
         "      --timings          print the wall-clock time of each phase (open, inputs, save) to stderr\n"
         "      --help             this text\n"
         "      --version          the program's version\n"
         "\n"
         "Without -c or -s and with a terminal on stdin, an interactive prompt reads inputs.\n"
         "Each drawing ends translated (its inputs changed it), unchanged or failed.\n"
         "Exit status: 0 all inputs succeeded, 1 an input failed, 2 bad usage or a drawing\n"
         "that could not be opened or saved, 130 interrupted.\n";
}

namespace {

/// Names separated by commas; none may be empty.
bool split_layer_names(const std::string& list, std::vector<std::string>& names, std::string& error) {
  // Each turn cuts one name from from up to the next comma. For "A,B" the first comma is at 1,
  // giving "A"; from becomes 2 and the rest, "B", ends the list. For "A," from becomes 2, the
  // length of the list, where substr still gives an empty string, so a trailing comma is refused
  // like an empty list.
  names.clear();
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = list.find(',', from);
    std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (name.empty()) {
      error = "--partial-layers needs layer names separated by commas";
      return false;
    }
    names.push_back(name);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

}  // namespace

/// A count from low to high, or false.
bool parse_count(const std::string& text, int low, int high, int& count) {
  // strtol stops at the first character that is no digit, so "12x" leaves end at the x and is
  // refused. An empty text leaves end at its terminating null and needs its own test. A number too
  // large for long comes back as the largest long, which is above high for every caller here.
  // count is written only on success.
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return false;
  count = static_cast<int>(value);
  return true;
}

// Expects o with its default values: the checks at the end read fields that no argument may have
// set.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
  bool only_drawings = false, port_given = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Remembers where the option begins, because value() moves i on to the argument it takes.
    const int first = i;
    // Options of the batch as a whole stay with the parent of a parallel batch.
    bool batch_option = false;
    // An empty argument and a lone "-" count as drawings too, as does everything after "--", which
    // is how a drawing whose name begins with a dash can be given.
    if (only_drawings || arg.empty() || arg[0] != '-' || arg == "-") {
      o.drawings.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_drawings = true;
      continue;
    }
    std::string name = arg, inline_value;
    bool has_inline = false;
    // Only long options take the form NAME=VALUE. The first "=" splits, so "--profile=a=b" has the
    // value "a=b"; a short option finds its value in the next argument.
    if (arg.rfind("--", 0) == 0) {
      if (std::size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inline_value = arg.substr(eq + 1);
        has_inline = true;
      }
    }
    // Takes the value after "=" or else the next argument, even one that begins with a dash. An
    // empty value passes here; options that can't use one test for it themselves.
    auto value = [&](std::string& out) {
      if (has_inline) {
        out = inline_value;
        return true;
      }
      if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // For options without a value: "--save=yes" is refused rather than having its value dropped.
    auto flag = [&]() {
      if (has_inline) error = name + " takes no value";
      return !has_inline;
    };
    std::string v;
    if (name == "-c" || name == "--command") {
      if (!value(v)) return false;
      // Commands and scripts share one list, so their order on the command line is kept; the first
      // member tells whether the text is a file to read.
      o.inputs.push_back({false, v});
    } else if (name == "-s" || name == "--script") {
      if (!value(v)) return false;
      o.inputs.push_back({true, v});
    } else if (name == "-o" || name == "--save-as") {
      if (!value(v)) return false;
      if (o.save_as) {
        error = "-o is given twice";
        return false;
      }
      o.save_as = v;
    } else if (name == "--module") {
      if (!value(v)) return false;
      o.modules.push_back(v);
    } else if (name == "--support-path") {
      if (!value(v)) return false;
      o.support_path = v;
    } else if (name == "--profile") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--profile needs a name";
        return false;
      }
      o.profile = v;
    } else if (name == "--partial-layers") {
      if (!value(v)) return false;
      // emplace() starts a new list, so the last --partial-layers counts, while repeated --module
      // options add up.
      if (!split_layer_names(v, o.partial_layers.emplace(), error)) return false;
    } else if (name == "--ui-script") {
      if (!value(v)) return false;
      o.ui_script = v;
    } else if (name == "--display-scale") {
      if (!value(v)) return false;
      char* end = nullptr;
      double scale = std::strtod(v.c_str(), &end);
      // The range is written as a negated "inside" test so that "nan" is refused too: its
      // comparisons are both false.
      if (v.empty() || *end != '\0' || !(scale >= 0.5 && scale <= 4.0)) {
        error = "--display-scale needs a number from 0.5 to 4";
        return false;
      }
      o.display_scale = scale;
    } else if (name == "--port") {
      if (!value(v)) return false;
      char* end = nullptr;
      long port = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || port < 0 || port > 65535) {
        error = "--port needs a number from 0 to 65535";
        return false;
      }
      o.port = static_cast<int>(port);
      // Port 0 is the default and also a legal value, so o.port can't tell whether the option was
      // given.
      port_given = true;
    } else if (name == "--ui") {
      if (!flag()) return false;
      o.ui = true;
    } else if (name == "--no-browser") {
      if (!flag()) return false;
      o.no_browser = true;
    } else if (name == "--save") {
      if (!flag()) return false;
      o.save = true;
    } else if (name == "--no-modules") {
      if (!flag()) return false;
      o.no_modules = true;
    } else if (name == "-q" || name == "--quiet") {
      if (!flag()) return false;
      o.quiet = true;
    } else if (name == "--timings") {
      if (!flag()) return false;
      o.timings = true;
    } else if (name == "--output-dir") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--output-dir needs a folder";
        return false;
      }
      o.output_dir = v;
    } else if (name == "--backup") {
      if (!flag()) return false;
      o.backup = true;
    } else if (name == "-j" || name == "--jobs") {
      if (!value(v)) return false;
      // o.jobs is written directly; on failure it keeps its value and parsing ends.
      if (!parse_count(v, 1, 1024, o.jobs)) {
        error = name + " needs a number from 1 to 1024";
        return false;
      }
      batch_option = true;
    } else if (name == "-r" || name == "--recursive") {
      if (!flag()) return false;
      o.recursive = true;
      batch_option = true;
    } else if (name == "--report") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--report needs a file";
        return false;
      }
      o.report = v;
      batch_option = true;
    } else if (name == "--batch-worker") {
      // Descriptors 0 to 2 are the standard streams, so a result descriptor starts at 3. The
      // message replaces the one value() may have set.
      if (!value(v) || !parse_count(v, 3, 1 << 20, o.worker_fd)) {
        error = "--batch-worker is for brimlo's own use";
        return false;
      }
      batch_option = true;
    } else if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else {
      error = "unknown option " + name;
      return false;
    }
    // Copies the option as it was typed, with its value when that was an argument of its own: "-c"
    // at 3 and its line at 4 give first 3 and i 4, so both are copied, while "--save" copies one.
    // Drawings and "--" never get here because they continue the loop earlier. Options such as
    // --output-dir do get copied, since the worker saves its own drawing.
    if (!batch_option) o.worker_arguments.insert(o.worker_arguments.end(), argv + first, argv + i + 1);
  }
  // Several drawings would all be saved at the one path.
  if (o.save_as && o.drawings.size() > 1) {
    error = "-o saves a single drawing; use --save with several";
    return false;
  }
  if (o.save && o.save_as) {
    error = "--save and -o exclude each other";
    return false;
  }
  // A new drawing has no file to be saved in place of.
  if (o.save && o.drawings.empty()) {
    error = "--save needs a drawing file; use -o for a new drawing";
    return false;
  }
  if (o.output_dir && (o.save_as || o.drawings.empty())) {
    error = "--output-dir saves the drawings given; it takes drawing files and no -o";
    return false;
  }
  if (o.recursive && o.drawings.empty()) {
    error = "-r needs folders (or drawings) to walk";
    return false;
  }
  if (o.ui && (o.jobs > 1 || o.recursive || o.report || o.output_dir)) {
    error = "--ui works on one drawing: it takes no -j, -r, --report or --output-dir";
    return false;
  }
  // Needed beside the check for several drawings, since here there may be just one.
  if (o.jobs > 1 && o.save_as) {
    error = "-o saves a single drawing; -j works on several";
    return false;
  }
  if (!o.ui && (port_given || o.no_browser)) {
    error = "--port and --no-browser go with --ui";
    return false;
  }
  // The user in the browser gives the inputs and saves, so everything that would do so unattended
  // is refused.
  if (o.ui && (!o.inputs.empty() || o.ui_script || o.save || o.save_as || o.drawings.size() > 1)) {
    error = "--ui opens one drawing for a person: it takes no -c, -s, --ui-script, --save or -o";
    return false;
  }
  if (o.no_modules && !o.modules.empty()) {
    error = "--module and --no-modules exclude each other";
    return false;
  }
  return true;
}

}  // namespace brimlo::shell
