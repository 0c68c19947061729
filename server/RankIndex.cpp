#include "server/RankIndex.h"

#include <stdexcept>

namespace sd::board {

RankIndex::RankIndex(std::uint64_t prioritySeed) : seed_(prioritySeed) {
    nodes_.ensure(1);
}

bool RankIndex::before(Id a, Id b) const {
    const Node& x = nodes_[a];
    const Node& y = nodes_[b];
    if (x.score != y.score) return x.score > y.score;
    return x.seq < y.seq;
}

void RankIndex::pull(Id t) {
    Node& n = nodes_[t];
    n.size = 1 + sizeOf(n.left) + sizeOf(n.right);
}

// A keyed mix of the id: the shape of the tree cannot be steered by whoever registers names.
std::uint64_t RankIndex::priority(Id id) const {
    std::uint64_t z = seed_ + id * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Splits subtree t into the nodes ranked before `key` and the rest.
void RankIndex::split(Id t, Id key, Id& left, Id& right) {
    if (!t) {
        left = right = 0;
        return;
    }
    if (before(t, key)) {
        split(nodes_[t].right, key, nodes_[t].right, right);
        left = t;
    } else {
        split(nodes_[t].left, key, left, nodes_[t].left);
        right = t;
    }
    pull(t);
}

RankIndex::Id RankIndex::merge(Id a, Id b) {
    if (!a) return b;
    if (!b) return a;
    if (priority(a) > priority(b)) {
        nodes_[a].right = merge(nodes_[a].right, b);
        pull(a);
        return a;
    }
    nodes_[b].left = merge(a, nodes_[b].left);
    pull(b);
    return b;
}

RankIndex::Id RankIndex::insert(Id t, Id x) {
    if (!t) return x;
    if (priority(x) > priority(t)) {
        split(t, x, nodes_[x].left, nodes_[x].right);
        pull(x);
        return x;
    }
    if (before(x, t))
        nodes_[t].left = insert(nodes_[t].left, x);
    else
        nodes_[t].right = insert(nodes_[t].right, x);
    pull(t);
    return t;
}

RankIndex::Id RankIndex::erase(Id t, Id x) {
    if (t == x) return merge(nodes_[t].left, nodes_[t].right);
    if (!t) throw std::logic_error("RankIndex: ranked player missing from the tree");
    if (before(x, t))
        nodes_[t].left = erase(nodes_[t].left, x);
    else
        nodes_[t].right = erase(nodes_[t].right, x);
    pull(t);
    return t;
}

void RankIndex::set(Id id, std::int32_t score, std::uint64_t seq) {
    if (id == 0) throw std::invalid_argument("RankIndex: id 0 is reserved");
    nodes_.ensure(std::size_t{id} + 1);
    if (nodes_[id].size) root_ = erase(root_, id);
    Node& n = nodes_[id];
    n.score = score;
    n.seq = seq;
    n.left = n.right = 0;
    n.size = 1;
    root_ = insert(root_, id);
}

bool RankIndex::contains(Id id) const {
    return id != 0 && id < nodes_.capacity() && nodes_[id].size != 0;
}

std::int32_t RankIndex::score(Id id) const {
    return nodes_[id].score;
}
std::uint64_t RankIndex::seq(Id id) const {
    return nodes_[id].seq;
}

std::uint64_t RankIndex::place(Id id) const {
    std::uint64_t r = 0;
    Id t = root_;
    while (t && t != id) {
        if (before(id, t)) {
            t = nodes_[t].left;
        } else {
            r += sizeOf(nodes_[t].left) + 1;
            t = nodes_[t].right;
        }
    }
    if (!t) throw std::logic_error("RankIndex: place of an unranked player");
    return r + sizeOf(nodes_[t].left);
}

std::vector<RankIndex::Id> RankIndex::top(std::size_t limit) const {
    std::vector<Id> out;
    out.reserve(std::min<std::size_t>(limit, size()));
    std::vector<Id> stack;
    Id t = root_;
    while ((t || !stack.empty()) && out.size() < limit) {
        while (t) {
            stack.push_back(t);
            t = nodes_[t].left;
        }
        t = stack.back();
        stack.pop_back();
        out.push_back(t);
        t = nodes_[t].right;
    }
    return out;
}

std::size_t RankIndex::size() const {
    return sizeOf(root_);
}

bool RankIndex::validSubtree(Id t, std::uint32_t& count) const {
    if (!t) {
        count = 0;
        return true;
    }
    const Node& n = nodes_[t];
    std::uint32_t l = 0, r = 0;
    if (!validSubtree(n.left, l) || !validSubtree(n.right, r)) return false;
    if (n.size != l + r + 1) return false;
    if (n.left && (!before(n.left, t) || priority(n.left) > priority(t))) return false;
    if (n.right && (!before(t, n.right) || priority(n.right) > priority(t))) return false;
    count = n.size;
    return true;
}

bool RankIndex::valid() const {
    std::uint32_t n = 0;
    if (!validSubtree(root_, n)) return false;
    // Order across whole subtrees, not only parent/child: the in-order walk must be sorted.
    auto all = top(n);
    for (std::size_t i = 1; i < all.size(); ++i)
        if (!before(all[i - 1], all[i])) return false;
    return all.size() == n;
}

}  // namespace sd::board
