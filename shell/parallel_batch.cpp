// parallel_batch.cpp - worker processes of a batch, their output in input order.
#include "shell/parallel_batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>

#include "shell/batch.h"
#include "shell/batch_signals.h"
#include "support/file_checks.h"

namespace brimlo::shell {

namespace {

/// The worker's result arrives on this descriptor.
constexpr int kResultFd = 3;
constexpr int kPollMs = 500;

// A child process and what it has written so far. A descriptor of -1 has reached its end; the
// worker is finished when all three have. The output is held in memory until then, so that the
// output of two drawings never mixes.
struct Worker {
  std::size_t index = 0;
  int slot = 0;
  pid_t pid = -1;
  int fds[3] = {-1, -1, -1};  ///< its stdout, stderr and result
  std::string data[3];
  std::chrono::steady_clock::time_point start;
};

/// Puts from at descriptor to, open across exec.
void move_to(int from, int to) {
  if (from == to) ::fcntl(to, F_SETFD, 0);
  else ::dup2(from, to);
}

// Starts this program again for one drawing, with three pipes back to the parent. On false, no
// process was started and the pipes are closed; w is filled only on success.
bool spawn(const std::string& program, const Options& options, const Drawing& drawing, Worker& w, std::string& error) {
  int pipes[3][2];
  for (int i = 0; i < 3; ++i) {
    // Close-on-exec keeps the pipe ends of one worker out of the others. A copy of a write end
    // left open elsewhere would keep the reader from seeing the end of the output.
    if (::pipe2(pipes[i], O_CLOEXEC) != 0) {
      error = "cannot start a worker process: " + io::system_reason(errno);
      for (int j = 0; j < i; ++j) ::close(pipes[j][0]), ::close(pipes[j][1]);
      return false;
    }
  }
  std::vector<std::string> args = {program};
  args.insert(args.end(), options.worker_arguments.begin(), options.worker_arguments.end());
  // Gives for example: brimlo --save --batch-worker 3 -- plan.dxf. The "--" keeps a path that
  // begins with a dash from being read as an option.
  args.insert(args.end(), {"--batch-worker", std::to_string(kResultFd), "--", drawing.path});
  std::vector<char*> argv;
  // The pointers lead into args, which must not change from here on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    // Ctrl+C is the parent's to handle: the worker finishes its drawing.
    std::signal(SIGINT, SIG_IGN);
    move_to(pipes[0][1], STDOUT_FILENO);
    move_to(pipes[1][1], STDERR_FILENO);
    move_to(pipes[2][1], kResultFd);
    // A worker must not read the terminal or input meant for the parent.
    int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) move_to(null, STDIN_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The parent's copies of the write ends must go, or its reads would never report the end.
  for (auto& p : pipes) ::close(p[1]);
  if (pid < 0) {
    error = "cannot start a worker process: " + io::system_reason(errno);
    for (auto& p : pipes) ::close(p[0]);
    return false;
  }
  w.pid = pid;
  for (int i = 0; i < 3; ++i) w.fds[i] = pipes[i][0];
  w.start = std::chrono::steady_clock::now();
  return true;
}

/// How a worker that gave no result ended.
std::string worker_end(const std::string& path, int status) {
  if (WIFSIGNALED(status))
    return "the worker process for " + path + " ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  // A program that could not be executed shows up here as status 127, from the _exit after execv.
  return "the worker process for " + path + " ended with status " + std::to_string(WEXITSTATUS(status)) +
         " without a result";
}

// Called once all three pipes have ended, and reaps the child. A result that can't be read is
// replaced as a whole, since parsing may have filled a part of it.
WorkerOutput collect(Worker& w, const Drawing& drawing) {
  int status = 0;
  while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  WorkerOutput output{std::move(w.data[0]), std::move(w.data[1]), {}};
  if (!result_from_json(w.data[2], output.result)) {
    output.result = DrawingResult{kBadUsage, Outcome::kFailed, worker_end(drawing.path, status),
                                  std::chrono::duration<double>(std::chrono::steady_clock::now() - w.start).count(),
                                  {}};
  }
  return output;
}

/// Reads what is there; false once the descriptor has ended.
bool drain(int fd, std::string& into) {
  // One read of at most 16384 bytes; what is left stays in the pipe for the next round.
  char buffer[1 << 14];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  // An interrupted or empty read leaves the descriptor open; other errors count as its end.
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

// Each round starts workers up to the limit, hands on finished drawings in input order, waits for
// output and collects the workers that ended. After a stop request no new worker starts, but the
// running ones are waited for, so the count returned can be below the number of drawings.
std::size_t run_parallel(const Options& options, const std::vector<Drawing>& drawings, Progress& progress,
                         const std::function<void(std::size_t index, const WorkerOutput& output)>& done) {
  std::error_code ec;
  // The workers run the very program running now, however it was called.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::size_t jobs = static_cast<std::size_t>(options.jobs);
  // Results waiting for their turn: if drawing 1 ends before drawing 0, it stays here until 0 is
  // handed on, then both go out in one round.
  std::vector<std::optional<WorkerOutput>> ended(drawings.size());
  std::vector<bool> slot_used(jobs, false);
  std::list<Worker> running;
  std::size_t next = 0, handed_on = 0;

  for (;;) {
    while (!BatchSignals::stop_requested() && running.size() < jobs && next < drawings.size()) {
      const Drawing& drawing = drawings[next];
      std::string error = drawing.refusal;
      Worker w;
      w.index = next++;
      if (error.empty() && spawn(program, options, drawing, w, error)) {
        while (slot_used[static_cast<std::size_t>(w.slot)]) ++w.slot;
        slot_used[static_cast<std::size_t>(w.slot)] = true;
        BatchSignals::set_worker(w.slot, w.pid);
        progress.working_on(drawing.path);
        running.push_back(std::move(w));
      } else {
        // A refused drawing or a failed start takes its place in the order like any other result.
        ended[w.index] = WorkerOutput{"", "", DrawingResult{kBadUsage, Outcome::kFailed, error, 0, {}}};
        progress.finished_one();
      }
    }
    while (handed_on < drawings.size() && ended[handed_on]) {
      done(handed_on, *ended[handed_on]);
      ended[handed_on].reset();
      ++handed_on;
    }
    // Tested after handing on, so the last results are delivered before the loop ends.
    if (running.empty() && (next == drawings.size() || BatchSignals::stop_requested())) break;

    std::vector<pollfd> polled;
    for (const Worker& w : running)
      for (int fd : w.fds)
        if (fd >= 0) polled.push_back({fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), kPollMs) < 0 && errno != EINTR) break;
    for (auto it = running.begin(); it != running.end();) {
      Worker& w = *it;
      for (int i = 0; i < 3; ++i) {
        if (w.fds[i] < 0) continue;
        pollfd probe{w.fds[i], POLLIN, 0};
        // Asks again without waiting, so the read can't block on a pipe with nothing to give. A
        // closed pipe also answers, and drain then reports its end.
        if (::poll(&probe, 1, 0) > 0 && !drain(w.fds[i], w.data[i])) {
          ::close(w.fds[i]);
          w.fds[i] = -1;
        }
      }
      if (w.fds[0] >= 0 || w.fds[1] >= 0 || w.fds[2] >= 0) {
        ++it;
        continue;
      }
      ended[w.index] = collect(w, drawings[w.index]);
      BatchSignals::set_worker(w.slot, 0);
      slot_used[static_cast<std::size_t>(w.slot)] = false;
      progress.finished_one();
      it = running.erase(it);
    }
  }
  return handed_on;
}

}  // namespace brimlo::shell
