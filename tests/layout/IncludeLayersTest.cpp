// Every folder of the tree sees every other through the one include path, so nothing but this test keeps
// the arrows pointing down: platform knows nothing of the program, shell nothing of the forms, and the
// form folders use one another only where the design draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What each folder may include besides its own files. app/ is the top and may include everything.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"platform/sys", {}},
    {"platform/data", {"platform/sys"}},
    {"platform/ui", {"platform/data", "platform/sys"}},
    // The preview is a window.
    {"platform/report", {"platform/ui", "platform/data", "platform/sys"}},
    {"shell", {"platform/report", "platform/ui", "platform/data", "platform/sys"}},
    {"vouchers", {"shell", "platform/report", "platform/ui", "platform/data", "platform/sys"}},
    {"settlement", {"vouchers", "shell", "platform/report", "platform/ui", "platform/data", "platform/sys"}},
    {"reports", {"vouchers", "shell", "platform/report", "platform/ui", "platform/data", "platform/sys"}},
};

// The one header of the main window that the settlement and report units read its queries through; the
// other files of vouchers/ are its own.
const std::set<std::string> kSharedFormHeaders = {"vouchers/UVales.h"};

std::string FolderOf(const std::string& path) {
    for (const std::string folder : {"platform/sys", "platform/data", "platform/ui", "platform/report"})
        if (path.starts_with(folder + "/"))
            return folder;
    return path.substr(0, path.find('/'));
}

// Why `from` may not include `to` (both relative to the tree's top); empty when it may.
std::string Violation(const std::string& from, const std::string& to) {
    const std::string fromFolder = FolderOf(from), toFolder = FolderOf(to);
    if (fromFolder == "app" || fromFolder == toFolder)
        return {};
    const auto rule = kMayUse.find(fromFolder);
    if (rule == kMayUse.end())
        return "is in a folder the layers do not know";
    if (!rule->second.contains(toFolder))
        return "points up or across, from " + fromFolder + " to " + toFolder;
    const bool fromForm = fromFolder == "vouchers" || fromFolder == "settlement" || fromFolder == "reports";
    const bool toForm = toFolder == "vouchers" || toFolder == "settlement" || toFolder == "reports";
    if (fromForm && toForm && !kSharedFormHeaders.contains(to))
        return "reaches into another form folder's own file";
    return {};
}

struct Include {
    std::string from; // the file, relative to the tree's top
    std::string to;   // the header as written
};

const std::vector<std::string> kSourceFolders = {"platform", "app",        "shell",
                                                 "vouchers", "settlement", "reports"};

// The header of a line `#include "header"` (blanks allowed around the '#'), or nothing.
std::optional<std::string> QuotedInclude(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"')
        return std::nullopt;
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos)
        return std::nullopt;
    return line.substr(at + 1, end - at - 1);
}

std::vector<Include> IncludesOfTree(const fs::path& top) {
    std::vector<Include> out;
    for (const std::string& folder : kSourceFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string from = fs::relative(entry.path(), top).generic_string();
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                if (const std::optional<std::string> header = QuotedInclude(line))
                    out.push_back({from, *header});
        }
    }
    return out;
}

// A unit is a header and its sources; a form's design file belongs to its form.
std::string UnitOf(const std::string& path) {
    std::string unit = path.substr(0, path.rfind('.'));
    if (unit.ends_with("Design"))
        unit.resize(unit.size() - 6);
    return unit;
}

TEST(IncludeLayersTest, TheRuleRefusesArrowsUpAndAcross) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/data/MyQuery.cpp", "platform/sys/DateTime.h", true},
        {"platform/sys/Regional.cpp", "platform/data/Fields.h", false},
        {"platform/data/DataSet.cpp", "platform/ui/Application.h", false},
        {"platform/ui/Forms.cpp", "platform/report/ReportEngine.h", false},
        {"platform/report/PreviewWindow.cpp", "platform/ui/Forms.h", true},
        {"platform/report/QRCtrls.cpp", "shell/UDm.h", false},
        {"shell/UDm.cpp", "vouchers/UVales.h", false},
        {"shell/UDm.cpp", "platform/data/MyQuery.h", true},
        {"vouchers/UVales.cpp", "settlement/UBaixaVales.h", false},
        {"vouchers/UVales.cpp", "reports/UOpContasReceberInd.h", false},
        {"settlement/UBaixaVales.cpp", "vouchers/UVales.h", true},
        {"settlement/UBaixaVales.cpp", "vouchers/ValesPictures.h", false},
        {"settlement/UBaixaVales.cpp", "reports/URptCobrancaGeral1.h", false},
        {"reports/UOpContasReceberInd.cpp", "settlement/URptRecibo001.h", false},
        {"reports/URptCobrancaGeral1Design.cpp", "reports/URptCobrancaGeral1.h", true},
        {"app/main.cpp", "settlement/UBaixaVales.h", true},
        {"app/EntryPoints.cpp", "reports/UOpContasReceberInd.h", true},
        {"tools/Thing.cpp", "platform/sys/DateTime.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Violation(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

TEST(IncludeLayersTest, EveryIncludeOfTheTreePointsDown) {
    const fs::path top = VALES_SOURCE_DIR;
    const std::vector<Include> includes = IncludesOfTree(top);
    ASSERT_GT(includes.size(), 100u) << "the tree was not found under " << top;
    std::string faults;
    int ours = 0;
    for (const Include& i : includes) {
        // Only the project's own headers are written with a folder; Qt's come in angle brackets.
        if (i.to.find('/') == std::string::npos)
            continue;
        ++ours;
        if (const std::string why = Violation(i.from, i.to); !why.empty())
            faults += i.from + " includes " + i.to + ": " + why + "\n";
    }
    EXPECT_GT(ours, 100);
    EXPECT_EQ(faults, "");
}

// Two units whose sources include each other's headers cannot be understood, built or changed one at a
// time. A field is a view onto its data set's row and a data source follows its data set, so those two
// pairs are one piece each by design.
TEST(IncludeLayersTest, NoTwoUnitsIncludeEachOther) {
    const std::set<std::pair<std::string, std::string>> kOnePiece = {
        {"platform/data/DataSet", "platform/data/Fields"},
        {"platform/data/DataSet", "platform/data/DataSource"},
    };
    std::set<std::pair<std::string, std::string>> uses;
    for (const Include& i : IncludesOfTree(VALES_SOURCE_DIR)) {
        const std::string from = UnitOf(i.from), to = UnitOf(i.to);
        if (i.to.find('/') != std::string::npos && from != to)
            uses.insert({from, to});
    }
    std::string faults;
    for (const auto& [a, b] : uses)
        if (a < b && uses.contains({b, a}) && !kOnePiece.contains({a, b}))
            faults += a + " <-> " + b + "\n";
    EXPECT_EQ(faults, "");
}

} // namespace
