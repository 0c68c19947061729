#pragma once
// How the save files live in the data folder, below the records: reading a file with its
// fallbacks, replacing it with a backup kept, committing several files as one, and cleaning
// up after a process that was killed while saving. SaveSystem owns one and maps records to
// JSON on top of it.
//
// The promises, for every file "X.dat" of the profile:
// - A file that does not read back (damaged bytes, a wrong key, JSON that does not fit its
//   record) is never written over: it is renamed aside to "X.dat.damaged-YYYYMMDD-HHMMSS" and
//   the previous good copy, "X.dat.bak", is read instead and put back as "X.dat". The log
//   says which, and a notice for the player is queued (takeNotice) until a screen shows it.
// - Each save keeps the file it replaces as "X.dat.bak" (only if that file still reads back,
//   so a damaged file never pushes out a good backup).
// - Several files written together (writeTogether) are all replaced or none: their new
//   contents are flushed to temporary files, a journal naming them is committed, and only
//   then are they renamed into place; a process killed half way is completed from the
//   journal the next time the folder is used.
// - The first use of a folder in a process finishes an interrupted commit and removes the
//   temporary files of interrupted saves (one game at a time uses a data folder).
// - A save that cannot be written (full disk, read-only folder) logs a clear reason, queues a
//   notice, and leaves the previous file and its backup as they were.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

class SaveFileStore {
public:
    /// One of the profile's files: its name in the folder ("/SaveData_CountData.dat"), whether
    /// it is a list file (URL-safe Base64 accepted), what it holds in the player's words, and
    /// a check that its JSON fits the record (the reason when it does not, else empty).
    struct File {
        const char* name = "";
        bool listFile = false;
        const char* what = "";
        std::function<std::string(const sd::Json&)> fits;
    };

    /// Where a file's content came from in this process.
    enum class State { NotRead, Read, Missing, Restored, Lost };

    /// The outcome of read(): the JSON text and document, or nothing (missing or lost).
    struct Read {
        std::optional<std::string> text;
        sd::Json doc;
        bool missing = false;  // no file (and no backup): a first launch
        bool lost = false;     // damaged and no usable backup; the damaged bytes were kept aside
    };

    /// The JSON text of a file's content; nothing (with the reason in `error`) if it does not
    /// decode. Given by SaveSystem, which holds the cipher key.
    using Decoder = std::function<std::optional<std::string>(std::string_view content, bool listFile,
                                                             std::string& error)>;
    using Encoder = std::function<std::optional<std::string>(std::string_view json)>;

    SaveFileStore(Decoder decode, Encoder encode);
    /// Makes a file known (the journal's recovery looks files up by name).
    void add(File file);
    /// A known file; nullptr for another name.
    const File* find(std::string_view name) const;

    /// Reads the file (falling back to its backup as described above).
    Read read(const File& file);
    /// Replaces the file with the JSON text, keeping the previous one as its backup.
    bool write(const File& file, const std::string& json);
    /// Replaces every file with its text, all of them or none (see the journal above).
    bool writeTogether(const std::vector<std::pair<const File*, std::string>>& files);

    /// The state of a file in this process (for the record loads' own rules).
    State state(const File& file) const;
    /// Forgets what was read in this process (tests, a new data folder).
    void forget();

    /// The damage and write-failure notices queued since the last call, one per line, for the
    /// player; empty when there is nothing to tell. Each notice is handed out once.
    std::string takeNotice();
    bool hasNotice() const { return !notices_.empty(); }

    /// Full path of a file in the data folder.
    static std::string pathOf(const char* name);
    /// The journal of a commit of several files.
    static constexpr const char* kJournalFile = "/.SaveData_commit.journal";

    /// Runs the once-per-folder start-up work now (finishing an interrupted commit, removing
    /// stale temporary files) if this folder has not had it in this process.
    void ensureStarted();

private:
    /// The JSON text and document of the bytes at `path`, or the reason they do not read back.
    std::optional<std::pair<std::string, sd::Json>> readValid(const std::string& path, const File& file,
                                                              std::string& error) const;
    /// Renames a damaged file aside with the time in its name; the new path (empty on failure).
    std::string keepAside(const std::string& path);
    void notice(std::string text);
    void noticeWriteFailure(const File& file, const std::string& path, int code,
                            const std::string& detail);
    void recoverJournal(const std::string& folder);
    /// Keeps the current file as the backup if it reads back, else sets it aside as damaged.
    void backUpBeforeReplacing(const File& file, const std::string& path);
    State& stateOf(const File& file);

    Decoder decode_;
    Encoder encode_;
    std::vector<File> files_;
    std::string startedFolder_;
    std::vector<std::pair<std::string, State>> states_;
    std::vector<std::string> notices_;
};
