// The program's start, from exec to its main window painted with the demo shop's data, against a bare Qt
// Widgets program that opens one Connector/C connection, reads one row and shows a window, in the same run.
// Each runs in a process of its own, exec'd from a copy of this bench in a folder with an Admin.ini (the
// program reads it beside itself), and reports the moment its window's first paint is over. The program's
// part does what app/main.cpp does.

#include "app/EntryPoints.h"
#include "bench/BenchData.h"
#include "platform/sys/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translations.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <mysql.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Prints the steady clock (system-wide, so the parent can compare it with its own) once the first paint
// of `window` and of the widgets painted with it is over, and ends the process: what follows is no longer
// the start.
class PaintedReporter : public QObject {
public:
    explicit PaintedReporter(QWidget* window)
        : window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    // Whole microseconds: the locale the program runs under writes decimals its own way.
                    std::printf("%lld\n", static_cast<long long>(NowMs() * 1000));
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    bool reported_ = false;
};

// The program's start: app/main.cpp's steps, with the operator's arguments after the mode.
int RunProgram(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    InitCommandLine(static_cast<int>(args.size()), args.data());
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    Application->Initialize(qtArgc, qtArgv);
    InstallQtTranslations();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(DM);
    Application->CreateForm(FrmVales);
    BindEntryPoints(FrmVales);
    PaintedReporter reporter(FrmVales);
    Application->Run();
    return 1; // the run ended before the window painted
}

// The baseline: a window showing one row read over one Connector/C connection.
int RunBare(int argc, char** argv) {
    QApplication app(argc, argv);
    MYSQL* m = BenchConnect("");
    const std::string database = argv[2];
    if (mysql_select_db(m, database.c_str()) != 0 ||
        mysql_query(m, "SELECT Nome FROM configuracao LIMIT 1") != 0) {
        std::fprintf(stderr, "bare: %s\n", mysql_error(m));
        return 1;
    }
    MYSQL_RES* result = mysql_store_result(m);
    MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr;
    QLabel window(row && row[0] ? QString::fromUtf8(row[0]) : QString());
    if (result)
        mysql_free_result(result);
    window.resize(975, 659); // the main window's size
    PaintedReporter reporter(&window);
    window.show();
    app.exec();
    return 1; // the window closed before it painted
}

// Runs `program args...` with its messages going to `log`; returns the milliseconds from just before the
// fork to the moment the child reports, or nothing when it fails or takes over a minute.
std::optional<double> TimeStart(const std::string& program, const std::vector<std::string>& args,
                                const std::string& log) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const double t0 = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); err >= 0)
            dup2(err, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    close(out[1]);
    std::string reported;
    pollfd fd{out[0], POLLIN, 0};
    char buffer[64];
    while (poll(&fd, 1, 60000) > 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    kill(pid, SIGKILL); // gone already unless it hung
    waitpid(pid, nullptr, 0);
    if (reported.empty())
        return std::nullopt;
    return std::stoll(reported) / 1000.0 - t0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--program")
        return RunProgram(argc, argv);
    if (mode == "--bare" && argc > 2)
        return RunBare(argc, argv);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    TestDatabase db;
    db.loadFile(VALES_DEMO_FILE);

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vales-bench-start-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path program = folder / "bench_startup";
    fs::copy_file("/proc/self/exe", program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    std::ofstream(folder / "Admin.ini") << "[LOCAL]\r\nPORTA=" << TestServer().port
                                        << "\r\nSERVIDOR=127.0.0.1\r\nBANCO=" << db.name() << "\r\n";
    // At the counter: the shop's locale, a screen of Qt's own unless the caller gives one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    setenv("LANG", "pt_BR.UTF-8", 1);

    std::vector<double> bare, ours;
    int status = 0;
    for (int run = 0; run < runs && status == 0; ++run) {
        const std::string log = (folder / "messages.txt").string();
        const auto b = TimeStart(program, {"--bare", db.name()}, log);
        const auto o = b ? TimeStart(program, {"--program", "SUITE", "OPERADOR DEMO"}, log) : std::nullopt;
        if (!b || !o) {
            std::fprintf(stderr, "%s did not paint its window:\n", b ? "the program" : "the bare program");
            std::ifstream messages(log);
            std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(messages), {}).c_str());
            status = 1;
            break;
        }
        bare.push_back(*b);
        ours.push_back(*o);
    }
    fs::remove_all(folder);
    if (status != 0)
        return status;
    const double bareMs = Median(bare), oursMs = Median(ours);
    std::printf("start to the main window painted, demo data, %d runs (medians), platform %s\n", runs,
                std::getenv("QT_QPA_PLATFORM"));
    std::printf("start: bare Qt Widgets + Connector/C program %.0f ms, vales %.0f ms, ratio %.2f "
                "(goal <= 1.50)\n",
                bareMs, oursMs, oursMs / bareMs);
    return 0;
}
