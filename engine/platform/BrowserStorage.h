#pragma once
// The browser build's persistent storage: the data folder is an IndexedDB-backed folder of
// Emscripten's file system (IDBFS), mounted and loaded by the page before the game starts
// (tools/web/pre.js). Files are written there exactly as on a desktop, through DataFolder, so
// saves keep their format; what is written lives in memory until the folder is flushed to
// IndexedDB. install() makes every commit of a file flush it: the flush is started after the
// current frame's work (so a save's several files go in one flush), and a commit during a
// flush is followed by another.
//
// Only the browser build has this class (engine/platform/web/).

namespace sd {

class BrowserStorage {
public:
    /// Flushes the data folder after every DataFolder commit from now on.
    static void install();
    /// Starts a flush after the current frame unless one is already due.
    static void persistSoon();
    /// Flushes finished so far (the page's test reads it as Module.sdPersisted too).
    static int flushesDone();
};

}  // namespace sd
