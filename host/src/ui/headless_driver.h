// headless_driver.h - the user interface without a screen: a UI script's
// steps run one at a time whenever a modal loop is idle; file, task and
// colour dialogs take the answers the script gave; what the command line
// printed is kept for the script's checks.
#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_library/dialog_driver.h"
#include "ui/actions.h"
#include "ui/script.h"

namespace brimlo::ui {

struct Failure {
  int line = 0;
  std::wstring step;
  std::wstring found;
};

class HeadlessDriver : public uilib::DialogDriver {
 public:
  /// Failures are reported on err as "ui script line N: STEP: FOUND".
  explicit HeadlessDriver(std::ostream& err) : err_(&err) {}

  /// Appends the steps of a script; false with the reason for a bad script.
  bool load(std::wstring_view script, std::wstring& error);
  /// Appends a step of C++ code (a test's own action or check), shown as text in reports.
  void add_step(std::wstring text, std::function<Outcome()> run);

  /// What the command line printed; lines are kept for `expect message`.
  void add_output(std::wstring_view text);

  /// Runs what is left once the program is done: steps that need no dialog
  /// run, any other step fails. False when the script failed at any time.
  bool finish();
  bool failed() const { return failed_; }
  const Failure& failure() const { return failure_; }
  /// Steps not yet run.
  std::size_t pending() const { return steps_.size() - next_; }

  // editor::UiDriver
  void update_display() override { ++display_updates_; }
  int file_nav_dialog(const std::wstring& title, const std::wstring& default_name, const std::wstring& extensions,
                      const std::wstring& dialog_name, int flags, std::vector<std::wstring>& chosen) override;
  int help(const std::wstring& file, const std::wstring& topic, int command) override;
  int task_dialog(const std::wstring& key, const std::vector<int>& buttons) override;
  bool color_dialog(BmCmColor& color) override;
  int message_box(const std::wstring& text, const std::wstring& caption, unsigned type) override;
  bool idle() override;
  bool input_done() override;

  int display_updates() const { return display_updates_; }
  /// Help topics opened, in order.
  const std::vector<std::wstring>& help_topics() const { return help_topics_; }
  /// File dialogs asked, by title, in order.
  const std::vector<std::wstring>& file_dialogs() const { return file_dialogs_; }
  /// The extensions each file dialog offered, in the same order.
  const std::vector<std::wstring>& file_dialog_extensions() const { return file_dialog_extensions_; }

 private:
  struct Entry {
    Step step;
    std::function<Outcome()> code;  ///< set for a C++ step
  };

  /// Runs one step; false when the script stops (failed).
  bool run(const Entry& entry);
  Outcome perform(const Step& step);
  bool needs_dialog(const Entry& entry) const;
  /// Takes an answer step waiting at the head of the script.
  bool take_answer_ahead(const wchar_t* kind);
  void fail(int line, std::wstring step, std::wstring found);
  int current_line() const;

  std::ostream* err_;
  std::vector<Entry> steps_;
  std::size_t next_ = 0;
  bool failed_ = false;
  Failure failure_;
  std::deque<std::vector<std::wstring>> file_answers_;  ///< empty vector: cancel
  std::deque<int> task_answers_;
  std::deque<std::wstring> color_answers_;
  std::vector<std::wstring> lines_;  ///< output lines since the last `expect message`
  std::wstring partial_line_;
  std::vector<std::wstring> tasks_shown_;
  std::vector<std::wstring> help_topics_;
  std::size_t help_checked_ = 0;  ///< help topics before it were seen by an `expect help`
  std::vector<std::wstring> file_dialogs_;
  std::vector<std::wstring> file_dialog_extensions_;
  int display_updates_ = 0;
  int last_line_ = 0;
  /// Parts of the step being performed that run at the next idle moments, in order.
  std::vector<std::function<Outcome()>> follow_ups_;
};

/// A stream buffer that passes text on to another and hands each piece to a sink (a driver's output).
class OutputTap : public std::streambuf {
 public:
  using Sink = std::function<void(std::wstring_view)>;
  OutputTap(std::ostream& target, Sink sink) : target_(target.rdbuf()), sink_(std::move(sink)) {}
  OutputTap(std::ostream& target, HeadlessDriver& driver)
      : OutputTap(target, [&driver](std::wstring_view text) { driver.add_output(text); }) {}

 protected:
  int overflow(int ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  Sink sink_;
};

}  // namespace brimlo::ui
