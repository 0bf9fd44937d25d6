// numlib_compare: loads two host builds of the libraries side by side, each build with its own
// companion stand-in in a link-map namespace of its own, and compares every export's results
// (return value, out-parameters, errno, the report line, what a math-error handler saw, the
// x87 control word and exception flags, the SSE exception flags) over seeded inputs.
//
// The signatures come from exports.tbl (through the generated export_rows.txt); every export
// of every build is driven or listed as skipped with a reason. See tools/compare/README.md.
// inputs.hpp draws the arguments, outcome.hpp captures what a call gives, loader.hpp loads a
// build and calls it, drivers.cpp makes each signature's driver; this file runs the builds.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/compare/drivers.hpp"
#include "tools/compare/loader.hpp"

#ifndef NUMLIB_COMPARE_DEFAULT_ROWS
// A relative name, looked up in the working directory; the build can define the macro with another
// path, and the --rows option overrides both at run time.
#define NUMLIB_COMPARE_DEFAULT_ROWS "export_rows.txt"
#endif

namespace {

using namespace cmp;

// ---------------------------------------------------------------------------------------------
// The exports of every build, as the build generates them from exports.tbl (export_rows.txt):
// build, export name, base name (the table's first column), symbol, signature.
struct Row {
  std::string build, export_name, name, symbol, sig;
};

std::vector<Row> read_rows(const std::string &path) {
  std::ifstream f(path);
  if (!f) {
    // Exit status 2 means that the tool could not run, as with wrong usage; 1 is kept for
    // differences.
    std::fprintf(stderr, "numlib_compare: cannot read %s\n", path.c_str());
    std::exit(2);
  }
  std::vector<Row> rows;
  std::string line;
  while (std::getline(f, line)) {
    std::vector<std::string> cols;
    // Columns are split at tabs and not at blanks, because signatures contain blanks. The text
    // behind the last tab becomes the fifth column, and a line with any other number of columns is
    // passed over.
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cols.push_back(line.substr(start, tab - start));
    cols.push_back(line.substr(start));
    if (cols.size() != 5) continue;
    rows.push_back({cols[0], cols[1], cols[2], cols[3], cols[4]});
  }
  return rows;
}

// The export name of a table row in a build, or "".
std::string export_name(const Row &r, const std::string &build) { return r.build == build ? r.export_name : ""; }

// ---------------------------------------------------------------------------------------------
struct Options {
  std::string a, b, rows = NUMLIB_COMPARE_DEFAULT_ROWS;
  // Starts with every build known to this tree; --builds replaces the list and does not add to it.
  std::vector<std::string> builds = [] {
    std::vector<std::string> v;
    for (const Build &b : kBuilds) v.push_back(b.library);
    return v;
  }();
  std::set<std::string> only;
  uint64_t seed = 20261224;
  long count = 1000000;
  int jobs = 2;
  int show = 3;
  bool quick = false;
};

// Inputs per export and variant, not per export: with two variants a count of 1000 means 2000
// calls on each side. The lower bound of 1 keeps a small count from dividing down to no test at
// all.
long group_count(const Options &op, Group g) {
  switch (g) {
  case Group::Real: return op.count;
  case Group::Bessel: return std::max(1L, op.count / 4);
  case Group::Extended: return op.count;
  case Group::Complex: return std::max(1L, op.count / 4);
  case Group::Decimal: return std::max(1L, op.count / 5);
  case Group::Report: return std::max(1L, op.count / 20);
  case Group::Frame: return std::max(1L, op.count / 100);
  }
  return op.count;
}

// Calls and differences are summed over the shards of a build. Exports, skips and failures of the
// table are the same for every shard, so shard 0 alone counts them and the sums stay right.
struct Totals {
  long exports = 0, calls = 0, diffs = 0, skipped = 0, failed = 0;
};

// The variants of a build: both paths of the calls builds, several control words for the
// coprocessor build (precision field 24/53/64 bits, each rounding mode).
std::vector<std::pair<std::string, Env>> variants(const std::string &build) {
  std::vector<std::pair<std::string, Env>> v;
  if (fpu_build(build)) {
    // The second hex digit holds the precision and rounding fields: 3, 2 and 0 round to nearest at
    // 64, 53 and 24 bits; 7, B and F keep 64 bits and round down, up and toward zero. The low byte
    // masks all exceptions in each, so a flag raised does not become a trap.
    static const uint16_t cws[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F};
    for (uint16_t cw : cws) {
      Env e;
      e.cw = cw;
      char b[16];
      std::snprintf(b, sizeof b, "cw=%04x", cw);
      v.push_back({b, e});
    }
  } else {
    Env e;
    e.real87 = 1;
    v.push_back({"__real87=1", e});
    e.real87 = 0;
    v.push_back({"__real87=0", e});
  }
  return v;
}

// One shard of one build: the variants whose index is shard modulo shards. Its report is a list
// of lines for the parent to merge: "#L text" (listed once, by shard 0), "#R name" (running),
// "#E name calls differences", "#S name line" (a differing input), "#TOTAL ...".
int run_build(const Options &op, const std::vector<Row> &rows, const std::string &build, size_t shard,
              size_t shards, FILE *out) {
  Lib A, B;
  std::string why;
  bool lead = shard == 0;
  std::string set_matherr_name;
  for (const Row &row : rows)
    if (row.build == build && row.name == "_set_matherr") set_matherr_name = row.export_name;
  if (!A.open(op.a, build, set_matherr_name, why) || !B.open(op.b, build, set_matherr_name, why)) {
    std::fprintf(out, "#L %s\n#TOTAL %s 0 0 0 0 1\n", why.c_str(), build.c_str());
    return 1;
  }
  Totals t;
  std::set<std::string> listed;
  auto list = [&](const std::string &text) {
    if (lead) std::fprintf(out, "#L %s\n", text.c_str());
  };
  char line[512];
  for (const Row &row : rows) {
    std::string name = export_name(row, build);
    if (name.empty()) continue;
    listed.insert(name);
    if (!op.only.empty() && !op.only.count(name) && !op.only.count(row.name)) continue;
    if (lead) ++t.exports;
    void *fa = A.find(name), *fb = B.find(name);
    if (!fa || !fb) {
      std::snprintf(line, sizeof line, "  %-18s MISSING in %s", name.c_str(), !fa ? "A" : "B");
      list(line);
      if (lead) ++t.failed;
      continue;
    }
    Driver dv;
    std::string skip;
    if (!make_driver(row.name, row.sig, dv, skip)) {
      list("  " + name + std::string(name.size() < 18 ? 18 - name.size() : 0, ' ') + " skipped: " + skip);
      if (lead) ++t.skipped;
      if (lead && skip.rfind("no driver", 0) == 0) ++t.failed;
      continue;
    }
    bool grab = row.name == "__grab_fpe";
    if (!dv.via.empty()) {
      // A getter: the address it returns must be its library's own routine; that routine is then driven.
      void *ga = reinterpret_cast<void *(*)()>(fa)(), *gb = reinterpret_cast<void *(*)()>(fb)();
      const std::string &target = dv.via;
      std::string tn;
      for (const Row &r2 : rows)
        if (r2.name == target && !export_name(r2, build).empty()) tn = export_name(r2, build);
      bool oka = ga && ga == A.find(tn), okb = gb && gb == B.find(tn);
      if (oka != okb) {
        std::snprintf(line, sizeof line, "  %-18s DIFFERENT: returns its own %s in %s only", name.c_str(),
                      tn.c_str(), oka ? "A" : "B");
        list(line);
        if (lead) ++t.diffs;
        continue;
      }
      fa = ga;
      fb = gb;
    }
    std::fprintf(out, "#R %s\n", name.c_str());
    std::fflush(out);
    long n = op.quick ? std::min<long>(group_count(op, dv.group), 2000) : group_count(op, dv.group);
    if (grab) n = 1;
    long calls = 0, diffs = 0;
    std::vector<std::string> firsts;
    In in;
    Outcome oa, ob;
    auto vs = variants(build);
    for (size_t v = shard; v < vs.size(); v += shards) {
      const std::string &vname = vs[v].first;
      const Env &env = vs[v].second;
      Rng r{op.seed ^ hash_name(name) ^ (hash_name(build) << 1) ^ hash_name(vname)};
      for (long i = 0; i < n; ++i) {
        in.env = Env{};
        dv.gen(r, in);
        Env e = env;
        e.pre_sw = in.env.pre_sw;
        e.pre_mx = in.env.pre_mx;
        g_handler_mode = int(i % 3);
        g_replace_bits = r.next();
        if (grab && A.fpe_slot && B.fpe_slot) *A.fpe_slot = *B.fpe_slot = nullptr;
        run_call(A, e, oa, [&](Outcome &o) { dv.call(fa, in, o); });
        if (grab) oa.val(A.fpe_slot && *A.fpe_slot == A.sigfpe_handler);
        run_call(B, e, ob, [&](Outcome &o) { dv.call(fb, in, o); });
        if (grab) ob.val(B.fpe_slot && *B.fpe_slot == B.sigfpe_handler);
        ++calls;
        if (!oa.same(ob)) {
          ++diffs;
          if (int(firsts.size()) < op.show) {
            static const char *const modes[] = {"no handler", "recording handler", "replacing handler"};
            firsts.push_back("    " + vname + ", " + modes[i % 3] + ": " + dv.show(in) + "\n      A " + oa.show() +
                             "\n      B " + ob.show());
          }
        }
      }
    }
    t.calls += calls;
    t.diffs += diffs;
    std::fprintf(out, "#E %s %ld %ld\n", name.c_str(), calls, diffs);
    for (auto &f : firsts) {
      std::istringstream is(f);
      std::string l;
      while (std::getline(is, l)) std::fprintf(out, "#S %s %s\n", name.c_str(), l.c_str());
    }
    std::fflush(out);
  }
  // Every export of either library must be in the table.
  if (op.only.empty())
    for (const Lib *L : {&A, &B})
      for (auto &[name, addr] : L->exports)
        if (!listed.count(name)) {
          std::snprintf(line, sizeof line, "  %-18s exported by %s but not in the table", name.c_str(),
                        L->path.c_str());
          list(line);
          if (lead) ++t.failed;
        }
  std::fprintf(out, "#TOTAL %s %ld %ld %ld %ld %ld\n", build.c_str(), t.exports, t.calls, t.diffs, t.skipped,
               t.failed);
  return t.diffs || t.failed ? 1 : 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: numlib_compare A_DIR B_DIR [--builds=b1,b2] [--seed=N] [--count=N] [--only=name1,name2]\n"
               "                      [--quick] [--jobs=N] [--show=N] [--rows=export_rows.txt]\n"
               "A_DIR, B_DIR: folders holding numcall_stack.so ... rtcore_reg.so (a host build's bin/).\n");
  std::exit(2);
}

// Empty items are dropped, so "a,,b," gives a and b, and an empty value gives an empty list.
std::vector<std::string> split(const std::string &s) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      if (!cur.empty()) v.push_back(cur);
      cur.clear();
    } else cur += c;
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

} // namespace

int main(int argc, char **argv) {
  Options op;
  std::vector<std::string> pos;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Returns the text behind the key or null when the argument does not start with it. The
    // pointer leads into a and is valid for this round of the loop; what is kept is copied or
    // converted at once.
    auto val = [&](const char *key) -> const char * {
      size_t n = std::strlen(key);
      return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
    };
    if (const char *v = val("--builds=")) op.builds = split(v);
    else if (const char *v = val("--seed=")) op.seed = std::strtoull(v, nullptr, 0);
    else if (const char *v = val("--count=")) op.count = std::atol(v);
    else if (const char *v = val("--only=")) {
      for (auto &n : split(v)) op.only.insert(n);
    } else if (const char *v = val("--rows=")) op.rows = v;
    else if (const char *v = val("--jobs=")) op.jobs = std::max(1, std::atoi(v));
    else if (const char *v = val("--show=")) op.show = std::atoi(v);
    else if (a == "--quick") op.quick = true;
    else if (a == "-h" || a == "--help") usage();
    else if (a.rfind("--", 0) == 0) usage();
    else pos.push_back(a);
  }
  if (pos.size() != 2) usage();
  op.a = pos[0];
  op.b = pos[1];
  // A count of zero or a text that is not a number would leave nothing to compare, and an empty
  // run would be reported as identical.
  if (op.count < 1) op.count = 1;
  // Read before the first fork, so a missing file ends the tool once, and the children inherit the
  // rows.
  std::vector<Row> rows = read_rows(op.rows);

  // Each variant of each build runs in a child of its own (a crash stays within it; at most jobs
  // at a time, the coprocessor build's first as they take longest); the parent merges a build's
  // reports in table order.
  struct Child {
    // pid is -1 before the start, the process number while the child runs and 0 once it has been
    // collected; status is meaningful only after that.
    std::string build;
    size_t shard = 0, shards = 1;
    pid_t pid = -1;
    FILE *out = nullptr;
    int status = 0;
  };
  std::vector<Child> kids;
  for (int pass = 0; pass < 2; ++pass)
    for (auto &b : op.builds) {
      if (fpu_build(b) != (pass == 0)) continue;
      // One shard for each variant, six for a coprocessor build and two for another, so a crash
      // costs one variant and not the whole build.
      size_t shards = variants(b).size();
      for (size_t sh = 0; sh < shards; ++sh) kids.push_back({b, sh, shards});
    }
  size_t next = 0, done = 0;
  int running = 0;
  // A fork copies unwritten output too; with the buffer empty no child can hold a second copy of
  // it.
  std::fflush(stdout);
  while (done < kids.size()) {
    while (running < op.jobs && next < kids.size()) {
      Child &k = kids[next++];
      // Opened before the fork so that both processes share the file: the child writes its report
      // there, and the parent reads it after the child has ended, without a pipe that could fill
      // up.
      k.out = std::tmpfile();
      k.pid = fork();
      if (k.pid == 0) {
        int rc = run_build(op, rows, k.build, k.shard, k.shards, k.out);
        // Needed because _exit does not flush streams. _exit in turn keeps the child from running
        // the exit handlers and flushing the streams it inherited from the parent.
        std::fflush(k.out);
        _exit(rc);
      }
      ++running;
    }
    int st;
    pid_t p = wait(&st);
    // A failed wait means that there is no child left to wait for; going on would loop without
    // end.
    if (p < 0) break;
    for (auto &k : kids)
      if (k.pid == p) {
        k.status = st;
        // The system may give the number of a finished child to a new one. Clearing it here keeps
        // that child's status from being written to this entry as well.
        k.pid = 0;
      }
    --running;
    ++done;
  }
  Totals all;
  bool bad = false;
  std::string summary;
  for (auto &b : op.builds) {
    struct Counts {
      long calls = 0, diffs = 0;
      std::vector<std::string> samples;
    };
    std::map<std::string, Counts> counts;
    std::vector<std::pair<bool, std::string>> order; // (is an export, text or name) from shard 0
    // The sums of one build over its shards; they are added to the overall totals after the report
    // has been printed.
    Totals bt;
    bool complete = true;
    for (auto &k : kids) {
      if (k.build != b) continue;
      // Parent and child share one file position, which the child left at the end of its report.
      std::rewind(k.out);
      char line[4096];
      bool total = false;
      std::string running_name;
      while (std::fgets(line, sizeof line, k.out)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        if (l.rfind("#TOTAL ", 0) == 0) {
          char nb[64];
          long e, c, d, s, f;
          // A line cut short by a crash does not yield all six fields and so does not count as a
          // proper end.
          if (std::sscanf(l.c_str() + 7, "%63s %ld %ld %ld %ld %ld", nb, &e, &c, &d, &s, &f) == 6) {
            bt.exports += e, bt.calls += c, bt.diffs += d, bt.skipped += s, bt.failed += f;
            total = true;
          }
        } else if (l.rfind("#L ", 0) == 0) {
          order.push_back({false, l.substr(3)});
        } else if (l.rfind("#R ", 0) == 0) {
          // Remembered until the matching #E line clears it. What remains at the end of a broken
          // report is the export during which the child died.
          running_name = l.substr(3);
        } else if (l.rfind("#E ", 0) == 0) {
          std::istringstream is(l.substr(3));
          std::string name;
          long c = 0, d = 0;
          is >> name >> c >> d;
          // Every shard reports the same exports in the same order, so shard 0 settles the printed
          // order while the counts are added from all of them.
          if (k.shard == 0) order.push_back({true, name});
          counts[name].calls += c;
          counts[name].diffs += d;
          running_name.clear();
        } else if (l.rfind("#S ", 0) == 0) {
          // Splits at the first blank behind the name; the blanks after it are the sample's own
          // indentation and are kept.
          size_t sp = l.find(' ', 3);
          std::string name = l.substr(3, sp - 3);
          counts[name].samples.push_back(sp == std::string::npos ? "" : l.substr(sp + 1));
        }
      }
      // A child that found differences also exits with a nonzero status, but it has written its
      // total. A signal or a missing total therefore marks a crash, and the counts of this build
      // are then labelled incomplete.
      if (!WIFEXITED(k.status) || !total) {
        char t[512];
        std::snprintf(t, sizeof t, "  %s (variant %zu) ended abnormally (%s %d) while comparing %s", b.c_str(),
                      k.shard, WIFSIGNALED(k.status) ? "signal" : "status",
                      WIFSIGNALED(k.status) ? WTERMSIG(k.status) : WEXITSTATUS(k.status),
                      running_name.empty() ? "(none)" : running_name.c_str());
        order.push_back({false, t});
        complete = false;
        bad = true;
      } else if (WEXITSTATUS(k.status) != 0) bad = true;
    }
    std::printf("== %s (A %s, B %s)\n", b.c_str(), op.a.c_str(), op.b.c_str());
    for (auto &[is_export, text] : order) {
      if (!is_export) {
        std::printf("%s\n", text.c_str());
        continue;
      }
      Counts &c = counts[text];
      // The counts are already merged, so this one line covers all variants of the export, and the
      // mark makes rows with differences easy to find in a long report.
      std::printf("  %-18s %10ld calls %8ld differences%s\n", text.c_str(), c.calls, c.diffs, c.diffs ? "  <<<" : "");
      // Each sample is three lines: the input, then A's and B's outcomes.
      for (size_t i = 0; i < c.samples.size() && i < size_t(op.show) * 3; ++i) std::printf("%s\n", c.samples[i].c_str());
    }
    // The counts of a build that broke off are included as far as its children reported them.
    all.exports += bt.exports, all.calls += bt.calls, all.diffs += bt.diffs, all.skipped += bt.skipped,
        all.failed += bt.failed;
    char t[256];
    std::snprintf(t, sizeof t, "  %-14s %4ld exports %12ld calls %8ld differences %3ld skipped%s\n", b.c_str(),
                  bt.exports, bt.calls, bt.diffs, bt.skipped, complete ? "" : "  INCOMPLETE");
    summary += t;
  }
  std::printf("== summary (seed %" PRIu64 ", count %ld%s)\n%s", op.seed, op.count, op.quick ? ", quick" : "",
              summary.c_str());
  std::printf("  total          %4ld exports %12ld calls %8ld differences %3ld skipped %ld failures\n", all.exports,
              all.calls, all.diffs, all.skipped, all.failed);
  // The verdict rests on the exit status of the children and not on the sums, so a failure to load
  // or a crash gives DIFFERENT even where no difference was counted.
  std::printf("%s\n", bad ? "DIFFERENT" : "IDENTICAL");
  return bad ? 1 : 0;
}
