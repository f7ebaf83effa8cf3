// A listing of LINES lines paged to the caller page by page, by the real
// door (main menu choice 2, the listing as a volume) and by the pager
// program given, which writes each page at once: both answer every continue
// prompt with ENTER as soon as it has arrived, taking turns every few
// pages so that machine load hits both alike. Shown for each: processor
// time and write calls per page, bytes per page, pages per second.
// Usage: listing_bench LINES PAGER
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_measures.h"
#include "door_call.h"

namespace {

constexpr int kPageLines = 21;
constexpr int kPagesPerTurn = 50;
constexpr const char* kListingName = "77";

void WriteListing(const std::filesystem::path& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 1; i <= lines; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "FILE%06d.ZIP  %8d  Archived file number %d of the volume\r\n",
                  i, i * 37 % 99991, i);
    out << line;
  }
  if (!out) throw std::runtime_error("cannot write the listing");
}

// One program paging: what it has cost so far.
struct Paging {
  const char* name;
  e2e::DoorRun& run;
  std::string firstKeys;  // what asks for the first page
  int pages = 0;
  double seconds = 0;
  double cpu = 0;
  long writes = 0;
  size_t bytes = 0;

  void Turn(int count) {
    const pid_t pid = run.pid();
    const double cpuBefore = bench::CpuSeconds(pid);
    const long writesBefore = bench::WritesMade(pid);
    const size_t bytesBefore = run.received().size();
    const double start = bench::MonotonicSeconds();
    for (int i = 0; i < count; ++i) {
      run.Type(pages == 0 ? firstKeys : "\r");
      bench::Must(run.Await("to Exit", bench::kDoorWaitMs));
      ++pages;
    }
    seconds += bench::MonotonicSeconds() - start;
    cpu += bench::CpuSeconds(pid) - cpuBefore;
    writes += bench::WritesMade(pid) - writesBefore;
    bytes += run.received().size() - bytesBefore;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LINES PAGER\n", argv[0]);
    return 2;
  }
  const int lines = std::atoi(argv[1]);
  const int pages = lines / kPageLines;  // the pages that end in a prompt
  try {
    bench::DoorCall call;
    call.ReachMenu();
    const std::filesystem::path listing = call.directory().path() / kListingName;
    WriteListing(listing, lines);
    call.run().Type("2");
    bench::Must(call.run().Await("to Quit? >", bench::kDoorWaitMs));
    bench::BenchProgram pager(argv[2], {listing.string()});

    Paging door{"reelix (volume listing)", call.run(), std::string(kListingName) + "\r"};
    Paging floor{"listing pager (one write per page)", pager.run(), "\r"};
    while (door.pages < pages) {
      int count = std::min(kPagesPerTurn, pages - door.pages);
      door.Turn(count);
      floor.Turn(count);
    }
    for (const Paging* p : {&floor, &door}) {
      std::printf("listing %-36s %6.1f us CPU/page (%.2fx)  %5.1f writes/page  %5zu bytes/page  "
                  "%7.0f pages/s (%.2fx)\n",
                  p->name, p->cpu / p->pages * 1e6, p->cpu / floor.cpu,
                  static_cast<double>(p->writes) / p->pages, p->bytes / p->pages,
                  p->pages / p->seconds, floor.seconds / p->seconds);
    }
    std::printf("listing of %d lines, %d pages each\n", lines, pages);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "listing_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
