// archfront.exe end to end: started the way a Windows caller starts it (CreateProcessA), with
// the stand-in librarians, a scratch current directory and an environment of the test's own.
// The exit status is read with GetExitCodeProcess, where -1 (0xFFFFFFFF) and 255 differ.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both are set by main before the tests run, as Windows paths, and only read afterwards.
std::string g_archfront;  // archfront.exe
std::string g_standins;   // the folder holding arc_ia32.exe, arc_alpha.exe and arc_power.exe

// ctest hands us host paths; Wine shows the host's root as drive Z:.
std::string windows_path(std::string p) {
    // "/build/x.exe" becomes "Z:\build\x.exe"; a path that already begins with a drive only has
    // its slashes turned.
    if (!p.empty() && p[0] == '/')
        p = "Z:" + p;
    for (char &c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// Windows ignores case in variable names, so an inherited "Path" has to give way to a "PATH" from
// the test. The invariant locale keeps the answer independent of the user's settings.
bool same_name(const std::string &a, const std::string &b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

// A file that cannot be opened reads as empty text, so a log that was never written simply yields
// no records. Binary mode keeps "\r\n" as it is and the byte counts in the log exact.
std::string read_file(const std::string &path) {
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

bool exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A fresh empty folder, removed with its files afterwards.
class ScratchDir {
public:
    ScratchDir() {
        static unsigned counter = 0;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id keeps test programs running at the same time apart, the counter the
        // folders within one of them. GetTempPathA's result already ends in a backslash.
        path_ = std::string(temp) + "archfront_e2e_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++counter);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchDir() {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            // The pattern also finds "." and "..", where DeleteFileA just fails. Only plain files
            // are deleted, so a test that made a subfolder here would leave the whole folder
            // behind, as RemoveDirectoryA needs it empty.
            do
                DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(path_.c_str());
    }
    const std::string &path() const { return path_; }
    std::string file(const char *name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

struct Record {
    std::string librarian;
    std::string command_line;
};

// The stand-ins' records, as standin.cpp writes them.
std::vector<Record> read_records(const std::string &log) {
    std::vector<Record> records;
    std::string text = read_file(log);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A record is the name, a tab, the length, a newline, that many bytes and one closing
        // byte. In "arc_ia32\t16\narc_ia32.exe a b\n" the tab is at 8 and the newline at 11, so
        // the command line starts at 12 and the next record at 11 + 1 + 16 + 1 = 29. Because the
        // length decides, the command line may hold tabs or newlines itself.
        std::size_t tab = text.find('\t', pos), eol = text.find('\n', pos);
        // A tab beyond the newline belongs to later text, so this header is malformed; reading
        // stops and the records before it are kept.
        if (tab == std::string::npos || eol == std::string::npos || tab > eol)
            break;
        std::size_t length = std::stoul(text.substr(tab + 1, eol - tab - 1));
        records.push_back({text.substr(pos, tab - pos), text.substr(eol + 1, length)});
        pos = eol + 1 + length + 1;
    }
    return records;
}

struct Ended {
    DWORD status;
    std::string out, err;
    std::vector<Record> records;
};

// Runs archfront with `command_line` in `cwd`. `env` changes the inherited environment: a
// value sets the variable, nothing removes it.
Ended run_archfront(const std::string &command_line, const std::string &cwd,
                    const std::map<std::string, std::optional<std::string>> &env) {
    // Kept apart from `cwd`, so the log and the captured output never appear in the folder where a
    // librarian is looked for. It is removed on return, which is why everything is read into
    // `ended` first.
    ScratchDir io;
    std::string log = io.file("log.txt");

    std::map<std::string, std::optional<std::string>> changes = env;
    changes["ARC_STANDIN_LOG"] = log;
    // The environment block is a run of "NAME=value" strings, each closed by a null, with one more
    // null after the last.
    std::string block;
    if (char *strings = GetEnvironmentStringsA()) {
        for (const char *p = strings; *p != '\0'; p += std::strlen(p) + 1) {
            std::string entry = p;
            std::size_t eq = entry.find('=', 1);  // names like "=C:" begin with '='
            std::string name = entry.substr(0, eq);
            bool replaced = false;
            for (const auto &c : changes)
                replaced = replaced || same_name(name, c.first);
            // Every variable named in `changes` is left out here, and the loop below puts back
            // only those with a value; one without a value is thereby removed.
            if (!replaced)
                block += entry + '\0';
        }
        FreeEnvironmentStringsA(strings);
    }
    for (const auto &c : changes)
        if (c.second)
            block += c.first + "=" + *c.second + '\0';
    // A char is appended, which std::string stores even when it is null; the literal "\0" would
    // count as an empty string and add nothing.
    block += '\0';

    // The handles must be inheritable, and CreateProcessA must be told to pass them on (its TRUE
    // below), or the child could not use the files as its standard streams.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto open_out = [&](const char *name) {
        return CreateFileA(io.file(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    // NUL reports end of file at once, so a child that reads its standard input cannot hang the
    // test.
    HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE out = open_out("out.txt");
    HANDLE err = open_out("err.txt");

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessA wants a writable, null-terminated buffer. The program itself is named by the
    // first argument, so the command line may begin with a bare "archfront.exe" that is found
    // nowhere.
    std::vector<char> line(command_line.begin(), command_line.end());
    line.push_back('\0');

    Ended ended{};
    BOOL ok = CreateProcessA(g_archfront.c_str(), line.data(), nullptr, nullptr, TRUE, 0, block.data(), cwd.c_str(),
                             &startup, &process);
    // The child has its own inherited handles by now, so ours can be closed before the wait.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!ok) {
        ADD_FAILURE() << "cannot start " << g_archfront << " (error " << GetLastError() << ")";
        return ended;
    }
    // Before the process has ended, GetExitCodeProcess would report STILL_ACTIVE instead of its
    // status. The librarian is finished by then too, since archfront waits for it, so the log and
    // the output can be read.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &ended.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    ended.out = read_file(io.file("out.txt"));
    ended.err = read_file(io.file("err.txt"));
    ended.records = read_records(log);
    return ended;
}

class ArchfrontE2E : public ::testing::Test {
protected:
    // Wine's own system folders, without any librarian.
    static std::string system_path() {
        const char *p = std::getenv("PATH");
        return p ? p : "";
    }
    std::string path_with_standins() const { return g_standins + ";" + system_path(); }

    // The test framework builds a new fixture for each test, so a librarian copied in here by one
    // test is not seen by another.
    ScratchDir cwd_;
};

constexpr DWORD failed_start = 0xFFFFFFFF;  // -1

TEST_F(ArchfrontE2E, LibrarianSeesItsBareNameAndTheTailUnchanged) {
    std::string long_tail;
    // Close to the longest line that can be tried: CreateProcess limits a command line to 32767
    // characters, and the program name has to fit as well.
    while (long_tail.size() < 30000)
        long_tail += "+module" + std::to_string(long_tail.size()) + ".obj ";
    // The row with %PATH%, ^&, | and *.obj holds characters a command interpreter would act on or
    // expand; they must arrive as they are. The row that begins with the quoted full path shows
    // that the librarian gets its own bare name however archfront was called.
    const struct {
        std::string line, tail;
    } cases[] = {
        {"archfront.exe /b  lib.lib +a.obj \"x y\"", "/b  lib.lib +a.obj \"x y\""},
        {"archfront.exe", ""},
        {"archfront.exe    ", ""},
        {"archfront.exe \t  -x\t\"a \\\"b\\\" c\"  'q'  ", "-x\t\"a \\\"b\\\" c\"  'q'  "},
        {"archfront.exe %PATH% ^& | < > *.obj ? \"\" \"", "%PATH% ^& | < > *.obj ? \"\" \""},
        {"\"" + g_archfront + "\"   lib.lib -+old.obj", "lib.lib -+old.obj"},
        {"archfront.exe " + long_tail, long_tail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        Ended e = run_archfront(c.line, cwd_.path(), {{"PATH", path_with_standins()}});
        EXPECT_EQ(e.status, 0u);
        ASSERT_EQ(e.records.size(), 1u);
        EXPECT_EQ(e.records[0].librarian, "arc_ia32");
        std::string expected = "arc_ia32.exe " + c.tail;
        EXPECT_EQ(e.records[0].command_line, expected);
        // What the librarian writes comes out through archfront's own streams.
        EXPECT_EQ(e.out, expected + "\r\n");
        EXPECT_EQ(e.err, "");
    }
}

TEST_F(ArchfrontE2E, LibrarianStatusComesBackUnchanged) {
    // 256 would become 0 if only the low byte were kept, and 0xC0000005 is negative in the int
    // that carries the status inside archfront. 255 is also the status of a fatal error, but here
    // the empty error stream shows that it is the librarian's.
    for (DWORD status : {0u, 1u, 7u, 200u, 255u, 256u, 0xC0000005u}) {
        SCOPED_TRACE(status);
        Ended e = run_archfront("archfront.exe /b  lib.lib +a.obj \"x y\"", cwd_.path(),
                                {{"PATH", path_with_standins()}, {"ARC_STANDIN_STATUS", std::to_string(status)}});
        EXPECT_EQ(e.status, status);
        ASSERT_EQ(e.records.size(), 1u);
        EXPECT_EQ(e.records[0].command_line, "arc_ia32.exe /b  lib.lib +a.obj \"x y\"");
        EXPECT_EQ(e.err, "");
    }
}

TEST_F(ArchfrontE2E, LibrarianEndingWithMinusOneRunsOnceAndMinusOneComesBack) {
    // In the current directory the second start would find it again, were -1 taken for a
    // failed start.
    ASSERT_TRUE(CopyFileA((g_standins + "\\arc_ia32.exe").c_str(), cwd_.file("arc_ia32.exe").c_str(), FALSE));
    for (const std::string &path : {path_with_standins(), system_path()}) {
        SCOPED_TRACE("PATH " + path);
        Ended e = run_archfront("archfront.exe x", cwd_.path(), {{"PATH", path}, {"ARC_STANDIN_STATUS", "4294967295"}});
        EXPECT_EQ(e.status, failed_start);
        // The status cannot tell a librarian's -1 from a failed start; the one record shows that
        // it ran, and ran once.
        EXPECT_EQ(e.records.size(), 1u);
        EXPECT_EQ(e.err, "");
    }
}

TEST_F(ArchfrontE2E, LibrarianIsFoundThroughPathOrTheCurrentDirectory) {
    ScratchDir empty;
    // The right folder is reached only after a missing folder, an empty entry and a folder without
    // a librarian, and it is written with a trailing backslash.
    std::string path = "C:\\no\\such\\folder;;" + empty.path() + ";" + g_standins + "\\;" + system_path();
    Ended through_path = run_archfront("archfront.exe a b", cwd_.path(), {{"PATH", path}, {"ARC_STANDIN_STATUS", "7"}});
    EXPECT_EQ(through_path.status, 7u);
    ASSERT_EQ(through_path.records.size(), 1u);
    EXPECT_EQ(through_path.records[0].command_line, "arc_ia32.exe a b");

    // Copied only after the first run, which therefore had to find its librarian through PATH.
    ASSERT_TRUE(CopyFileA((g_standins + "\\arc_ia32.exe").c_str(), cwd_.file("arc_ia32.exe").c_str(), FALSE));
    Ended in_cwd = run_archfront("archfront.exe a b", cwd_.path(), {{"PATH", system_path()}, {"ARC_STANDIN_STATUS", "1"}});
    EXPECT_EQ(in_cwd.status, 1u);
    ASSERT_EQ(in_cwd.records.size(), 1u);
    EXPECT_EQ(in_cwd.records[0].command_line, "arc_ia32.exe a b");
}

TEST_F(ArchfrontE2E, NoLibrarianAnywhereEndsWithMinusOneAndSaysNothing) {
    // The empty optional removes PATH from the child's environment altogether, the other value
    // keeps a PATH that leads to no librarian.
    for (const std::optional<std::string> &path : {std::optional<std::string>(system_path()), std::optional<std::string>()}) {
        SCOPED_TRACE(path ? "PATH without librarians" : "PATH unset");
        Ended e = run_archfront("archfront.exe /b  lib.lib +a.obj \"x y\"", cwd_.path(), {{"PATH", path}});
        EXPECT_EQ(e.status, failed_start);
        // Spells out that this ending is not taken for a fatal error, which would be 255 with a
        // message.
        EXPECT_NE(e.status, 255u);
        EXPECT_TRUE(e.records.empty());
        EXPECT_EQ(e.out, "");
        EXPECT_EQ(e.err, "");
    }
}

TEST_F(ArchfrontE2E, TheProcessorRecordChoosesTheIa32LibrarianWhateverTheEnvironmentSays) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // A precondition of the test: with any other processor type the environment would be read, and
    // the values below would change the outcome.
    ASSERT_TRUE(info.dwProcessorType == 386 || info.dwProcessorType == 486 || info.dwProcessorType == 586)
        << "this suite expects an x86 processor record, got " << info.dwProcessorType;
    // If the variable were read, the first two would select another librarian and "AMD64", which
    // matches no name, would end in a fatal error.
    for (const char *arch : {"ALPHA", "ppc", "AMD64"}) {
        SCOPED_TRACE(arch);
        Ended e = run_archfront("archfront.exe x", cwd_.path(),
                                {{"PATH", path_with_standins()}, {"PROCESSOR_ARCHITECTURE", std::string(arch)}});
        EXPECT_EQ(e.status, 0u);
        ASSERT_EQ(e.records.size(), 1u);
        EXPECT_EQ(e.records[0].librarian, "arc_ia32");
    }
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Counted after InitGoogleTest, which takes its own options out of argv; what must remain is
    // the program name and the two paths.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHFRONT_EXE STANDIN_DIR\n", argv[0]);
        return 2;
    }
    g_archfront = windows_path(argv[1]);
    g_standins = windows_path(argv[2]);
    // Looks only for the librarian that the tests expect to start. The status 2 keeps a wrong
    // setup apart from failed tests, for which RUN_ALL_TESTS gives 1.
    if (!exists(g_archfront) || !exists(g_standins + "\\arc_ia32.exe")) {
        std::fprintf(stderr, "missing %s or the stand-ins in %s\n", g_archfront.c_str(), g_standins.c_str());
        return 2;
    }
    return RUN_ALL_TESTS();
}
