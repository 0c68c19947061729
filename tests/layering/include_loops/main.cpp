// The include-loop check of game/: inside a subsystem too, the classes form layers. A class is
// its .h/.cpp pair; class A uses class B when either file of A includes a file of B. A loop is
// a set of classes each of which reaches all the others (a strongly connected set of more
// than one class). The loops that existed when the check came are listed in
// game/include_loops.txt, one per line (its classes, sorted, separated by spaces); the list
// only shrinks: a loop not listed fails, and so does a listed one that no longer exists as it
// is written (a loop opened in part is written anew, smaller).
//   sd_include_loops ROOT     (exit 0 when the tree agrees with the list)
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Graph = std::map<std::string, std::set<std::string>>;

// Class name "enemies/FSM" of game/enemies/FSM.cpp.
std::string classOf(const fs::path& file, const fs::path& game) {
    fs::path rel = fs::relative(file, game);
    rel.replace_extension();
    return rel.generic_string();
}

Graph readTree(const fs::path& game) {
    Graph g;
    const std::regex include(R"(^\s*#\s*include\s*"game/([^"]+)\.(h|cpp)\")");
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
        const std::string me = classOf(p, game);
        auto& uses = g[me];
        std::ifstream in(p);
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && m[1] != me) uses.insert(m[1]);
    }
    // Includes of files that do not exist (generated, or outside the tree) lead nowhere.
    for (auto& [from, uses] : g) std::erase_if(uses, [&g](const std::string& to) { return !g.count(to); });
    return g;
}

// Tarjan's strongly connected sets, keeping those of two classes or more.
std::vector<std::set<std::string>> loopsOf(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::set<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : g.at(v)) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::set<std::string> set;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            set.insert(w);
        } while (w != v);
        if (set.size() > 1) out.push_back(std::move(set));
    };
    for (const auto& [v, _] : g)
        if (!index.count(v)) visit(v);
    std::sort(out.begin(), out.end());
    return out;
}

// One way round a loop, from its first class back to it (for the message).
std::string wayRound(const Graph& g, const std::set<std::string>& loop) {
    const std::string& start = *loop.begin();
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> frontier{start};
    while (!frontier.empty()) {
        std::vector<std::string> further;
        for (const std::string& v : frontier)
            for (const std::string& w : g.at(v)) {
                if (!loop.count(w)) continue;
                if (w == start) {
                    std::vector<std::string> path{start};
                    for (std::string at = v; at != start; at = cameFrom[at]) path.push_back(at);
                    std::string text = start;
                    for (auto it = path.rbegin(); it != path.rend(); ++it)
                        if (*it != start) text += " -> " + *it;
                    return text + " -> " + start;
                }
                if (!cameFrom.count(w) && w != start) {
                    cameFrom[w] = v;
                    further.push_back(w);
                }
            }
        frontier = std::move(further);
    }
    return start;
}

std::string join(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& x : s) out += (out.empty() ? "" : " ") + x;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::cout << "usage: sd_include_loops ROOT\n"
                     "Checks that the include loops between the classes of ROOT/game are exactly\n"
                     "those listed in ROOT/game/include_loops.txt (the list only shrinks).\n";
        return argc == 2 ? 0 : 2;
    }
    const fs::path game = fs::path(argv[1]) / "game";
    if (!fs::is_directory(game)) {
        std::cerr << game.string() << ": no such folder\n";
        return 2;
    }
    const Graph g = readTree(game);
    const auto loops = loopsOf(g);

    std::set<std::string> listed;
    const fs::path listFile = game / "include_loops.txt";
    std::ifstream in(listFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::set<std::string> members;
        for (std::string w; words >> w;) members.insert(w);
        if (!members.empty()) listed.insert(join(members));
    }

    int bad = 0;
    std::set<std::string> found;
    for (const auto& loop : loops) {
        const std::string key = join(loop);
        found.insert(key);
        if (!listed.count(key)) {
            std::cout << "include loop: " << wayRound(g, loop) << " (" << loop.size()
                      << " classes: " << key << ")\n";
            ++bad;
        }
    }
    for (const std::string& key : listed)
        if (!found.count(key)) {
            std::cout << "stale entry in game/include_loops.txt (remove it, or write the loop "
                         "that is left): "
                      << key << "\n";
            ++bad;
        }
    if (bad) return 1;
    std::cout << "include loops ok (" << g.size() << " classes); loops left: " << loops.size() << "\n";
    return 0;
}
