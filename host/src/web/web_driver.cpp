// web_driver.cpp - publishing the host's state for the page and taking its inputs.
#include "web/web_driver.h"

#include <filesystem>
#include <iostream>
#include <thread>

#include "brimlo/resbuf.h"
#include "brimlo/win_messages.h"
#include "dialog_library/task_definitions.h"
#include "editor/document.h"
#include "render/aci_palette.h"
#include "render/svg_view.h"
#include "render/view_colours.h"
#include "support/text.h"
#include "ui/color_answer.h"
#include "web/access.h"
#include "web/dialog_input.h"
#include "web/file_listing.h"
#include "web/json_fields.h"
#include "web/layers_json.h"
#include "web/window_json.h"
#include "win/window.h"

namespace brimlo::web {

namespace {

using nlohmann::json;

// Runs the session from the main thread by turns of publishing and waiting: the state is sent out
// as one JSON document, then the next input is taken from the queue. The prompt, the dialogs and
// the modal boxes each have a loop that takes the inputs it can use and drops the others. A modal
// box is a value in the state that stays there until its answer arrives. A quit is remembered, so
// that nested loops and later boxes end at once without asking. The output kept for the page is
// limited to the last 500 whole lines.
constexpr std::size_t kOutputLines = 500;

std::string utf8(const std::wstring& s) { return text::narrow(s); }

const char* icon_name(uilib::TaskIcon icon) {
  switch (icon) {
    case uilib::TaskIcon::information:
      return "information";
    case uilib::TaskIcon::warning:
      return "warning";
    case uilib::TaskIcon::error:
      return "error";
    case uilib::TaskIcon::question:
      return "question";
    default:
      return "none";
  }
}

std::string color_text(const BmCmColor& color) {
  if (color.isByColor())
    return std::to_string(color.red()) + "," + std::to_string(color.green()) + "," + std::to_string(color.blue());
  return std::to_string(color.colorIndex());
}

struct BoxButton {
  int id;
  const char* text;
};

// The buttons of a message box type (MB_OK ... MB_RETRYCANCEL).
std::vector<BoxButton> box_buttons(unsigned type) {
  // The low four bits choose the set of buttons; 0 and values without a case get a single OK.
  switch (type & 0xF) {
    case 1:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 2:
      return {{3, "Abort"}, {4, "Retry"}, {5, "Ignore"}};
    case 3:
      return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case 4:
      return {{IDYES, "Yes"}, {IDNO, "No"}};
    case 5:
      return {{4, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

}  // namespace

// http_ is built from shared_ and token_, so the class must declare both before it.
WebDriver::WebDriver(editor::HostServices& host, std::string web_folder)
    : host_(host), token_(new_session_token()), http_(shared_, std::move(web_folder), token_) {}

WebDriver::~WebDriver() { stop(); }

bool WebDriver::start(int port, std::string& error) {
  // A page that asks before the first input loop still gets a whole state.
  publish();
  return http_.start(port, error);
}

std::string WebDriver::address() const {
  return "http://127.0.0.1:" + std::to_string(http_.port()) + "/?token=" + token_;
}

void WebDriver::post(const json& input) { shared_.post_input(input.dump()); }

// Text that is no JSON object becomes null, which take_input uses as the sign to skip it.
json WebDriver::parse(const std::string& text) {
  json input = parse_input(text);
  return input.is_object() ? input : json(nullptr);
}

// Text may arrive in pieces, so an unfinished line is kept until its newline comes: "a\r\nb" adds
// the line "a" and leaves "b" waiting. Since one line is added at a time, removing one is enough
// to hold the limit.
void WebDriver::add_output(std::wstring_view text) {
  for (wchar_t c : text) {
    if (c == L'\n') {
      output_.push_back(utf8(partial_line_));
      partial_line_.clear();
      if (output_.size() > kOutputLines) output_.erase(output_.begin());
    } else if (c != L'\r') {
      partial_line_ += c;
    }
  }
}

json WebDriver::state_json() {
  editor::Document* doc = host_.current();
  json output = output_;
  // The unfinished line is shown too, but in a copy, so that later text can still extend it.
  if (!partial_line_.empty()) output.push_back(utf8(partial_line_));
  json dialogs = dialogs_json();
  // The prompt is offered while the host waits for a command and neither a dialog nor a modal box
  // is in front of it.
  bool prompt = at_prompt_ && dialogs.empty() && modal_.is_null();
  return {{"version", version_},
          {"title", doc ? utf8(doc->name()) : ""},
          {"path", doc ? utf8(doc->path()) : ""},
          {"modified", doc && doc->modified()},
          {"drawingVersion", drawing_version_},
          {"busy", busy_},
          {"prompt", prompt ? json("Command:") : json(nullptr)},
          {"output", std::move(output)},
          {"dialogs", std::move(dialogs)},
          {"menu", menu_json()},
          {"modal", modal_},
          {"help", help_},
          {"layers", layers_},
          {"input", input_seq_},
          {"ended", ended_}};
}

void WebDriver::publish() {
  // Drawing and layers are costly to build, so they are rebuilt when marked dirty. The drawing
  // goes out before the state that carries its new number; a page that fetches on seeing the
  // number then gets no older picture.
  if (drawing_dirty_) {
    editor::Document* doc = host_.current();
    shared_.publish_drawing(doc ? render::model_space_svg(doc->db()) : std::string());
    layers_ = doc ? layers_json(doc->db(), host_.line_weight_units()) : json::array();
    ++drawing_version_;
    drawing_dirty_ = false;
  }
  // The version grows with every publish, even when nothing else changed, because waiting handlers
  // are released by a different number.
  ++version_;
  shared_.publish(version_, state_json().dump(-1, ' ', false, json::error_handler_t::replace));
}

// There are three results: an input object, a JSON null for a quit, and nothing when the shared
// state is closed and its queue is empty. Callers must test for both endings.
std::optional<json> WebDriver::take_input() {
  for (;;) {
    std::optional<std::string> text = shared_.take_input();
    if (!text) return std::nullopt;
    json input = parse(*text);
    if (input.is_null()) continue;
    // The page numbers its inputs; a state published after this one was taken shows its number.
    if (auto seq = input.find("seq"); seq != input.end() && seq->is_number_integer())
      input_seq_ = seq->get<std::int64_t>();
    if (text_field(input, "type") == "quit") {
      quit_pending_ = true;
      return json(nullptr);
    }
    return input;
  }
}

// While the prompt is up, inputs other than commands with a text, and quit, are taken and dropped.
// A quit is turned from null into an input of type "quit" for the host; a closed session gives
// nothing.
std::optional<json> WebDriver::next_input() {
  at_prompt_ = true;
  // The drawing may have changed without a display update.
  drawing_dirty_ = true;
  publish();
  std::optional<json> found;
  while ((found = take_input())) {
    if (found->is_null() ||
        (text_field(*found, "type") == "command" && found->contains("text") && (*found)["text"].is_string()))
      break;
  }
  at_prompt_ = false;
  if (found && found->is_null()) return json{{"type", "quit"}};
  return found;
}

// Performs one dialog input per call and returns true even if it failed, so the caller's loop goes
// on and the next call publishes the result. False means that the session is ending.
bool WebDriver::idle() {
  if (quit_pending_ || ended_) return false;
  publish();
  for (;;) {
    std::optional<json> input = take_input();
    if (!input || input->is_null()) return false;
    if (!is_dialog_input(*input)) continue;
    try {
      ui::Outcome done = perform_dialog_input(*input);
      if (!done.ok) std::cerr << "brimlo: page input " << input->dump() << ": " << utf8(done.found) << '\n';
    } catch (const std::exception& e) {
      // A fault in a dialog's answer to an input is reported; the session goes on.
      std::cerr << "brimlo: page input " << input->dump() << ": " << e.what() << '\n';
    }
    return true;
  }
}

// The caller must set modal_ first, since the publish here is what shows the box to the page. An
// answer of another kind, perhaps to an earlier box, is dropped, as are commands. Null means quit
// or closed, and the caller then takes its cancelling result.
json WebDriver::wait_answer(const char* kind) {
  publish();
  for (;;) {
    std::optional<json> input = take_input();
    if (!input || input->is_null()) return nullptr;
    if (text_field(*input, "type") == "answer" && text_field(*input, "kind") == kind) return *input;
  }
}

int WebDriver::file_nav_dialog(const std::wstring& title, const std::wstring& default_name,
                               const std::wstring& extensions, const std::wstring&, int flags,
                               std::vector<std::wstring>& chosen) {
  namespace fs = std::filesystem;
  if (quit_pending_) return RTCAN;
  bool save = (flags & 1) != 0, multiple = (flags & 4096) != 0;
  std::error_code ec;
  // The start folder is the working folder, replaced by the document's folder if it has one, and
  // that in turn by the folder of an absolute default name, if it exists.
  fs::path start = fs::current_path(ec);
  if (editor::Document* doc = host_.current(); doc && !doc->prefix().empty()) start = fs::path(doc->prefix());
  fs::path named(default_name);
  if (named.is_absolute() && named.has_parent_path() && fs::is_directory(named.parent_path(), ec))
    start = named.parent_path();
  std::vector<std::string> exts = split_extensions(utf8(extensions));
  modal_ = {{"kind", "file"},
            {"title", utf8(title)},
            {"defaultName", named.filename().string()},
            {"extensions", exts},
            {"multiple", multiple && !save},
            {"save", save},
            {"dir", fs::weakly_canonical(start, ec).string()}};
  // The scope must be set before wait_answer publishes the box, or the page's first listing
  // request could find no open dialog.
  shared_.set_file_dialog(FileDialogScope{modal_["dir"], exts});
  json answer = wait_answer("file");
  shared_.set_file_dialog(std::nullopt);
  modal_ = nullptr;
  if (answer.is_null() || bool_field(answer, "cancel", false)) return RTCAN;
  auto paths = answer.find("paths");
  if (paths == answer.end() || !paths->is_array() || paths->empty()) return RTCAN;
  // The paths are gathered apart from the caller's list, so one bad path cancels the whole choice
  // and leaves chosen untouched.
  std::vector<std::wstring> picked;
  for (const json& p : *paths) {
    if (!p.is_string()) return RTCAN;
    fs::path path(p.get<std::string>());
    // Only whole paths to files (or, when saving, to a name in an existing folder) go back to the host.
    bool usable = path.is_absolute() && (save ? fs::is_directory(path.parent_path(), ec) && !fs::is_directory(path, ec)
                                              : fs::is_regular_file(path, ec));
    if (!usable) {
      // The reason goes to the command output, because the box closes with this answer.
      add_output(L"\n; error: " + text::widen(path.string()) + (save ? L": no folder to save in" : L": no such file") +
                 L"\n");
      return RTCAN;
    }
    picked.push_back(text::widen(path.lexically_normal().string()));
  }
  // The page may send more paths than were asked for; the first one counts. The list is not empty
  // here, as an empty one was turned away above.
  if (!multiple || save) picked.resize(1);
  chosen = std::move(picked);
  return RTNORM;
}

int WebDriver::help(const std::wstring&, const std::wstring& topic, int) {
  // The serial lets the page tell a second request for the same topic from the first. Nothing is
  // published here; the page learns of it with the next state.
  help_ = {{"topic", utf8(topic)}, {"serial", ++help_serial_}};
  return RTNORM;
}

int WebDriver::show_task_dialog(const uilib::TaskDefinition& d, const std::vector<int>& buttons) {
  if (quit_pending_) return IDCANCEL;
  json offered = json::array();
  for (const auto& b : d.buttons)
    offered.push_back({{"id", b.id}, {"text", utf8(b.text)}, {"note", utf8(b.note)}, {"link", b.command_link}});
  modal_ = {{"kind", "task"},
            {"key", utf8(d.key)},
            {"caption", utf8(d.caption)},
            {"icon", icon_name(d.icon)},
            {"instruction", utf8(d.main_instruction)},
            {"content", utf8(d.content)},
            {"footer", utf8(d.footer)},
            {"buttons", std::move(offered)},
            {"defaultId", d.default_button}};
  json answer = wait_answer("task");
  modal_ = nullptr;
  if (answer.is_null()) return IDCANCEL;
  // The answer counts if its id is in the caller's list, which is passed apart from the buttons of
  // the definition. Anything else, a missing or non-integer id included, is taken as cancel.
  int button = int_field(answer, "button", IDCANCEL);
  for (int id : buttons)
    if (id == button) return button;
  return IDCANCEL;
}

bool WebDriver::color_dialog(BmCmColor& color) {
  if (quit_pending_) return false;
  json palette = json::array();
  // The palette is sent along, so that the page shows index colours by the same table as the
  // drawing.
  for (int i = 0; i < 256; ++i) palette.push_back(render::hex_rgb(render::aci_rgb(i)));
  modal_ = {{"kind", "color"}, {"color", color_text(color)}, {"palette", std::move(palette)}};
  json answer = wait_answer("color");
  modal_ = nullptr;
  // A cancelled or malformed answer leaves the caller's colour as it was.
  if (answer.is_null() || bool_field(answer, "cancel", false) || !answer.contains("color") ||
      !answer["color"].is_string())
    return false;
  return ui::parse_color_answer(text::widen(answer["color"].get<std::string>()), color);
}

int WebDriver::message_box(const std::wstring& text, const std::wstring& caption, unsigned type) {
  std::vector<BoxButton> buttons = box_buttons(type);
  auto offered = [&](int id) {
    for (const auto& b : buttons)
      if (b.id == id) return true;
    return false;
  };
  // Without an answer (the session stops) the box takes its most cautious button.
  int fallback = offered(IDCANCEL) ? IDCANCEL : offered(IDNO) ? IDNO : buttons.front().id;
  if (quit_pending_ || ended_) return fallback;
  json list = json::array();
  for (const auto& b : buttons) list.push_back({{"id", b.id}, {"text", b.text}});
  // Bits 8 to 11 give the default button counted from zero: type 0x104 is Yes/No with index 1, so
  // No. An index past the end is held to the last button.
  std::size_t default_index = std::min<std::size_t>((type >> 8) & 0xF, buttons.size() - 1);
  modal_ = {{"kind", "message"},
            {"caption", utf8(caption)},
            {"text", utf8(text)},
            {"buttons", std::move(list)},
            {"defaultId", buttons[default_index].id}};
  json answer = wait_answer("message");
  modal_ = nullptr;
  if (answer.is_null()) return fallback;
  int button = int_field(answer, "button", fallback);
  // An id that this box did not offer is replaced by the fallback, so the caller gets no result
  // outside its set.
  return offered(button) ? button : fallback;
}

void WebDriver::set_busy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  // The start of work is published at once, because the main thread will not reach a loop for a
  // while. The end shows with the next publish.
  if (busy) publish();
}

void WebDriver::end_session() {
  // The flag is set before the publish, so that the last state tells the page of the end. The wait
  // after it takes at most 30 steps of 50 ms, about 1.5 seconds, and ends early once a response
  // has carried that state.
  ended_ = true;
  modal_ = nullptr;
  publish();
  // Give a waiting page the chance to learn that the session is over.
  for (int i = 0; i < 30 && !shared_.seen_since_publish(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Stopping a running server also closes the shared state, so a loop waiting for input ends.
// Repeated calls do nothing.
void WebDriver::stop() { http_.stop(); }

}  // namespace brimlo::web
