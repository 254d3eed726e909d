#include "ParseRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>

#include "ColumnChoice.h"
#include "InputFiles.h"
#include "LxEscape.h"
#include "Output.h"
#include "Progress.h"
#include "RecordWorker.h"

namespace lxfront {

using Clock = std::chrono::steady_clock;

namespace {

// Runs fn on a thread of its own; a thread that cannot be started is an error.
template <typename Fn>
void StartThread(std::vector<std::jthread>& threads, Fn fn) {
  // Turning the system_error into runtime_error lets the outer handler report it like any other
  // failure.
  try {
    threads.emplace_back(std::move(fn));
  } catch (const std::system_error& e) {
    throw std::runtime_error(std::string("cannot start a thread: ") + e.what());
  }
}

}  // namespace

// Returns kExitUsage for refused options, kExitFailed for a failure, kExitSkipped when records
// were rejected, and kExitOk otherwise.
int RunParse(const JobKind& kind, const RunOptions& o, std::ostream&, std::ostream& err) {
  const auto started = Clock::now();
  // Everything that can be refused is checked before the output is touched.
  if (!CheckOutputs(o, err)) return kExitUsage;
  std::vector<Input> inputs;
  if (!OpenInputs(o, inputs, err)) return kExitFailed;
  std::vector<std::unique_ptr<ChunkReader>> readers;
  for (Input& in : inputs) {
    readers.push_back(std::make_unique<ChunkReader>(in.file, in.format));
    in.file = nullptr;  // the reader owns it now
  }

  // hardware_concurrency may return 0, hence the floor of 1. The last Worker belongs to the main
  // thread.
  const int threads = std::max(
      1, o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency()));
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  // The main thread loads the dictionary, so that one that cannot be loaded is
  // told before any output; the pool threads' parsers read what it loaded.
  try {
    workers.back().Load(kind, nullptr);
  } catch (const std::exception& e) {
    err << o.program << ": " << lx::TerminalSafe(e.what()) << "\n";
    return kExitFailed;
  }

  std::vector<std::string> header;
  if (!ReadHeaders(o, inputs, readers, header, err)) return kExitFailed;
  const InputFormat format = inputs.front().format;
  Source source;
  if (!ResolveColumns(kind, o, inputs.front().name, header, format, source, err)) return kExitUsage;
  std::vector<std::string> allColumns = kind.columns;
  // "flags" becomes one more column that can be selected, after the kind's own.
  allColumns.push_back("flags");
  std::vector<std::size_t> selected;
  if (!SelectFields(allColumns, kind, o, selected, err)) return kExitUsage;
  std::vector<std::string> columns;
  if (o.format != OutputFormat::Jsonl &&
      !OutputColumns(kind, o, header, format, selected, columns, err))
    return kExitUsage;

  std::unique_ptr<OutputFile> rejects;
  std::uint64_t rejected = 0;
  try {
    // Opened only after every check has passed. An exception before Commit leaves the file
    // uncommitted.
    OutputFile output(o.output);
    if (!o.rejects.empty()) rejects = std::make_unique<OutputFile>(o.rejects);
    TableWriter table(output);
    auto emit = [&](std::string_view text) {
      if (o.format == OutputFormat::Table)
        table.Add(text);
      else
        output.Write(text);
    };
    if (o.format != OutputFormat::Jsonl) {
      std::string text;
      if (o.format == OutputFormat::Table)
        AppendTableRow(text, columns);
      else
        AppendDelimitedRow(text, o.format == OutputFormat::Tsv ? '\t' : ',', columns);
      emit(text);
    }

    std::uint64_t total = 0, done = 0;
    for (const Input& in : inputs) total += in.size;
    // Progress is shown only on a terminal, and only when the inputs have a known size.
    const bool showProgress = o.progress && !o.quiet && isatty(STDERR_FILENO) && total > 0;
    Progress progress(showProgress, total, err);
    RunStats stats;

    // Batches are parsed on the workers and written here, in input order.
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Batch>> todo;
    std::deque<std::shared_ptr<Batch>> pending;
    std::vector<std::shared_ptr<Batch>> spare;
    auto newBatch = [&] {
      if (spare.empty()) return std::make_shared<Batch>();
      std::shared_ptr<Batch> b = std::move(spare.back());
      spare.pop_back();
      b->Reset();
      return b;
    };
    bool closing = false;
    std::string failure;
    // Where the batch being written starts in its input.
    const Input* lineInput = nullptr;
    std::uint64_t linesBefore = 0;
    // One worker job per pool thread; the main thread reads, writes and, while
    // it waits for the oldest batch, parses with the last job itself.
    Worker& mainWorker = workers.back();
    // A failure only records the first message; the batch is still marked done, so whoever waits
    // for it wakes.
    auto runBatch = [&](Worker& w, Batch& b) {
      std::string error;
      try {
        w.Process(kind, o, source, header, selected, b);
      } catch (const std::exception& e) {
        error = e.what();
      }
      std::lock_guard lock(mutex);
      if (!error.empty() && failure.empty()) failure = error;
      b.done = true;
      cv.notify_all();
    };
    std::vector<std::jthread> pool;
    // Pool threads wait on closing, not on a stop token, so joining before closing is set would
    // block for good.
    auto stopPool = [&] {
      {
        std::lock_guard lock(mutex);
        closing = true;
      }
      cv.notify_all();
      pool.clear();  // joins
    };
    // While the oldest batch is unfinished, the main thread parses queued batches itself, and
    // sleeps only when the queue is empty. A failure recorded by any batch throws once the oldest
    // batch is done.
    auto writeFront = [&] {
      std::shared_ptr<Batch> b = pending.front();
      while (true) {
        std::unique_lock lock(mutex);
        if (b->done) {
          if (!failure.empty()) throw std::runtime_error(failure);
          break;
        }
        if (todo.empty()) {
          cv.wait(lock, [&] { return b->done; });
          continue;
        }
        std::shared_ptr<Batch> mine = std::move(todo.front());
        todo.pop_front();
        lock.unlock();
        runBatch(mainWorker, *mine);
      }
      if (b->input != lineInput) {
        lineInput = b->input;
        linesBefore = b->input->headerLines;
      }
      for (const Batch::Fault& f : b->faults) {
        const std::string where =
            b->input->name + ":" + std::to_string(linesBefore + f.line) + ": " + f.reason;
        // With failOnError, the first fault stops the run before this batch's output is written.
        if (o.failOnError) throw std::runtime_error(where);
        if (!o.quiet) err << o.program << ": skipped " << lx::TerminalSafe(where) << "\n";
      }
      linesBefore += b->lines;
      emit(b->output);
      done += b->count;
      rejected += b->faults.size();
      stats.Merge(b->stats);
      if (rejects) rejects->Write(b->rejects);
      pending.pop_front();
      spare.push_back(std::move(b));
    };
    // Once 4 * threads batches are pending (32 with 8 threads), the main thread writes the oldest
    // ones until fewer remain, which bounds memory.
    auto submit = [&](std::shared_ptr<Batch> b) {
      {
        std::lock_guard lock(mutex);
        todo.push_back(b);
        pending.push_back(std::move(b));
      }
      cv.notify_one();
      // Enough chunks wait that a pool thread finds one ready while the main
      // thread parses or writes; with fewer, the pool thread would idle.
      while (pending.size() >= static_cast<std::size_t>(4 * threads)) writeFront();
    };

    try {
      // Starts threads - 1 pool threads; with one thread there is no pool, and writeFront parses
      // every batch.
      for (int t = 0; t + 1 < threads; ++t) {
        const auto k = static_cast<std::size_t>(t);
        StartThread(pool, [&, &w = workers[k]] {
          try {
            // Each worker loads from the main worker's job. A thread that fails records the
            // failure and exits, and the run then fails at the next writeFront.
            w.Load(kind, mainWorker.job.get());
          } catch (const std::exception& e) {
            // Parsers the main thread could make and this one could not: the
            // run fails, as it would have before it started.
            std::lock_guard lock(mutex);
            if (failure.empty()) failure = e.what();
            return;
          }
          while (true) {
            std::shared_ptr<Batch> b;
            {
              std::unique_lock lock(mutex);
              cv.wait(lock, [&] { return closing || !todo.empty(); });
              if (todo.empty()) return;
              b = std::move(todo.front());
              todo.pop_front();
            }
            runBatch(w, *b);
          }
        });
      }
      std::uint64_t bytesBefore = 0;
      for (std::size_t i = 0; i < readers.size(); ++i) {
        ChunkReader& reader = *readers[i];
        while (true) {
          std::shared_ptr<Batch> batch = newBatch();
          batch->input = &inputs[i];
          // The end of an input returns the unused batch to spare.
          if (!reader.Next(batch->text, kChunkBytes)) {
            spare.push_back(std::move(batch));
            break;
          }
          batch->longRecord = reader.EndsInLongRecord();
          submit(std::move(batch));
          // The progress offset adds up the bytes of inputs already finished.
          progress.Update(bytesBefore + reader.BytesRead(), done);
        }
        bytesBefore += reader.BytesRead();
      }
      while (!pending.empty()) writeFront();
      stopPool();
    } catch (...) {
      stopPool();
      progress.Finish();
      throw;
    }
    progress.Finish();
    // Writes rows still held for width fitting (under kWidthRows rows) before the output is
    // committed.
    if (o.format == OutputFormat::Table) table.Finish();
    output.Commit();
    if (rejects) rejects->Commit();
    if (!o.statsJson.empty()) {
      OutputFile json(o.statsJson);
      json.Write(stats.Json(done, rejected));
      json.Commit();
    }
    if (o.stats) err << stats.Table(done, rejected);
    if (!o.quiet) {
      const double secs = std::chrono::duration<double>(Clock::now() - started).count();
      char line[200];
      std::snprintf(line, sizeof line,
                    "%s %s: %llu records in %.2f s (%.0f records/s), %llu rejected\n",
                    o.program.c_str(), kind.name.c_str(), static_cast<unsigned long long>(done),
                    secs, secs > 0 ? static_cast<double>(done) / secs : 0.0,
                    static_cast<unsigned long long>(rejected));
      err << line;
    }
  } catch (const std::exception& e) {
    // The output is not committed on this path.
    err << o.program << ": " << lx::TerminalSafe(e.what()) << "\n";
    return kExitFailed;
  }
  return rejected ? kExitSkipped : kExitOk;
}

}  // namespace lxfront
