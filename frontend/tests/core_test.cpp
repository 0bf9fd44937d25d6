// archfront's detection, hand-off, reporter and allocator, run against the fake system.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "cmdkit.hpp"
#include "detect.hpp"
#include "fake_system.hpp"
#include "handoff.hpp"
#include "spawn_support.hpp"

namespace archfront::testing {
namespace {

// How the code under test ended. Both fields are needed because -1 has two sources: returned by
// the entry when no start succeeded, or passed to exit_process as a librarian's own status.
struct Outcome {
    int status;
    bool by_exit;  // ended the process itself rather than returning from the entry
};

// Runs `f` and turns a FakeExit into a value, so that a test can go on after code that never
// returns. A lambda that ends in such code still needs a `return 0` to give `f` its int result;
// by_exit tells that 0 from a real exit.
template <class F> Outcome ending_of(F &&f) {
    try {
        return {f(), false};
    } catch (const FakeExit &e) {
        return {e.status, true};
    }
}

Outcome run_program(FakeSystem &sys) {
    return ending_of([&] { return run(sys); });
}

// --- detection -------------------------------------------------------------------------------

struct DetectionCase {
    std::uint32_t cpu;
    std::optional<std::string> arch;  // PROCESSOR_ARCHITECTURE, or unset
    ProcessorKind kind;
    // True when the processor type is not a known one, so that the variable has to be read.
    bool reads_env;
    const char *librarian;  // nullptr: the unknown-processor fatal error
};

TEST(ArchfrontDetection, EveryRowOfTheTableStartsTheRightLibrarian) {
    // Each row is used twice, for detect_processor alone and for the whole program. In the last
    // row 0x18 | 0x20 is '8' and 0x16 | 0x20 is '6', so a comparison that set the case bit on each
    // byte would take the string for "x86".
    const DetectionCase cases[] = {
        // The processor record decides; the environment is not consulted, even when it disagrees.
        {386, std::nullopt, ProcessorKind::x86, false, "arc_ia32.exe"},
        {486, "ppc", ProcessorKind::x86, false, "arc_ia32.exe"},
        {586, "ALPHA", ProcessorKind::x86, false, "arc_ia32.exe"},
        {21064, "x86", ProcessorKind::alpha, false, "arc_alpha.exe"},
        // Any other type falls back on the environment: whole strings, case of A to Z ignored.
        {0, "x86", ProcessorKind::x86, true, "arc_ia32.exe"},
        {8664, "X86", ProcessorKind::x86, true, "arc_ia32.exe"},
        {21066, "ALPHA", ProcessorKind::alpha, true, "arc_alpha.exe"},
        {601, "Ppc", ProcessorKind::ppc, true, "arc_power.exe"},
        {604, "pPC", ProcessorKind::ppc, true, "arc_power.exe"},
        {2200, std::nullopt, ProcessorKind::unknown, true, nullptr},
        {8664, "AMD64", ProcessorKind::unknown, true, nullptr},
        {387, "x86 ", ProcessorKind::unknown, true, nullptr},
        {0, " x86", ProcessorKind::unknown, true, nullptr},
        {0, "alph", ProcessorKind::unknown, true, nullptr},
        {0, "ppc64", ProcessorKind::unknown, true, nullptr},
        {0, "", ProcessorKind::unknown, true, nullptr},
        // Only A to Z fold: setting the case bit would also turn control bytes into digits.
        {0, "X\x18\x16", ProcessorKind::unknown, true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("cpu " + std::to_string(c.cpu) + ", PROCESSOR_ARCHITECTURE " +
                     (c.arch ? "\"" + *c.arch + "\"" : "unset"));
        FakeSystem sys;
        sys.cpu = c.cpu;
        if (c.arch)
            sys.env["PROCESSOR_ARCHITECTURE"] = *c.arch;
        EXPECT_EQ(detect_processor(sys), c.kind);
        // The whole list of reads is compared, so a repeated read or one of another variable fails
        // as surely as a missing one.
        if (c.reads_env)
            EXPECT_EQ(sys.env_reads, std::vector<std::string>{"PROCESSOR_ARCHITECTURE"});
        else
            EXPECT_TRUE(sys.env_reads.empty());

        // A second fake keeps the reads recorded by the direct call above out of the program run.
        FakeSystem prog;
        prog.cpu = c.cpu;
        if (c.arch)
            prog.env["PROCESSOR_ARCHITECTURE"] = *c.arch;
        // One scripted start that succeeds with status 0. A known processor uses it up at the
        // first attempt; an unknown one must end before any start.
        prog.start_results = {{true, 0}};
        Outcome end = run_program(prog);
        if (c.librarian) {
            // An ASSERT, because starts[0] below needs an element; it leaves the whole test, so
            // the rows after a failing one are not run.
            ASSERT_EQ(prog.starts.size(), 1u);
            EXPECT_EQ(prog.starts[0].path, c.librarian);
            EXPECT_EQ(prog.starts[0].argv[0], c.librarian);
            EXPECT_EQ(end.status, 0);
            EXPECT_EQ(prog.err, "");
        } else {
            EXPECT_TRUE(prog.starts.empty());
            // Here the process ends through fatal_error, unlike the plain return of -1 when a
            // librarian cannot be started.
            EXPECT_TRUE(end.by_exit);
            EXPECT_EQ(end.status, 255);
            EXPECT_EQ(prog.err, "Fatal error: Unrecognized CPU type\n");
        }
    }
}

// --- command tail ----------------------------------------------------------------------------

TEST(ArchfrontTail, ProgramNameAndLeadingBlanksAreDroppedTheRestKept) {
    // The rows cover quotes around the whole name, quotes closed in the middle of it, a tab as the
    // first blank, and a quote that never closes and so swallows the tail. Blanks after the tail's
    // first character stay, those at the very end included.
    const struct {
        const char *line, *tail;
    } cases[] = {
        {"archfront.exe /b  lib.lib +a.obj \"x y\"", "/b  lib.lib +a.obj \"x y\""},
        {"archfront.exe", ""},
        {"archfront.exe    ", ""},
        {"archfront.exe \t  x\t y  ", "x\t y  "},
        {"\"C:\\Program Files\\archfront.exe\" lib.lib", "lib.lib"},
        {"\"C:\\Program Files\"\\archfront.exe  \"a b\"", "\"a b\""},
        {"C:\\tools\\archfront.exe\t-x", "-x"},
        {"\"C:\\unclosed quote\\archfront.exe x", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(command_tail(c.line), c.tail) << "command line: " << c.line;
}

// --- hand-off --------------------------------------------------------------------------------

TEST(ArchfrontHandOff, LibrarianGetsBareNameAndWholeTailAndItsStatusComesBack) {
    // -1 is a librarian's own status here: it ran, so it is not started a second time.
    for (int status : {0, 1, 7, 200, 255, -1}) {
        SCOPED_TRACE("librarian status " + std::to_string(status));
        FakeSystem sys;
        // The three blanks before the tail must vanish, while the double blank inside it and the
        // two at its end must reach the librarian.
        sys.cmdline = "archfront.exe   /b  lib.lib +a.obj \"x y\"  ";
        sys.start_results = {{true, status}};
        Outcome end = run_program(sys);
        EXPECT_TRUE(end.by_exit);
        EXPECT_EQ(end.status, status);
        ASSERT_EQ(sys.starts.size(), 1u);
        EXPECT_EQ(sys.starts[0].path, "arc_ia32.exe");
        EXPECT_TRUE(sys.starts[0].search_path);
        EXPECT_EQ(sys.starts[0].argv, (std::vector<std::string>{"arc_ia32.exe", "/b  lib.lib +a.obj \"x y\"  "}));
        // The full path is asked for only after a failed start.
        EXPECT_TRUE(sys.full_path_requests.empty());
        EXPECT_EQ(sys.err, "");
    }
}

TEST(ArchfrontHandOff, EmptyAndLongTailsAreCopiedWhole) {
    FakeSystem empty;
    empty.start_results = {{true, 0}};
    run_program(empty);
    ASSERT_EQ(empty.starts.size(), 1u);
    EXPECT_EQ(empty.starts[0].argv, (std::vector<std::string>{"arc_ia32.exe", ""}));
    // Just the null: 0 + 1 bytes, so the empty tail passes checked_alloc's test for zero.
    EXPECT_EQ(empty.allocations, std::vector<std::size_t>{1});

    std::string tail;
    // Each piece carries the offset at which it begins, so no two are alike and a lost or
    // displaced stretch would show in the comparison below.
    while (tail.size() < 100000)
        tail += "+obj" + std::to_string(tail.size()) + ".obj \"a b\" ";
    FakeSystem big;
    big.cmdline = "archfront.exe " + tail;
    big.start_results = {{true, 0}};
    run_program(big);
    ASSERT_EQ(big.starts.size(), 1u);
    EXPECT_EQ(big.starts[0].argv[1], tail);
    // A single request for the exact size shows that the tail is measured first and neither cut
    // nor grown in steps.
    EXPECT_EQ(big.allocations, std::vector<std::size_t>{tail.size() + 1});
}

TEST(ArchfrontHandOff, FailedStartIsRetriedByFullPathFromTheCurrentDirectory) {
    FakeSystem sys;
    sys.cpu = 21064;
    sys.cmdline = "archfront.exe x";
    sys.cwd = "D:\\build\\libs\\";
    // Results in the order of the starts: the first fails, the second runs and ends with 3. The
    // status beside `false` carries no meaning.
    sys.start_results = {{false, 0}, {true, 3}};
    Outcome end = run_program(sys);
    EXPECT_TRUE(end.by_exit);
    EXPECT_EQ(end.status, 3);
    // The path is resolved from the librarian's bare name, not from anything found through PATH.
    EXPECT_EQ(sys.full_path_requests, std::vector<std::string>{"arc_alpha.exe"});
    ASSERT_EQ(sys.starts.size(), 2u);
    EXPECT_EQ(sys.starts[0].path, "arc_alpha.exe");
    EXPECT_EQ(sys.starts[1].path, "D:\\build\\libs\\arc_alpha.exe");
    // The second path is complete, so a search through PATH would have nothing to add.
    EXPECT_FALSE(sys.starts[1].search_path);
    // The second start hands over the same vector, the bare name first.
    EXPECT_EQ(sys.starts[1].argv, sys.starts[0].argv);
    EXPECT_EQ(sys.starts[1].argv[0], "arc_alpha.exe");
}

TEST(ArchfrontHandOff, NeitherStartSucceedingReturnsMinusOneSilently) {
    // No start results are scripted here; the test relies on the fake then reporting each start as
    // failed.
    FakeSystem sys;
    Outcome end = run_program(sys);
    // The -1 comes back as the return value of run, not through exit_process.
    EXPECT_FALSE(end.by_exit);
    EXPECT_EQ(end.status, -1);
    EXPECT_EQ(sys.starts.size(), 2u);
    EXPECT_EQ(sys.err, "");

    // Without a full path there is nothing to start a second time.
    FakeSystem nopath;
    // hand_off gives up before it builds a second path, so one attempt is recorded instead of two.
    nopath.full_path_fails = true;
    end = run_program(nopath);
    EXPECT_FALSE(end.by_exit);
    EXPECT_EQ(end.status, -1);
    EXPECT_EQ(nopath.starts.size(), 1u);
    EXPECT_EQ(nopath.err, "");
}

TEST(ArchfrontHandOff, NoMemoryForTheTailIsFatal) {
    FakeSystem sys;
    sys.cmdline = "archfront.exe lib.lib";
    sys.out_of_memory = true;
    Outcome end = run_program(sys);
    EXPECT_TRUE(end.by_exit);
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(sys.err, "Fatal error: Insufficient memory.\n");
    // The tail is copied before the first start, so a failed allocation means that no librarian
    // has run.
    EXPECT_TRUE(sys.starts.empty());
}

// --- paths -----------------------------------------------------------------------------------

TEST(ArchfrontPaths, SplitAndJoinRoundTrip) {
    // "C:arc_power.exe" has a drive but no directory, and join_path must not put a separator
    // between them: "C:\arc_power.exe" would name a file in the root instead of the drive's
    // current directory. "C:\" is the opposite case, a directory with neither name nor extension.
    const struct {
        const char *path, *drive, *dir, *fname, *ext;
    } cases[] = {
        {"C:\\work\\arc_ia32.exe", "C:", "\\work\\", "arc_ia32", ".exe"},
        {"arc_ia32.exe", "", "", "arc_ia32", ".exe"},
        {"C:arc_power.exe", "C:", "", "arc_power", ".exe"},
        {"D:\\dir.d\\name", "D:", "\\dir.d\\", "name", ""},
        {"\\\\server\\share\\a.b.c", "", "\\\\server\\share\\", "a.b", ".c"},
        {"/mixed\\seps/x.exe", "", "/mixed\\seps/", "x", ".exe"},
        {"C:\\", "C:", "\\", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        PathParts p = split_path(c.path);
        EXPECT_EQ(p.drive, c.drive);
        EXPECT_EQ(p.dir, c.dir);
        EXPECT_EQ(p.fname, c.fname);
        EXPECT_EQ(p.ext, c.ext);
        EXPECT_EQ(join_path(p), c.path);
    }
    // Parts from elsewhere get the separator and the dot they lack.
    EXPECT_EQ(join_path({"C:", "\\work", "arc", "exe"}), "C:\\work\\arc.exe");
}

TEST(ArchfrontPaths, StartCandidatesFollowPathWhenTheNameIsBare) {
    using V = std::vector<std::string>;
    // Five entries, one for each form: plain, empty, quoted with a blank inside, ending in '\' and
    // ending in '/'. The empty one is dropped, so four candidates follow the bare name, and none
    // gets a doubled separator.
    const char *path = "C:\\bin;;\"C:\\my tools\";D:\\lib\\;E:/x/";
    EXPECT_EQ(start_candidates("arc_ia32.exe", path, true),
              (V{"arc_ia32.exe", "C:\\bin\\arc_ia32.exe", "C:\\my tools\\arc_ia32.exe", "D:\\lib\\arc_ia32.exe",
                 "E:/x/arc_ia32.exe"}));
    // From here on only the name as given may come back: PATH is not to be searched, PATH is
    // unset, the name has a drive, or the name has a directory, for which a single '/' is enough.
    EXPECT_EQ(start_candidates("arc_ia32.exe", path, false), V{"arc_ia32.exe"});
    EXPECT_EQ(start_candidates("arc_ia32.exe", nullptr, true), V{"arc_ia32.exe"});
    EXPECT_EQ(start_candidates("C:\\work\\arc_ia32.exe", path, true), V{"C:\\work\\arc_ia32.exe"});
    EXPECT_EQ(start_candidates("sub/arc_ia32.exe", path, true), V{"sub/arc_ia32.exe"});
}

TEST(ArchfrontPaths, ChildCommandLineIsTheVectorJoinedWithSingleBlanks) {
    // The double blank lies inside one entry and must survive; only the blank between the entries
    // is added.
    const char *const with_tail[] = {"arc_ia32.exe", "/b  lib.lib \"x y\"", nullptr};
    EXPECT_EQ(join_command_line(with_tail), "arc_ia32.exe /b  lib.lib \"x y\"");
    const char *const empty_tail[] = {"arc_ia32.exe", "", nullptr};
    // The blank after the name stays even when there is no tail to follow it.
    EXPECT_EQ(join_command_line(empty_tail), "arc_ia32.exe ");
}

// --- reporter and allocator ------------------------------------------------------------------

TEST(ArchfrontKit, FatalErrorFormatsOneLineAndEnds255) {
    FakeSystem sys;
    Outcome end = ending_of([&] {
        fatal_error(sys, "cannot open %s (%d)", "lib.lib", 2);
        return 0;
    });
    EXPECT_TRUE(end.by_exit);
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(sys.err, "Fatal error: cannot open lib.lib (2)\n");

    // An overlong message is cut, and the line still ends with its newline.
    FakeSystem longer;
    // Far more than fits: of the 1024-byte line the prefix takes 13 bytes and the newline and null
    // 2, which leaves 1009 for the message. The output is then 13 + 1009 + 1 = 1023 characters.
    std::string word(5000, 'w');
    end = ending_of([&] {
        fatal_error(longer, "%s", word.c_str());
        return 0;
    });
    EXPECT_EQ(end.status, 255);
    // The lower bound catches a message dropped altogether instead of cut, and makes sure that
    // back() below has a character to read.
    ASSERT_GT(longer.err.size(), 900u);
    EXPECT_LT(longer.err.size(), 1024u);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(longer.err.rfind("Fatal error: www", 0), 0u);
    EXPECT_EQ(longer.err.back(), '\n');
    // The first newline is also the last character, so the report is exactly one line.
    EXPECT_EQ(longer.err.find('\n'), longer.err.size() - 1);
}

TEST(ArchfrontKit, CheckedAllocRefusesZeroAndReportsExhaustion) {
    FakeSystem zero;
    Outcome end = ending_of([&] {
        checked_alloc(zero, 0);
        return 0;
    });
    EXPECT_TRUE(end.by_exit);
    EXPECT_EQ(end.status, 255);
    // The line number is matched by a pattern so that edits to checked_alloc.cpp do not break the
    // test; it only has to be a number that does not begin with 0.
    EXPECT_TRUE(std::regex_match(zero.err, std::regex("Internal error on line [1-9][0-9]* of checked_alloc\\.cpp; "
                                                      "please contact Tarvex\n")))
        << zero.err;
    // The zero size is refused before the system is asked for memory.
    EXPECT_TRUE(zero.allocations.empty());

    FakeSystem full;
    // The size passed below is not zero, so the report can only come from the failed allocation.
    full.out_of_memory = true;
    end = ending_of([&] {
        checked_alloc(full, 16);
        return 0;
    });
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(full.err, "Fatal error: Insufficient memory.\n");

    FakeSystem fine;
    EXPECT_NE(checked_alloc(fine, 16), nullptr);
    EXPECT_EQ(fine.allocations, std::vector<std::size_t>{16});
    EXPECT_EQ(fine.err, "");
}

}  // namespace
}  // namespace archfront::testing
