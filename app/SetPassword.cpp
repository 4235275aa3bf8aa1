// vales-senha: writes the shop's database password, enciphered, into the file the program reads it from,
// readable only by root and the operators' group. Run by root after installing, and whenever the
// password changes.
//
//   vales-senha            asks for the password (twice on a terminal; one line from a pipe)
//   vales-senha --remover  removes the file: the program uses the password built into it again
//
// Exit status: 0 done, 1 an error, 2 a wrong call.

#include "platform/sys/Cipher.h"
#include "platform/sys/SecretFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* kProgram = "vales-senha";
constexpr const char* kGroup = "vales"; // the operators who run the program

int Fail(const std::string& message) {
    std::cerr << kProgram << ": " << message << '\n';
    return 1;
}

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// One line from standard input; on a terminal without echo, after the prompt.
bool ReadLine(const char* prompt, std::string& line) {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    return read;
}

// Replaces the file at once: a reader sees the old password or the new one, never half of one.
int WriteFile(const std::filesystem::path& path, const QByteArray& text, gid_t group) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return Fail("não foi possível criar " + path.parent_path().string() + ": " + error.message());
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Fail(SystemError("não foi possível criar um arquivo em " + path.parent_path().string()));
    const bool written = fchmod(fd, 0640) == 0 && fchown(fd, 0, group) == 0 &&
                         write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() &&
                         fsync(fd) == 0;
    const std::string failure = SystemError("não foi possível gravar " + path.string());
    close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return Fail(written ? SystemError("não foi possível gravar " + path.string()) : failure);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path path = VALES_DB_PASSWORD_FILE;
    const bool remove = argc == 2 && std::strcmp(argv[1], "--remover") == 0;
    if (argc > 2 || (argc == 2 && !remove)) {
        std::cerr << "uso: " << kProgram << " [--remover]\n";
        return 2;
    }
    if (geteuid() != 0)
        return Fail("só o root grava a senha do banco de dados");

    if (remove) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            return Fail(SystemError("não foi possível remover " + path.string()));
        std::cerr << kProgram << ": o programa volta a usar a senha que traz consigo\n";
        return 0;
    }

    const group* operators = getgrnam(kGroup);
    if (!operators)
        return Fail(std::string("o grupo ") + kGroup + " não existe");

    std::string password, again;
    if (!ReadLine("Senha do banco de dados: ", password))
        return Fail("nenhuma senha foi dada");
    if (isatty(STDIN_FILENO) && (!ReadLine("A mesma senha de novo: ", again) || again != password)) {
        Wipe(password);
        Wipe(again);
        return Fail("as duas senhas não são iguais; nada foi gravado");
    }
    Wipe(again);
    if (password.empty())
        return Fail("a senha está vazia; nada foi gravado");

    std::random_device random;
    std::vector<unsigned char> enciphered =
        Encipher(password, static_cast<unsigned char>(std::uniform_int_distribution<int>(0, 255)(random)));
    Wipe(password);
    const int status = WriteFile(path, SecretFileText(enciphered), operators->gr_gid);
    std::fill(enciphered.begin(), enciphered.end(), static_cast<unsigned char>(0));
    if (status == 0)
        std::cerr << kProgram << ": senha gravada em " << path.string() << " (root e o grupo " << kGroup
                  << ")\n";
    return status;
}
