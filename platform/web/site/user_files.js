// The player's own files (modules, pictures, kr2.cfg) in the browser's IndexedDB, kept
// across visits; the game's data folder is the default data with these laid over it. At
// the start only the names are read, and kr2.cfg; each other file is an empty stand-in,
// listed and choosable, until the game opens it.
const krStore = (() => {
  const open = () => new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") throw new DOMException("no IndexedDB", "NotSupportedError");
    const request = indexedDB.open("kivirivi", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("files");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new DOMException("blocked by another tab", "InvalidStateError"));
  });
  // One transaction on the file store; resolves with the request's result once it is on
  // disk. A full store aborts the transaction rather than failing the request.
  const run = async (mode, action) => {
    const db = await open();
    return new Promise((resolve, reject) => {
      const fail = (error) => { db.close(); reject(error || new DOMException("aborted", "AbortError")); };
      let request;
      try {
        const transaction = db.transaction("files", mode);
        transaction.oncomplete = () => { db.close(); resolve(request.result); };
        transaction.onerror = () => fail(transaction.error);
        transaction.onabort = () => fail(transaction.error);
        request = action(transaction.objectStore("files"));
      } catch (error) {
        fail(error);
      }
    });
  };
  return {
    names: () => run("readonly", (store) => store.getAllKeys()),
    get: (name) => run("readonly", (store) => store.get(name)),
    put: (name, bytes) => run("readwrite", (store) => store.put(bytes, name)),
    remove: (name) => run("readwrite", (store) => store.delete(name)),
    clear: () => run("readwrite", (store) => store.clear()),
  };
})();

// What the page says when the store fails.
function krStorageProblem(error) {
  return error && error.name === "QuotaExceededError"
    ? krText("storageFull")
    : krText("storageUnavailable", error ? error.name : "unknown");
}

// The stored files over the data folder, before the game starts.
async function krLayOverStoredFiles(storedNames) {
  if (storedNames.includes("kr2.cfg")) FS.writeFile("/data/kr2.cfg", await krStore.get("kr2.cfg"));
  for (const name of storedNames) if (name !== "kr2.cfg") krStandIns.standIn(name);
}

// The own files the data folder has as stand-ins. The one the game opened last is held in
// full; the one held before becomes a stand-in again, so that only the file in use takes
// memory, however many are stored.
const krStandIns = {
  names: new Set(),
  held: null,

  standIn(name) {
    FS.writeFile("/data/" + name, new Uint8Array(0));
    krStandIns.names.add(name);
    if (krStandIns.held === name) krStandIns.held = null;
  },

  // The stored name of a path the game opens, or null.
  nameOf(path) {
    const full = path.startsWith("/") ? path : FS.cwd() + "/" + path;
    const name = full.startsWith("/data/") ? full.slice(6) : "";
    return krStandIns.names.has(name) ? name : null;
  },

  // A file no longer stored (removed, or the store reset) is the page's to write.
  forget(name) {
    krStandIns.names.delete(name);
    if (krStandIns.held === name) krStandIns.held = null;
  },
};

// Whether the game's open of the path waits for the store: a stand-in, opened by the game
// itself rather than by a call of the page.
function krStoredFileWanted(path) {
  const name = krStandIns.nameOf(path);
  return krPageCalls === 0 && name !== null && name !== krStandIns.held ? 1 : 0;
}

// Reads the file into the data folder. When the store fails, the stand-in stays, which the
// game reports as it would an empty file, and the console says why.
async function krFetchStoredFile(path) {
  const name = krStandIns.nameOf(path);
  let bytes;
  try {
    bytes = await krStore.get(name);
  } catch (error) {
    Module.krStorageError = error;
    console.warn("kivirivi: " + name + ": " + krStorageProblem(error));
    return;
  }
  if (!krStandIns.names.has(name) || !(bytes instanceof Uint8Array)) return;
  if (krStandIns.held) krStandIns.standIn(krStandIns.held);
  FS.writeFile("/data/" + name, bytes);
  krStandIns.held = name;
}
