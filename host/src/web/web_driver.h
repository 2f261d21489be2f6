// web_driver.h - the user interface in a browser: the main thread publishes
// the window tree, the drawing and the host's own dialogs for the page and
// takes the page's inputs from the queue whenever a loop is idle.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "dialog_library/dialog_driver.h"
#include "editor/host_services.h"
#include "web/http_service.h"
#include "web/shared_state.h"

namespace brimlo::web {

class WebDriver : public uilib::DialogDriver {
 public:
  /// Shows the drawings of host; serves the page's files from web_folder.
  WebDriver(editor::HostServices& host, std::string web_folder);
  ~WebDriver() override;

  /// Starts the server on 127.0.0.1:port (0: a free one); false with the reason.
  bool start(int port, std::string& error);
  /// The page's address with the session token.
  std::string address() const;
  /// Publishes and waits for the next input of the command line's level:
  /// a command line, or a quit; nothing when the session ends.
  std::optional<nlohmann::json> next_input();
  /// The command line's text, as the page shows it.
  void add_output(std::wstring_view text);
  /// Shows that the session is over; the page can fetch it before stop.
  void end_session();
  /// Stops the server (after giving the page a moment to see the end).
  void stop();
  /// A quit arrived while a dialog or host dialog was open; the loops were cancelled for it.
  bool quit_pending() const { return quit_pending_; }
  void clear_quit() { quit_pending_ = false; }
  /// Posts an input as if the page had sent it (the program's stop signal).
  void post(const nlohmann::json& input);
  /// The state document as last published: what the page is given.
  std::string published_state() { return shared_.wait_state(std::nullopt, std::chrono::milliseconds(0)); }

  // uilib::DialogDriver
  void update_display() override { drawing_dirty_ = true; }
  int file_nav_dialog(const std::wstring& title, const std::wstring& default_name, const std::wstring& extensions,
                      const std::wstring& dialog_name, int flags, std::vector<std::wstring>& chosen) override;
  int help(const std::wstring& file, const std::wstring& topic, int command) override;
  int show_task_dialog(const uilib::TaskDefinition& definition, const std::vector<int>& buttons) override;
  bool color_dialog(BmCmColor& color) override;
  int message_box(const std::wstring& text, const std::wstring& caption, unsigned type) override;
  bool idle() override;
  void set_busy(bool busy) override;

 private:
  void publish();
  nlohmann::json state_json();
  /// Waits for the answer of the host dialog in modal_; null for a quit or the end.
  nlohmann::json wait_answer(const char* kind);
  /// The next well-formed input; null for a quit (quit_pending_ is then set), nothing when the session ends.
  std::optional<nlohmann::json> take_input();
  /// Parses a queued input; null for malformed text.
  static nlohmann::json parse(const std::string& text);

  editor::HostServices& host_;
  SharedState shared_;
  std::string token_;  ///< before http_, which is made with it
  HttpService http_;
  std::uint64_t version_ = 0;
  std::uint64_t drawing_version_ = 0;
  /// The layer table as last counted (with the drawing).
  nlohmann::json layers_ = nlohmann::json::array();
  /// The "seq" of the last input the page numbered that was taken.
  std::int64_t input_seq_ = 0;
  bool drawing_dirty_ = true;
  bool busy_ = false;
  bool at_prompt_ = false;
  bool ended_ = false;
  bool quit_pending_ = false;
  std::vector<std::string> output_;
  std::wstring partial_line_;
  nlohmann::json modal_;  ///< the host dialog waiting for its answer, or null
  nlohmann::json help_;
  int help_serial_ = 0;
};

}  // namespace brimlo::web
