// Fails when a file of the program includes a header of a layer above its own, or of another
// folder of its own layer, and when files include each other in a circle (a source and its
// header count as one). A project header counts whether it is included in quotes or in angle
// brackets. Run by the tests over the repository's root.
//
//     check_layers ROOT

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each layer may include the ones below it. Folders not named here (tests, benchmarks, tools)
// stand above them all and are not checked.
struct Layer {
    const char *folder;
    int rank;
};
constexpr Layer layers[] = {
    {"core", 0},           {"resources", 0},  {"system", 1},      {"controls", 2},
    {"picture_button", 3}, {"drive_info", 3}, {"main_window", 4}, {"app", 5},
};

std::optional<Layer> layerOf(const std::string &path) {
    const std::string folder = path.substr(0, path.find('/'));
    for (const Layer &layer : layers) {
        if (folder == layer.folder)
            return layer;
    }
    return std::nullopt;
}

// A source and its header are one unit: "system/files/file_access".
std::string unitOf(const std::string &path) {
    return fs::path(path).replace_extension().generic_string();
}

// What a line includes, quoted or in angle brackets ("" for any other line). A plain scan, as
// GCC 12 warns falsely inside <regex> when the sanitizers are on.
std::string includedBy(std::string_view line) {
    const auto skipSpace = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    const auto take = [&line](std::string_view word) {
        if (!line.starts_with(word))
            return false;
        line.remove_prefix(word.size());
        return true;
    };
    skipSpace();
    if (!take("#"))
        return {};
    skipSpace();
    if (!take("include"))
        return {};
    skipSpace();
    const char close = take("\"") ? '"' : take("<") ? '>' : '\0';
    const std::size_t end = close ? line.find(close) : std::string_view::npos;
    return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

std::vector<std::string> includes(const fs::path &file) {
    std::vector<std::string> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (std::string included = includedBy(line); !included.empty())
            found.push_back(std::move(included));
    }
    return found;
}

// The units that include each other in a circle, each circle once (Tarjan's strongly connected
// components).
std::vector<std::vector<std::string>>
circles(const std::map<std::string, std::set<std::string>> &edges) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string &)> visit = [&](const std::string &unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        if (const auto out = edges.find(unit); out != edges.end()) {
            for (const std::string &to : out->second) {
                if (!index.contains(to)) {
                    visit(to);
                    low[unit] = std::min(low[unit], low[to]);
                } else if (onStack.contains(to)) {
                    low[unit] = std::min(low[unit], index[to]);
                }
            }
        }
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> component;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            component.push_back(member);
        } while (member != unit);
        if (component.size() > 1)
            found.push_back(component);
    };
    for (const auto &[unit, targets] : edges) {
        if (!index.contains(unit))
            visit(unit);
    }
    return found;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: check_layers ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    int faults = 0;
    std::map<std::string, std::set<std::string>> edges;
    for (const Layer &layer : layers) {
        if (!fs::is_directory(root / layer.folder))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / layer.folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            for (const std::string &included : includes(entry.path())) {
                const auto target = layerOf(included);
                if (!target || !fs::exists(root / included))
                    continue;
                const bool sameFolder = std::string(target->folder) == layer.folder;
                if (target->rank > layer.rank || (target->rank == layer.rank && !sameFolder)) {
                    std::cout << file << " includes " << included << ", of the layer "
                              << target->folder << ", which " << layer.folder << " may not use\n";
                    ++faults;
                }
                if (unitOf(included) != unitOf(file))
                    edges[unitOf(file)].insert(unitOf(included));
            }
        }
    }
    for (const auto &circle : circles(edges)) {
        std::cout << "a circle of includes:";
        for (const std::string &unit : circle)
            std::cout << ' ' << unit;
        std::cout << '\n';
        ++faults;
    }
    if (faults == 0)
        std::cout << "every include runs down the layers, and none runs in a circle\n";
    return faults == 0 ? 0 : 1;
}
