// Under Wine, a Windows program that starts a host program gets no handle
// of it: it cannot wait for the program, learn its exit code or kill it.
// This Windows program stands in for the host program it starts, so that a
// test's QProcess sees the host program's run: it starts
//   hostlaunch PIDFILE PROGRAM ARGUMENTS...
// PROGRAM (a host path) with ARGUMENTS and this program's standard handles
// through the host's shell, which writes the program's host process id to
// PIDFILE (a Windows path) and, once it ends, its exit code beside it
// (PIDFILE.exit). It returns with that code. Killing this program leaves the
// host program running: the tests kill that by its id (stopHostProgram()).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::string hostName(const std::wstring &windowsPath)
{
    using UnixName = char *(CDECL *)(const WCHAR *);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char *name = unixName ? unixName(windowsPath.c_str()) : nullptr;
    if (!name) {
        return {};
    }
    std::string host(name);
    HeapFree(GetProcessHeap(), 0, name);
    return host;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        std::fputs("usage: hostlaunch PIDFILE PROGRAM ARGUMENTS...\n", stderr);
        return 2;
    }
    const std::wstring pidFile = argv[1];
    const std::string hostPidFile = hostName(pidFile);
    if (hostPidFile.empty()) {
        std::fputs("hostlaunch: not under Wine\n", stderr);
        return 2;
    }
    const std::wstring exitFile = pidFile + L".exit";
    DeleteFileW(exitFile.c_str());
    std::wstring command = L"/bin/sh -c " +
        quoted(L"\"$@\" & echo $! > \"$0\"; wait $!; echo $? > \"$0.exit\"; rm -f \"$0\"") + L' ' +
        quoted(std::wstring(hostPidFile.begin(), hostPidFile.end()));
    for (int i = 2; i < argc; ++i) {
        command += L' ' + quoted(argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "hostlaunch: cannot start the host's shell (%lu)\n", GetLastError());
        return 2;
    }
    // The shell writes the exit code once the program has ended.
    for (;;) {
        FILE *code = _wfopen(exitFile.c_str(), L"r");
        if (code) {
            int status = 0;
            const bool read = std::fscanf(code, "%d", &status) == 1;
            std::fclose(code);
            if (read) {
                DeleteFileW(exitFile.c_str());
                return status;
            }
        }
        Sleep(10);
    }
}
