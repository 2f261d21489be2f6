// object_spans.cpp - reading the text object by object, in turn or with a
// thread that reads the tags ahead.
#include "dxf/object_spans.h"

#include <algorithm>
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
    const char* at = text_.data() + tag.offset;
    std::string_view code_line(at, static_cast<std::size_t>(tag.value.data() - at));
    std::size_t readable = text_.size() - tag.offset;
    bool code_styled = lines_.holds(code_line, readable, tag.code);
    // Codes past the table, and lines at the text's very end, the slow way.
    if (!code_styled && (tag.code < 0 || tag.code >= CodeLines::kCount || readable < 8))
      code_styled = TagWriter::is_code_line(code_line, readable, tag.code, style_);
    styled_ &= static_cast<std::size_t>(at - value_end_) == line_end_;
    return code_styled;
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

// Each on cache lines of its own: one thread fills a batch while the next
// reads the one beside it, and a shared line would pass between them at every pair.
struct alignas(64) Batch {
  std::vector<Record> records;
  std::vector<RawTag> tags;
  std::vector<Preread> pre;  ///< of each record's tags
  std::exception_ptr error;
};

// A batch holds whole objects, this many tags or more; few batches are in
// flight, so that reading ahead costs a few hundred kilobytes.
constexpr std::size_t kBatchTags = 8192;
constexpr std::size_t kBatches = 6;

}  // namespace

/// The threads that read ahead, one after the other: the first tokenizes free
/// batches in text order, the second splits their tags in that order, and the
/// cursor takes the split ones in that order and gives each back once past it.
class SpanCursor::Ahead {
 public:
  Ahead(Tokenizer tok, RawTag next, bool next_styled, std::string_view text, const db::LineStyle& style)
      : tok_(tok), next_(next), zero_(next), zero_styled_(next_styled), check_(text, style) {
    for (Batch& b : batches_) free_.batches.push_back(&b);
    splitter_ = std::thread([this] { run_split(); });
    try {
      thread_ = std::thread([this] { run(); });
    } catch (...) {
      stop();
      throw;
    }
  }
  ~Ahead() { stop(); }

  /// The next batch, waiting for it; the previous one (if any) goes back.
  /// The reader never waits past a stop: only its own end stops the threads.
  Batch* take(Batch* done) {
    std::unique_lock lock(mutex_);
    if (done) give(free_, done);
    return take_from(filled_, lock);
  }

 private:
  /// Batches handed from one thread to the next, in order, and whether the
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
    free_.cv.notify_one();
    tokenized_.cv.notify_one();
    if (thread_.joinable()) thread_.join();
    if (splitter_.joinable()) splitter_.join();
  }

  void run() {
    bool more = true;
    while (more) {
      Batch* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        if (!(b = take_from(free_, lock))) return;
      }
      b->records.clear();
      b->tags.clear();
      b->error = nullptr;
      try {
        while (more && (b->records.empty() || b->tags.size() < kBatchTags)) more = read_object(*b);
      } catch (...) {
        // The reading stops there: none of this batch is worked out for certain.
        b->records.clear();
        b->error = std::current_exception();
        more = false;
      }
      std::lock_guard lock(mutex_);
      give(tokenized_, b);
    }
  }

  void run_split() {
    for (;;) {
      Batch* b = nullptr;
      {
        std::unique_lock lock(mutex_);
        if (!(b = take_from(tokenized_, lock))) return;
      }
      if (!b->error) {
        try {
          split(*b);
        } catch (...) {
          // The cursor stops at this batch, so none of the ones after it are read.
          b->records.clear();
          b->error = std::current_exception();
        }
      }
      std::lock_guard lock(mutex_);
      give(filled_, b);
    }
  }

  /// Works out each object's Preread once the batch is whole, its tags in
  /// their place, and whether the object is in the line style: the batches
  /// come in text order, and each object begins at the "0" pair the one
  /// before it ended on.
  void split(Batch& b) {
    if (b.pre.size() < b.records.size()) b.pre.resize(b.records.size());
    std::span<const RawTag> tags(b.tags);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < b.records.size(); ++i) {
      Record& r = b.records[i];
      check_.begin(zero_, zero_styled_);
      for (const RawTag& tag : tags.subspan(begin, r.tag_end - begin)) check_.take(tag, check_.look(tag));
      if (r.has_next) {
        zero_ = r.next;
        zero_styled_ = check_.look(r.next);
      } else {
        check_.end_of_text();
      }
      r.styled = check_.styled();
      r.next_styled = zero_styled_;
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
  bool read_object(Batch& b) {
    Record r;
    r.type = next_.value;
    r.offset = next_.offset;
    // Each pair is read in place, and taken back when it is none of the object's.
    while (!tok_.at_end()) {
      RawTag& tag = b.tags.emplace_back();
      if (Brim::ErrorStatus s = tok_.next(tag); s != Brim::eOk) {
        b.tags.pop_back();
        r.fault = s;
        break;
      }
      if (tag.code == 0) {
        next_ = tag;
        b.tags.pop_back();
        r.has_next = true;
        break;
      }
    }
    r.tag_end = b.tags.size();
    r.next = next_;
    r.resume = tok_.position();
    r.line = tok_.line();
    b.records.push_back(r);
    return r.has_next;
  }

  // What each thread writes as it goes stands on cache lines of its own.
  alignas(64) Tokenizer tok_;
  RawTag next_;                         ///< the "0" pair the tokenizer stopped at
  alignas(64) RawTag zero_;             ///< the "0" pair the splitter's next object begins at
  bool zero_styled_;         ///< its code line is as the style writes it
  StyleCheck check_;         ///< the splitter's
  Batch batches_[kBatches];
  alignas(64) std::mutex mutex_;
  /// Batches given back, tokenized, split.
  Handover free_, tokenized_, filled_;
  bool stop_ = false;
  std::thread splitter_, thread_;

 public:
  alignas(64) Batch* batch = nullptr;  ///< the one the current object is in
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
  if (!a.batch || a.index == a.batch->records.size()) {
    if (a.batch && a.batch->error) std::rethrow_exception(a.batch->error);
    a.batch = a.take(a.batch);
    a.index = 0;
    if (a.batch->records.empty()) std::rethrow_exception(a.batch->error);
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
