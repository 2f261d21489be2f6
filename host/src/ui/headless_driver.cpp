// headless_driver.cpp - running a UI script against the dialogs of the session.
#include "ui/headless_driver.h"

#include <algorithm>
#include <cwchar>

#include "brimlo/resbuf.h"
#include "brimlo/win_messages.h"
#include "support/text.h"
#include "ui/color_answer.h"

namespace brimlo::ui {

namespace {

// Runs a queue of steps, parsed from a script or added as code, against the open dialogs, and
// stops at the first failure. idle() runs one step at a time from the cursor next_, input_done()
// runs those that need no dialog, and finish() reports a step left over. File, task and colour
// dialogs take queued answers, or pull a matching answer step forward from the cursor. Output
// lines, help topics and task keys are recorded as they come, for later expect steps to search.
std::wstring quote(const std::wstring& s) { return L"\"" + s + L"\""; }

// The number must reach the end of the text: "12a" is refused, and value then keeps its old
// content.
bool parse_int(const std::wstring& text, int& value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  long v = std::wcstol(text.c_str(), &end, 10);
  if (*end != L'\0' || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

// An expect step must have at least two words, since words[1] is read without a size check.
bool is_check(const Step& s, const wchar_t* name) { return s.words[0] == L"expect" && s.words[1] == name; }

}  // namespace

// Parses into a local list first, so a script with an error adds no steps. A good script goes
// after the steps already queued.
bool HeadlessDriver::load(std::wstring_view script, std::wstring& error) {
  std::vector<Step> steps;
  if (!parse_script(script, steps, error)) return false;
  for (Step& s : steps) steps_.push_back(Entry{std::move(s), {}});
  return true;
}

void HeadlessDriver::add_step(std::wstring text, std::function<Outcome()> run) {
  Entry e;
  e.step.line = steps_.empty() ? 1 : steps_.back().step.line + 1;
  e.step.text = std::move(text);
  e.code = std::move(run);
  steps_.push_back(std::move(e));
}

// Output may arrive in pieces: "ab" and then "c\n" make the one line "abc". Text without its
// newline waits in partial_line_.
void HeadlessDriver::add_output(std::wstring_view text) {
  for (wchar_t c : text) {
    if (c == L'\n') {
      lines_.push_back(partial_line_);
      partial_line_.clear();
    } else if (c != L'\r') {
      partial_line_ += c;
    }
  }
}

// Only the first failure is kept and printed, so errors that follow from it cannot replace it.
void HeadlessDriver::fail(int line, std::wstring step, std::wstring found) {
  if (failed_) return;
  failed_ = true;
  failure_ = Failure{line, std::move(step), std::move(found)};
  *err_ << "brimlo: ui script line " << failure_.line << ": " << text::narrow(failure_.step) << ": "
        << text::narrow(failure_.found) << std::endl;
}

// The line of the step run last, which a dialog callback uses to report a failure of its own.
int HeadlessDriver::current_line() const { return last_line_; }

// A code step counts as needing a dialog, as its content cannot be inspected. The steps listed
// below work on queues, records or the drawing, or check that no dialog is open.
bool HeadlessDriver::needs_dialog(const Entry& e) const {
  if (e.code) return true;
  const Step& s = e.step;
  if (s.words[0] == L"answer") return false;
  return !(is_check(s, L"message") || is_check(s, L"task") || is_check(s, L"help") || is_check(s, L"layer") ||
           is_check(s, L"closed"));
}

bool HeadlessDriver::run(const Entry& e) {
  last_line_ = e.step.line;
  // e may refer into steps_, whose elements can move when steps are inserted; the copy keeps the
  // line and text usable.
  Step step = e.step;
  follow_ups_.clear();
  Outcome o = e.code ? e.code() : perform(e.step);
  if (!o.ok) fail(step.line, step.text, o.found);
  if (!failed_) {
    std::vector<Entry> later;
    for (auto& code : follow_ups_) later.push_back(Entry{step, std::move(code)});
    // Callers have already moved next_ past this step, so its follow-ups run before the next
    // scripted one. With next_ at 4, two follow-ups take places 4 and 5 and the old step 4 moves
    // to 6.
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_), std::make_move_iterator(later.begin()),
                  std::make_move_iterator(later.end()));
  }
  follow_ups_.clear();
  return !failed_;
}

bool HeadlessDriver::idle() {
  if (failed_) return false;
  bool menu_step = next_ < steps_.size() && !steps_[next_].code &&
                   (steps_[next_].step.words[0] == L"menu" || is_check(steps_[next_].step, L"menu"));
  // Dismissing the menu uses up this call but not the step, which runs on a later call.
  if (menu_open() && next_ < steps_.size() && !menu_step) {
    dismiss_menu();
    return true;
  }
  // Being idle with no step left is a failure, reported on the last step's line; an open menu is
  // named ahead of a dialog.
  if (next_ >= steps_.size()) {
    Outcome open = expect_closed();
    fail(last_line_, L"the script ended", menu_open() ? L"a menu is open" : open.ok ? L"a dialog is open" : open.found);
    return false;
  }
  return run(steps_[next_++]);
}

// Stops at the first step that needs a dialog and leaves it, and those after it, in order for
// idle().
bool HeadlessDriver::input_done() {
  while (!failed_ && next_ < steps_.size() && !needs_dialog(steps_[next_])) run(steps_[next_++]);
  return !failed_;
}

bool HeadlessDriver::finish() {
  // Trailing checks run first, so a step still left here is one that needs a dialog.
  input_done();
  if (!failed_ && next_ < steps_.size()) {
    const Entry& e = steps_[next_];
    fail(e.step.line, e.step.text, L"no dialog is open");
  }
  return !failed_;
}

// Looks only at the step under the cursor; a matching answer further on is not found. Running the
// step fills the queue, and next_ moves on so that it is not run twice.
bool HeadlessDriver::take_answer_ahead(const wchar_t* kind) {
  if (failed_ || next_ >= steps_.size() || steps_[next_].code) return false;
  const Step& s = steps_[next_].step;
  if (s.words[0] != L"answer" || s.words[1] != kind) return false;
  return run(steps_[next_++]);
}

int HeadlessDriver::file_nav_dialog(const std::wstring& title, const std::wstring&, const std::wstring& extensions,
                                    const std::wstring&, int flags, std::vector<std::wstring>& chosen) {
  file_dialogs_.push_back(title);
  file_dialog_extensions_.push_back(extensions);
  // Answers queued earlier are used first, in script order; the script is consulted only when none
  // is left.
  if (file_answers_.empty()) take_answer_ahead(L"file");
  if (file_answers_.empty()) {
    fail(current_line(), L"file dialog " + quote(title), L"no answer is waiting");
    return RTCAN;
  }
  std::vector<std::wstring> answer = file_answers_.front();
  file_answers_.pop_front();
  // An empty list stands for cancel, and returning here also ensures that the resize below keeps a
  // real path.
  if (answer.empty()) return RTCAN;
  // Without this bit in flags only the first path of the answer is passed on.
  if (!(flags & 4096)) answer.resize(1);
  chosen = answer;
  return RTNORM;
}

// Opens nothing; the topic is only recorded for expect help.
int HeadlessDriver::help(const std::wstring&, const std::wstring& topic, int) {
  help_topics_.push_back(topic);
  return RTNORM;
}

int HeadlessDriver::task_dialog(const std::wstring& key, const std::vector<int>& buttons) {
  tasks_shown_.push_back(key);
  if (task_answers_.empty()) take_answer_ahead(L"task");
  if (task_answers_.empty()) {
    fail(current_line(), L"task dialog " + quote(key), L"no answer is waiting");
    return -1;
  }
  int answer = task_answers_.front();
  task_answers_.pop_front();
  // The answer must be one of the buttons offered: 7 against buttons 1 and 2 fails with "button 7
  // is not offered (1 2)". It has left the queue by then.
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
    std::wstring offered;
    for (int b : buttons) offered += (offered.empty() ? L"" : L" ") + std::to_wstring(b);
    fail(current_line(), L"task dialog " + quote(key),
         L"button " + std::to_wstring(answer) + L" is not offered (" + offered + L")");
    return -1;
  }
  return answer;
}

// False has three causes: no answer, "cancel" and text that is no colour. Only "cancel" leaves the
// script running.
bool HeadlessDriver::color_dialog(BmCmColor& color) {
  if (color_answers_.empty()) take_answer_ahead(L"color");
  if (color_answers_.empty()) {
    fail(current_line(), L"colour dialog", L"no answer is waiting");
    return false;
  }
  std::wstring answer = color_answers_.front();
  color_answers_.pop_front();
  if (answer == L"cancel") return false;
  if (parse_color_answer(answer, color)) return true;
  fail(current_line(), L"colour dialog", L"the answer " + quote(answer) + L" is no colour");
  return false;
}

int HeadlessDriver::message_box(const std::wstring& text, const std::wstring& caption, unsigned type) {
  // Recorded as one entry even if it spans lines, so that expect message can find it.
  lines_.push_back(text);
  return editor::UiDriver::message_box(text, caption, type);
}

// Words are indexed without size checks, so each step must already have the words its verb needs.
// Failures are returned, and run() records them.
Outcome HeadlessDriver::perform(const Step& s) {
  const std::vector<std::wstring>& w = s.words;
  auto number = [&](std::size_t at, int& value) { return parse_int(w[at], value); };
  auto bad = [&](std::size_t at) { return Outcome::fail(quote(w[at]) + L" is not a number"); };
  int id = 0, value = 0;
  const std::wstring& verb = w[0];

  if (verb == L"answer") {
    if (w[1] == L"file") {
      std::vector<std::wstring> paths(w.begin() + 2, w.end());
      // Only a lone "cancel" cancels; among several words it is taken as a path.
      if (paths.size() == 1 && paths[0] == L"cancel") paths.clear();
      file_answers_.push_back(paths);
    } else if (w[1] == L"task") {
      if (!number(2, value)) return bad(2);
      task_answers_.push_back(value);
    } else {
      color_answers_.push_back(w[2]);
    }
    return {};
  }
  if (verb == L"expect") {
    const std::wstring& check = w[1];
    if (check == L"message") {
      std::vector<std::wstring> seen = lines_;
      if (!partial_line_.empty()) seen.push_back(partial_line_);
      // The check uses up all output so far, whether or not it matches, so a second expect message
      // sees only what came later. An unfinished last line is searched too.
      lines_.clear();
      partial_line_.clear();
      for (const std::wstring& line : seen)
        if (line.find(w[2]) != std::wstring::npos) return {};
      std::wstring found = L"no line contains it";
      if (!seen.empty()) found += L"; last line " + quote(seen.back());
      return Outcome::fail(found);
    }
    if (check == L"task") {
      std::vector<std::wstring> seen = tasks_shown_;
      // As with messages, the record is emptied by the check, but here the whole key must match.
      tasks_shown_.clear();
      if (std::find(seen.begin(), seen.end(), w[2]) != seen.end()) return {};
      std::wstring found;
      for (const auto& k : seen) found += (found.empty() ? L"" : L" ") + quote(k);
      return Outcome::fail(L"task dialogs shown: " + (found.empty() ? L"none" : found));
    }
    if (check == L"help") {
      std::vector<std::wstring> seen(help_topics_.begin() + static_cast<std::ptrdiff_t>(help_checked_),
                                     help_topics_.end());
      // Topics are kept, and this mark makes the next check start with those opened after this
      // one.
      help_checked_ = help_topics_.size();
      if (std::find(seen.begin(), seen.end(), w[2]) != seen.end()) return {};
      std::wstring found;
      for (const auto& t : seen) found += (found.empty() ? L"" : L" ") + quote(t);
      return Outcome::fail(found.empty() ? L"no help opened" : L"help opened: " + found);
    }
    if (check == L"layer") return expect_layer(w[2], w[3]);
    if (check == L"closed") return expect_closed();
    if (check == L"caption") return expect_caption(w[2]);
    if (check == L"menu") {
      if (!number(2, value)) return bad(2);
      if (w[3] != L"enabled" && w[3] != L"disabled")
        return Outcome::fail(quote(w[3]) + L" is neither enabled nor disabled");
      return expect_menu(static_cast<UINT>(value), w[3] == L"enabled");
    }
    // The checks from here on name a control, whose id is the third word.
    if (!number(2, id)) return bad(2);
    if (check == L"enabled" || check == L"disabled") return expect_enabled(id, check == L"enabled");
    if (check == L"checked" || check == L"unchecked") return expect_checked(id, check == L"checked");
    if (check == L"text") return expect_text(id, w[3]);
    if (check == L"tip") return expect_tip(id, w[3]);
    if (check == L"items") return expect_items(id, std::vector<std::wstring>(w.begin() + 3, w.end()));
    if (check == L"rows") return expect_rows(id, std::vector<std::wstring>(w.begin() + 3, w.end()));
    std::vector<int> numbers;
    for (std::size_t i = 3; i < w.size(); ++i) {
      if (!number(i, value)) return bad(i);
      numbers.push_back(value);
    }
    if (check == L"columns") return expect_columns(id, numbers);
    if (check == L"images") return expect_images(id, numbers);
    // Any check not matched above ends here, so a new one needs its own branch before this line.
    return expect_selected(id, numbers);
  }
  if (verb == L"wait") return expect_dialog_name(w[1]);
  if (verb == L"close") return close_dialog();
  if (verb == L"menu") {
    if (!number(1, value)) return bad(1);
    return choose_menu(static_cast<UINT>(value));
  }
  if (verb == L"resize") {
    int height = 0;
    if (!number(1, value)) return bad(1);
    if (!number(2, height)) return bad(2);
    return resize(value, height);
  }
  // The verbs from here on take a control id as their second word; item below relies on id being
  // set.
  if (!number(1, id)) return bad(1);
  // An item by index, or name:TEXT by its text.
  auto item = [&](std::size_t at, int& index) -> Outcome {
    // The text is looked up when the step runs, so "name:Wall" finds "Wall" in the list as it is
    // then.
    if (w[at].rfind(L"name:", 0) == 0) {
      std::optional<int> found = item_index(id, w[at].substr(5));
      if (!found) return Outcome::fail(L"no item " + quote(w[at].substr(5)) + L" in list " + std::to_wstring(id));
      index = *found;
      return {};
    }
    if (!number(at, index)) return bad(at);
    return {};
  };
  if (verb == L"click") return click(id);
  if (verb == L"focus") return focus(id);
  if (verb == L"type") return type_text(id, w[2]);
  if (verb == L"key") return press_key(id, w[2]);
  if (verb == L"pick") return pick(id, w[2]);
  if (verb == L"rclick") {
    if (w.size() < 3) return right_click(id, std::nullopt);
    if (Outcome o = item(2, value); !o.ok) return o;
    return right_click(id, value);
  }
  if (verb == L"colclick") {
    if (!number(2, value)) return bad(2);
    return column_click(id, value);
  }
  if (verb == L"colfit") {
    if (!number(2, value)) return bad(2);
    return fit_column(id, value);
  }
  if (verb == L"colwidth") {
    int width = 0;
    if (!number(2, value)) return bad(2);
    if (!number(3, width)) return bad(3);
    return column_width(id, value, width);
  }
  if (verb == L"select") {
    std::vector<int> indexes;
    for (std::size_t i = 2; i < w.size(); ++i) {
      // All items are resolved before the first click, so a bad one fails the step with nothing
      // clicked.
      if (Outcome o = item(i, value); !o.ok) return o;
      indexes.push_back(value);
    }
    // A ctrl-click waits for the click before it, so that it aims at the list as that click left it.
    for (std::size_t i = 1; i < indexes.size(); ++i)
      follow_ups_.push_back([id, index = indexes[i]] { return click_item(id, index, MK_CONTROL); });
    // The first click has no modifier and the others are queued: items 0, 3 and 5 give a plain
    // click on 0, then ctrl-clicks on 3 and 5. No items is a success that clicks nothing.
    return indexes.empty() ? Outcome{} : click_item(id, indexes[0], 0);
  }
  if (Outcome o = item(2, value); !o.ok) return o;
  if (verb == L"dblclick") return double_click(id, value);
  if (verb == L"ctrl") return click_item(id, value, MK_CONTROL);
  // Any verb left over becomes a shift-click, so a new verb needs its own branch above.
  return click_item(id, value, MK_SHIFT);
}

int OutputTap::overflow(int ch) {
  // End-of-file carries no character, so nothing is forwarded and a value other than eof reports
  // success.
  if (ch == traits_type::eof()) return traits_type::not_eof(ch);
  char c = static_cast<char>(ch);
  xsputn(&c, 1);
  return ch;
}

// The sink gets the whole text before the target does; the result is the count that the target
// accepted.
std::streamsize OutputTap::xsputn(const char* s, std::streamsize n) {
  sink_(text::widen(std::string(s, static_cast<std::size_t>(n))));
  return target_->sputn(s, n);
}

}  // namespace brimlo::ui
