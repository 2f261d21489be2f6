// object_spans.cpp - reading the text object by object, in turn or with a
// thread that reads the tags ahead.
#include "dxf/object_spans.h"

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "dxf/tag_writer.h"

namespace brimlo::dxf {

namespace {

/// Tells whether each pair of an object reads back as the line style writes
/// it: the code line that of its code, and one line end after each value.
class StyleCheck {
 public:
  StyleCheck(std::string_view text, const db::LineStyle& style)
      : text_(text), style_(style), lines_(CodeLines::of(style)), line_end_(style.crlf ? 2 : 1) {}
  /// An object begins at its "0" pair, whose code line the pair before told.
  void begin(const RawTag& zero, bool zero_styled) {
    styled_ = zero_styled;
    value_end_ = zero.value.data() + zero.value.size();
  }
  /// Whether the pair's code line is styled; the line ends before it count
  /// towards the object (for a "0" pair, the last of its value).
  bool look(const RawTag& tag) {
    styled_ &= static_cast<std::size_t>(text_.data() + tag.offset - value_end_) == line_end_;
    return code_styled(tag);
  }
  /// Whether the pair's code line is as the style writes its code.
  bool code_styled(const RawTag& tag) const {
    const char* at = text_.data() + tag.offset;
    std::string_view code_line(at, static_cast<std::size_t>(tag.value.data() - at));
    std::size_t readable = text_.size() - tag.offset;
    bool styled = lines_.holds(code_line, readable, tag.code);
    // Codes past the table, and lines at the text's very end, the slow way.
    if (!styled && (tag.code < 0 || tag.code >= CodeLines::kCount || readable < 8))
      styled = TagWriter::is_code_line(code_line, readable, tag.code, style_);
    return styled;
  }
  /// The pair is the object's.
  void take(const RawTag& tag, bool code_styled) {
    styled_ &= code_styled;
    value_end_ = tag.value.data() + tag.value.size();
  }
  /// No "0" pair follows: the text ends after the object.
  void end_of_text() {
    styled_ &= static_cast<std::size_t>(text_.data() + text_.size() - value_end_) == line_end_;
  }
  bool styled() const { return styled_; }

 private:
  std::string_view text_;
  db::LineStyle style_;
  const CodeLines& lines_;
  std::size_t line_end_;
  bool styled_ = false;
  const char* value_end_ = nullptr;
};

/// What reading one object left: where it ends in its batch's tags, the "0"
/// pair after it, and where the tokenizer stood then (or the fault that stopped it).
struct Record {
  std::string_view type;
  std::uint64_t offset = 0;
  std::size_t tag_end = 0;
  RawTag next;
  bool has_next = false;
  bool styled = false, next_styled = false;
  std::uint64_t resume = 0;
  std::size_t line = 0;
  Brim::ErrorStatus fault = Brim::eOk;
};

// Each on cache lines of its own: one thread fills a batch while another
// reads the one beside it, and a shared line would pass between them at every pair.
struct alignas(64) Batch {
  std::vector<Record> records;
  std::vector<RawTag> tags;
  std::vector<Preread> pre;  ///< of each record's tags
  std::exception_ptr error;
  std::size_t owner = 0;  ///< the thread whose batch it is
  /// Its region of the text: where its first object's "0" pair stands, and
  /// where the next region's does (its objects start before that).
  std::uint64_t start = 0, bound = 0;
  std::size_t line_seed = 0;  ///< the line its lines were counted from at start (0: the text's own)
  /// Its thread found no "0" pair to read at its start.
  bool given_up = false;
};

// The text is read in regions of about this size, one batch each, by threads
// in turn; each thread has a few batches, so that reading ahead costs a few
// megabytes.
constexpr std::size_t kRegion = std::size_t{96} << 10;
constexpr std::size_t kThreads = 2;
constexpr std::size_t kBatchesEach = 4;
// A region's thread counts lines from this, not knowing where it starts:
// far from 0, so that faults are counted as when read from the start.
constexpr std::size_t kLineSeed = std::size_t{1} << 40;

/// The line at `at` without its line end; at moves past it.
std::string_view line_at(std::string_view text, std::uint64_t& at) {
  const char* p = text.data() + at;
  const char* end = text.data() + text.size();
  const char* nl = tokenizer_detail::line_end(p, end);
  std::string_view line(p, static_cast<std::size_t>(nl - p));
  at += line.size() + (nl < end ? 1 : 0);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

/// Where a region begins: the first line after from that reads as code 0
/// and is followed by a line that cannot be a group code. In a text read from
/// the start, that line is the code of a "0" pair; or else reading from the
/// start faults on the line after it, and never gets past.
std::uint64_t region_start(std::string_view text, std::uint64_t from) {
  if (from >= text.size()) return text.size();
  std::uint64_t at = from;
  if (text[at - 1] != '\n') (void)line_at(text, at);  // the rest of the line from stands in
  while (at < text.size()) {
    std::uint64_t begin = at;
    std::string_view line = line_at(text, at);
    int code = -1;
    if (line.size() > kMaxLineLength || !parse_code(line, code) || code != 0 || at >= text.size()) continue;
    std::uint64_t after = at;
    std::string_view value = line_at(text, after);
    int ignored = 0;
    if (value.size() > kMaxLineLength || !parse_code(value, ignored)) return begin;
  }
  return text.size();
}

}  // namespace

/// The threads that read ahead: each tokenizes regions of the text in turn
/// into batches of its own and works out their objects' Prereads; the cursor
/// takes the batches in text order, checks that each region begins where the
/// one before it ended (reading it again in turn when not), and gives each
/// back once past it.
class SpanCursor::Ahead {
 public:
  Ahead(Tokenizer tok, RawTag next, bool next_styled, std::string_view text, const db::LineStyle& style)
      : text_(text),
        style_(style),
        tok_(tok),
        first_(next),
        first_styled_(next_styled),
        expected_(next.offset),
        next_(next),
        next_styled_(next_styled),
        resume_(tok.position()),
        resume_line_(tok.line()) {
    for (std::size_t t = 0; t < kThreads; ++t) {
      for (std::size_t i = 0; i < kBatchesEach; ++i) {
        Batch& b = batches_[t * kBatchesEach + i];
        b.owner = t;
        free_[t].batches.push_back(&b);
      }
    }
    try {
      for (std::size_t t = 0; t < kThreads; ++t) threads_[t] = std::thread([this, t] { run(t); });
    } catch (...) {
      stop();
      throw;
    }
  }
  ~Ahead() { stop(); }

  /// The next batch in text order, waiting for it, and settled; the previous
  /// one (if any) goes back. The reader never waits past a stop: only its own
  /// end stops the threads.
  Batch* take(Batch* done) {
    Batch* b = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (done) give(free_[done->owner], done);
      b = take_from(ready_[taken_++ % kThreads], lock);
    }
    settle(*b);
    return b;
  }

 private:
  /// Batches handed from one thread to another, in order, and whether the
  /// taker waits for one.
  struct Handover {
    std::deque<Batch*> batches;
    std::condition_variable cv;
    bool taker_waits = false;
  };
  /// With the lock held.
  static void give(Handover& h, Batch* b) {
    h.batches.push_back(b);
    if (h.taker_waits) h.cv.notify_one();
  }
  /// The next batch of h, waiting for it; null once the threads are stopping.
  Batch* take_from(Handover& h, std::unique_lock<std::mutex>& lock) {
    h.taker_waits = true;
    h.cv.wait(lock, [&] { return stop_ || !h.batches.empty(); });
    h.taker_waits = false;
    if (stop_) return nullptr;
    Batch* b = h.batches.front();
    h.batches.pop_front();
    return b;
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    for (Handover& h : free_) h.cv.notify_one();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  /// Where region k begins (the text's end when there is none).
  std::uint64_t region(std::size_t k) const {
    if (k == 0) return first_.offset;
    return region_start(text_, std::max<std::uint64_t>(k * kRegion, first_.offset + 1));
  }

  /// Reads the regions t, t + kThreads, ... into batches of thread t.
  void run(std::size_t t) {
    StyleCheck check(text_, style_);
    for (std::size_t k = t;; k += kThreads) {
      std::uint64_t start = region(k);
      if (start >= text_.size()) return;
      Batch* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        if (!(b = take_from(free_[t], lock))) return;
      }
      b->records.clear();
      b->tags.clear();
      b->error = nullptr;
      b->start = start;
      b->bound = region(k + 1);
      b->line_seed = 0;
      b->given_up = false;
      try {
        Tokenizer tok = tok_;
        RawTag first = first_;
        bool first_styled = first_styled_;
        if (k > 0) {
          tok.seek(start, kLineSeed);
          b->line_seed = kLineSeed;
          b->given_up = tok.next(first) != Brim::eOk || first.code != 0;
          if (!b->given_up) first_styled = check.code_styled(first);
        }
        if (!b->given_up) {
          RawTag next = first;
          fill(*b, tok, next);
        }
        if (!b->given_up) split(*b, check, first, first_styled);
      } catch (...) {
        // The reading stops there: none of this batch is worked out for certain.
        b->records.clear();
        b->error = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      give(ready_[t], b);
      if (b->error) return;
    }
  }

  /// Reads the objects of the batch's region, from the "0" pair next, until
  /// the next "0" pair stands at its bound or past it, or none follows. A
  /// region begun inside a value reads its pairs out of step, and so faults
  /// at its bound at the latest, where a line follows a code 0 that cannot
  /// be a code.
  static void fill(Batch& b, Tokenizer& tok, RawTag& next) {
    while (next.offset < b.bound && read_object(b, tok, next)) {
    }
  }

  /// Makes the batch's lines the text's and checks that it begins where the
  /// one before ended, else reads it again in turn from there; then notes
  /// where the next must begin.
  void settle(Batch& b) {
    if (b.error || !going_) return;
    if (b.start != expected_ || b.given_up) {
      b.records.clear();
      b.tags.clear();
      b.line_seed = 0;
      Tokenizer tok(text_);
      tok.seek(resume_, resume_line_);
      RawTag next = next_;
      fill(b, tok, next);
      StyleCheck check(text_, style_);
      split(b, check, next_, next_styled_);
    } else if (b.line_seed) {
      for (Record& r : b.records) r.line = r.line - b.line_seed + line_;
    }
    if (b.records.empty()) return;
    const Record& last = b.records.back();
    going_ = last.has_next;
    expected_ = last.next.offset;
    next_ = last.next;
    next_styled_ = last.next_styled;
    resume_ = last.resume;
    resume_line_ = last.line;
    line_ = last.line - 2;  // a "0" pair is two lines
  }

  /// Works out each object's Preread once the batch is whole, its tags in
  /// their place, and whether the object is in the line style; the first
  /// object begins at the "0" pair zero, and each after it at the one the
  /// one before it ended on.
  static void split(Batch& b, StyleCheck& check, RawTag zero, bool zero_styled) {
    if (b.pre.size() < b.records.size()) b.pre.resize(b.records.size());
    std::span<const RawTag> tags(b.tags);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < b.records.size(); ++i) {
      Record& r = b.records[i];
      check.begin(zero, zero_styled);
      for (const RawTag& tag : tags.subspan(begin, r.tag_end - begin)) check.take(tag, check.look(tag));
      if (r.has_next) {
        zero = r.next;
        zero_styled = check.look(r.next);
      } else {
        check.end_of_text();
      }
      r.styled = check.styled();
      r.next_styled = zero_styled;
      Preread& pre = b.pre[i];
      pre.view.split(r.type, tags.subspan(begin, r.tag_end - begin));
      pre.places = common_places(pre.view.tags().first(pre.view.xdata_begin()));
      pre.maker = maker_of(pre.view);
      begin = r.tag_end;
    }
  }

  /// Reads the object of the pending "0" pair into the batch, as advance()
  /// does, but for the line style, which split() works out; false when
  /// nothing follows it.
  static bool read_object(Batch& b, Tokenizer& tok, RawTag& next) {
    Record r;
    r.type = next.value;
    r.offset = next.offset;
    // Each pair is read in place, and taken back when it is none of the object's.
    while (!tok.at_end()) {
      RawTag& tag = b.tags.emplace_back();
      if (Brim::ErrorStatus s = tok.next(tag); s != Brim::eOk) {
        b.tags.pop_back();
        r.fault = s;
        break;
      }
      if (tag.code == 0) {
        next = tag;
        b.tags.pop_back();
        r.has_next = true;
        break;
      }
    }
    r.tag_end = b.tags.size();
    r.next = next;
    r.resume = tok.position();
    r.line = tok.line();
    b.records.push_back(r);
    return r.has_next;
  }

  // Read by the threads, written before they start.
  std::string_view text_;
  db::LineStyle style_;
  Tokenizer tok_;         ///< where the first region's first object begins
  RawTag first_;          ///< its "0" pair
  bool first_styled_;     ///< that pair's code line is as the style writes it
  Batch batches_[kThreads * kBatchesEach];
  alignas(64) std::mutex mutex_;
  /// Batches given back to each thread, and read by each.
  Handover free_[kThreads], ready_[kThreads];
  bool stop_ = false;
  std::thread threads_[kThreads];

  // The cursor's: where the next region must begin (the "0" pair the one
  // before ended on, whether its code line is styled, the tokenizer's place
  // and line after it, and the line before it), and whether one must.
  alignas(64) std::size_t taken_ = 0;
  std::uint64_t expected_;
  RawTag next_;
  bool next_styled_;
  std::uint64_t resume_;
  std::size_t resume_line_, line_ = 0;
  bool going_ = true;

 public:
  Batch* batch = nullptr;  ///< the one the current object is in
  std::size_t index = 0;   ///< the next record of it
};

SpanCursor::SpanCursor(std::string_view text, db::LineStyle style, bool read_ahead)
    : text_(text), tok_(text), style_(style), read_ahead_(read_ahead) {}

SpanCursor::~SpanCursor() = default;

SpanCursor::SpanCursor(const SpanCursor& other)
    : text_(other.text_),
      tok_(other.tok_),
      style_(other.style_),
      prefix_end_(other.prefix_end_),
      current_(other.current_),
      tags_(other.current_.tags.begin(), other.current_.tags.end()),
      next_(other.next_),
      next_styled_(other.next_styled_),
      has_next_(other.has_next_),
      fault_(other.fault_) {
  current_.tags = tags_;
  current_.pre = nullptr;
}

void SpanCursor::fail(Brim::ErrorStatus status, std::size_t line, std::string detail) {
  if (fault_.status != Brim::eOk) return;
  fault_ = {status, line, std::move(detail)};
}

std::size_t SpanCursor::line_of(std::uint64_t offset) const {
  offset = std::min<std::uint64_t>(offset, text_.size());
  return 1 +
         static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool SpanCursor::start() {
  for (;;) {
    if (tok_.at_end()) {
      fail(Brim::eNotADrawing, 0, "the file holds no DXF section");
      return false;
    }
    Brim::ErrorStatus s = tok_.next(next_);
    if (s != Brim::eOk || (next_.code != 999 && !(next_.code == 0 && next_.value == "SECTION"))) {
      fail(Brim::eNotADrawing, 0, "the file does not start like a DXF file");
      return false;
    }
    if (next_.code == 0) break;
    prefix_end_ = tok_.position();
  }
  has_next_ = true;
  if (read_ahead_) {
    try {
      ahead_ = std::make_unique<Ahead>(tok_, next_, next_styled_, text_, style_);
    } catch (const std::system_error&) {
      ahead_.reset();  // no thread to be had: the cursor reads in turn
    }
  }
  return true;
}

bool SpanCursor::advance() {
  if (fault_.status != Brim::eOk) return false;
  if (!has_next_) {
    // The tokenizer, at the end, names the last line read.
    RawTag ignored;
    Brim::ErrorStatus status = tok_.next(ignored);
    fail(status, tok_.line(), "the file ends inside a section");
    return false;
  }
  if (ahead_) return advance_ahead();
  current_.type = next_.value;
  current_.offset = next_.offset;
  tags_.clear();
  has_next_ = false;
  StyleCheck check(text_, style_);
  check.begin(next_, next_styled_);
  while (!tok_.at_end()) {
    RawTag& tag = tags_.emplace_back();
    if (Brim::ErrorStatus s = tok_.next(tag); s != Brim::eOk) {
      tags_.pop_back();
      current_.tags = tags_;
      fail(s, tok_.line(), "");
      return false;
    }
    bool code_styled = check.look(tag);
    if (tag.code == 0) {
      next_ = tag;
      next_styled_ = code_styled;
      tags_.pop_back();
      has_next_ = true;
      break;
    }
    check.take(tag, code_styled);
  }
  if (!has_next_) check.end_of_text();
  current_.styled = check.styled();
  current_.tags = tags_;
  current_.text = text_.substr(current_.offset, next_offset() - current_.offset);
  return true;
}

bool SpanCursor::advance_ahead() {
  Ahead& a = *ahead_;
  // Regions that hold no object's start come as empty batches.
  while (!a.batch || a.index == a.batch->records.size()) {
    if (a.batch && a.batch->error) std::rethrow_exception(a.batch->error);
    a.batch = a.take(a.batch);
    a.index = 0;
  }
  const Batch& b = *a.batch;
  const Record& r = b.records[a.index];
  std::size_t tag_begin = a.index == 0 ? 0 : b.records[a.index - 1].tag_end;
  ++a.index;
  current_.type = r.type;
  current_.offset = r.offset;
  current_.tags = std::span<const RawTag>(b.tags).subspan(tag_begin, r.tag_end - tag_begin);
  current_.pre = &b.pre[a.index - 1];
  has_next_ = r.has_next;
  next_ = r.next;
  next_styled_ = r.next_styled;
  current_.styled = r.styled;
  tok_.seek(r.resume, r.line);
  if (r.fault != Brim::eOk) {
    fail(r.fault, r.line, "");
    return false;
  }
  current_.text = text_.substr(current_.offset, next_offset() - current_.offset);
  return true;
}

}  // namespace brimlo::dxf
