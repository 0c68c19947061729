/*
 * Reads and replaces the profile's files through temporaries, backups and a journal. A read
 * decodes, parses and checks the main file, then tries its backup; a write flushes encoded text to
 * temporaries, lists them in a journal when there are several, and renames them over their
 * targets. Both first run ensureStarted, which finishes a journal left behind before stale
 * temporaries are removed. States are kept per full path, and messages for the player wait in a
 * queue until takeNotice collects them.
 */
#include "game/profile/SaveFileStore.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

using sd::DataFolder;
using sd::Log;
namespace fs = std::filesystem;

namespace {

std::string backupOf(const std::string& path) { return path + ".bak"; }

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

/// The player's words for why a write failed.
std::string writeReason(int code) {
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return "磁盘空间不足";
        case EROFS:
            return "存档文件夹是只读的";
        case EACCES:
        case EPERM:
            return "没有写入存档文件夹的权限";
        default:
            return "无法写入存档文件";
    }
}

}  // namespace

SaveFileStore::SaveFileStore(Decoder decode, Encoder encode)
    : decode_(std::move(decode)), encode_(std::move(encode)) {}

void SaveFileStore::add(File file) { files_.push_back(std::move(file)); }

// Leading slashes are dropped on both sides, so the bare name in a journal line matches a
// registered "/SaveData_CountData.dat". The result points into files_, so a later add() can
// invalidate it.
const SaveFileStore::File* SaveFileStore::find(std::string_view name) const {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    for (const File& f : files_) {
        std::string_view n = f.name;
        while (!n.empty() && n.front() == '/') n.remove_prefix(1);
        if (n == name) return &f;
    }
    return nullptr;
}

std::string SaveFileStore::pathOf(const char* name) { return DataFolder::text() + name; }

// Keyed by full path, so the same file in another data folder starts as NotRead. The reference
// points into states_ and can be invalidated when another path is added.
SaveFileStore::State& SaveFileStore::stateOf(const File& file) {
    const std::string path = pathOf(file.name);
    for (auto& [p, s] : states_)
        if (p == path) return s;
    states_.emplace_back(path, State::NotRead);
    return states_.back().second;
}

SaveFileStore::State SaveFileStore::state(const File& file) const {
    const std::string path = pathOf(file.name);
    for (const auto& [p, s] : states_)
        if (p == path) return s;
    return State::NotRead;
}

void SaveFileStore::forget() {
    states_.clear();
    // With no folder remembered, the next read or write runs the start-up work again.
    startedFolder_.clear();
    notices_.clear();
}

// A text already waiting is dropped, so repeated failures of one save show once; after takeNotice
// it can be queued again.
void SaveFileStore::notice(std::string text) {
    for (const auto& n : notices_)
        if (n == text) return;
    notices_.push_back(std::move(text));
}

std::string SaveFileStore::takeNotice() {
    std::string out;
    for (const auto& n : notices_) {
        if (!out.empty()) out += "\n";
        out += n;
    }
    notices_.clear();
    return out;
}

// ---------------------------------------------------------------- start-up

void SaveFileStore::ensureStarted() {
    // One folder is remembered, so switching from A to B and back to A repeats the work for A.
    const std::string folder = DataFolder::text();
    if (startedFolder_ == folder) return;
    startedFolder_ = folder;
    if (!DataFolder::exists(folder + kJournalFile) && !fs::is_directory(folder)) return;
    // Must come before the temporaries are removed: the journal's unfinished renames still need
    // theirs.
    recoverJournal(folder);
    if (int n = DataFolder::removeStaleTemps(folder); n > 0)
        Log::write("已清理中断的保存留下的临时文件：", static_cast<double>(n), " 个");
}

void SaveFileStore::recoverJournal(const std::string& folder) {
    const std::string journal = folder + kJournalFile;
    if (!DataFolder::exists(journal)) return;
    auto text = DataFolder::readFile(journal);
    // The journal is written whole (atomically) or not at all: every line names a temporary
    // file that was flushed before the journal was, and the file it replaces.
    if (text) {
        std::istringstream lines(*text);
        std::string line;
        int done = 0;
        while (std::getline(lines, line)) {
            // Each line is the temporary's name, a tab, then the target's name, both relative to
            // the folder; a line without a tab is skipped.
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            const std::string tmp = folder + "/" + line.substr(0, tab);
            const std::string target = folder + "/" + line.substr(tab + 1);
            if (!DataFolder::exists(tmp)) continue;  // already in place
            const File* f = find(line.substr(tab + 1));
            if (f) backUpBeforeReplacing(*f, target);
            if (DataFolder::replace(tmp, target)) ++done;
        }
        Log::write("已完成上次中断的保存：", journal, "（", static_cast<double>(done), " 个文件）");
    }
    std::error_code ec;
    // Removed after the loop, so a process killed during recovery can run it again; files already
    // moved are skipped because their temporaries are gone.
    fs::remove(journal, ec);
}

// ---------------------------------------------------------------- reading

std::optional<std::pair<std::string, sd::Json>> SaveFileStore::readValid(const std::string& path,
                                                                          const File& file,
                                                                          std::string& error) const {
    // Three stages must pass: decoding, JSON parsing and the record's own check. The first to fail
    // leaves its reason in error, and nothing on disk is changed here, so callers decide what
    // happens to the file.
    auto content = DataFolder::readFile(path);
    if (!content) {
        error = content.error();
        return std::nullopt;
    }
    auto json = decode_(*content, file.listFile, error);
    if (!json) return std::nullopt;
    auto doc = sd::Json::tryParse(*json);
    if (!doc) {
        error = "JSON 无效：" + doc.error();
        return std::nullopt;
    }
    // A file registered without a check is accepted as soon as it parses.
    if (file.fits) {
        std::string why = file.fits(*doc);
        if (!why.empty()) {
            error = "内容与记录不符：" + why;
            return std::nullopt;
        }
    }
    return std::make_pair(std::move(*json), std::move(doc).value());
}

std::string SaveFileStore::keepAside(const std::string& path) {
    const sd::LocalDateTime t = sd::Clock::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string aside = path + ".damaged-" + stamp;
    // The stamp has one-second resolution, so a second damaged copy within the same second gets
    // "-2", the next "-3", and no earlier copy is replaced.
    for (int n = 2; DataFolder::exists(aside); ++n)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (!DataFolder::replace(path, aside)) return {};
    return aside;
}

SaveFileStore::Read SaveFileStore::read(const File& file) {
    ensureStarted();
    Read out;
    // This reference stays valid to the end because nothing below adds to states_; ensureStarted
    // has already run.
    State& state = stateOf(file);
    const std::string path = pathOf(file.name);
    // Taken before keepAside renames the file away; the later branches use it to tell a damaged
    // save from a missing one.
    const bool present = DataFolder::exists(path);
    std::string damagedCopy;
    if (present) {
        std::string error;
        if (auto good = readValid(path, file, error)) {
            Log::write("读取的数据：", good->first);
            out.text = std::move(good->first);
            out.doc = std::move(good->second);
            state = State::Read;
            return out;
        }
        Log::write("读取失败：", path, " ", error);
        damagedCopy = keepAside(path);
        if (!damagedCopy.empty()) Log::write("已保留损坏的存档：", damagedCopy);
    }
    const std::string backup = backupOf(path);
    if (DataFolder::exists(backup)) {
        std::string error;
        if (auto good = readValid(backup, file, error)) {
            // Put the good copy back in place, so the next launch reads it directly.
            auto bytes = DataFolder::readFile(backup);
            // A failed write is ignored: the content is still returned from memory, and the backup
            // stays for the next read.
            if (bytes) (void)DataFolder::writeFileAtomic(path, *bytes);
            Log::write(present ? "存档损坏，已从备份恢复：" : "存档缺失，已从备份恢复：", path,
                       "（备份 ", backup, "）");
            Log::write("读取的数据：", good->first);
            notice(std::string("存档“") + file.what + "”" + (present ? "已损坏" : "缺失") +
                   "，已从上一次的备份恢复。" +
                   (damagedCopy.empty() ? "" : "损坏的文件另存为 " + fileNameOf(damagedCopy) + "。"));
            out.text = std::move(good->first);
            out.doc = std::move(good->second);
            state = State::Restored;
            return out;
        }
        Log::write("备份也无法读取：", backup, " ", error);
    }
    // Without a main file the result is missing rather than lost, even if a backup exists but did
    // not read, and no notice is queued.
    if (!present) {
        out.missing = true;
        state = State::Missing;
        return out;
    }
    Log::write("存档损坏且没有可用的备份：", path, "，已重新开始这一项");
    notice(std::string("存档“") + file.what + "”已损坏，且没有可用的备份，这一项已重新开始。" +
           (damagedCopy.empty() ? "" : "损坏的文件另存为 " + fileNameOf(damagedCopy) + "。"));
    out.lost = true;
    state = State::Lost;
    return out;
}

// ---------------------------------------------------------------- writing

void SaveFileStore::backUpBeforeReplacing(const File& file, const std::string& path) {
    // The first save of a file has nothing to keep.
    if (!DataFolder::exists(path)) return;
    std::string error;
    if (readValid(path, file, error)) {
        // A failed copy is logged and the save goes on, leaving this save without a fresh backup.
        if (sd::Status s = DataFolder::keepCopy(path, backupOf(path)); !s)
            Log::write("无法保留备份：", backupOf(path), " ", s.error());
        return;
    }
    // Never write over a file that does not read back: it may be all that is left.
    Log::write("保存前发现无法读取的存档：", path, " ", error);
    const std::string aside = keepAside(path);
    if (!aside.empty()) {
        Log::write("已保留损坏的存档：", aside);
        notice(std::string("存档“") + file.what + "”曾经损坏，损坏的文件另存为 " + fileNameOf(aside) + "。");
    }
}

void SaveFileStore::noticeWriteFailure(const File& file, const std::string& path, int code,
                                       const std::string& detail) {
    const std::string reason = writeReason(code);
    Log::write("保存失败：", path, " ", reason, "，之前的存档保持不变（", detail, "）");
    notice("保存失败：" + reason + "，“" + file.what + "”之前的存档保持不变。");
}

bool SaveFileStore::write(const File& file, const std::string& json) {
    // A set of one takes the same path as a larger set but skips the journal.
    return writeTogether({{&file, json}});
}

bool SaveFileStore::writeTogether(const std::vector<std::pair<const File*, std::string>>& files) {
    ensureStarted();
    struct Pending {
        const File* file;
        std::string path;
        fs::path tmp;
    };
    std::vector<Pending> pending;
    // Used on failures before the renames begin, while no target has been touched. The error_code
    // form of remove keeps a failed deletion from throwing.
    auto dropTemps = [&] {
        for (auto& p : pending) {
            std::error_code ec;
            fs::remove(p.tmp, ec);
        }
    };
    // 1. Every new content flushed to a temporary file of its own.
    for (const auto& [file, json] : files) {
        const std::string path = pathOf(file->name);
        auto content = encode_(json);
        // An encoding failure is logged but queues no notice, unlike the disk failures below.
        if (!content) {
            Log::write("保存失败：", path, " 密钥无效");
            dropTemps();
            return false;
        }
        Pending p{file, path, {}};
        if (sd::Status s = DataFolder::writeTemp(path, *content, p.tmp); !s) {
            noticeWriteFailure(*file, path, s.code(), s.error());
            dropTemps();
            return false;
        }
        pending.push_back(std::move(p));
    }
    // 2. Several files: the journal makes the set one commit.
    const std::string journal = DataFolder::text() + kJournalFile;
    // A single rename needs no journal. With two or more, a kill between renames would otherwise
    // leave new and old files mixed, with nothing to finish from.
    const bool journaled = pending.size() > 1;
    if (journaled) {
        std::string text;
        // Bare names are written because recovery joins them to the folder again.
        for (const auto& p : pending)
            text += p.tmp.filename().string() + "\t" + fileNameOf(p.path) + "\n";
        if (sd::Status s = DataFolder::writeFileAtomic(journal, text); !s) {
            noticeWriteFailure(*pending.front().file, journal, s.code(), s.error());
            dropTemps();
            return false;
        }
    }
    // 3. Into place, each previous file kept as its backup.
    bool ok = true;
    // For each file the backup is taken just before its rename, while the path still holds the
    // previous content.
    for (auto& p : pending) {
        backUpBeforeReplacing(*p.file, p.path);
        if (sd::Status s = DataFolder::replace(p.tmp, p.path); !s) {
            noticeWriteFailure(*p.file, p.path, s.code(), s.error());
            ok = false;
            continue;
        }
        // The file now holds what this process wrote, so an earlier Missing, Restored or Lost no
        // longer applies.
        stateOf(*p.file) = State::Read;
    }
    if (journaled) {
        std::error_code ec;
        // Comes after the last rename; removing the journal sooner would leave a kill in between
        // with no list to finish from.
        fs::remove(journal, ec);
    }
    if (ok)
        for (const auto& [file, json] : files) Log::write("保存的数据：", json);
    return ok;
}
